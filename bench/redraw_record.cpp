// Records what the app draws, frame by frame, while a scene runs on its own (the pet idling,
// the camera's test picture), so that bench/redraw_floor can draw exactly the same with SDL
// alone. Runs the app's engine headless on SDL's software renderer, the renderer a window on
// this kind of machine gets, at the size asked for, one frame every 1/60 s.
//
// Writes DIR/frames.txt and one PNG per picture the frames copy (DIR/picture-N.png):
//   size W H            the output in pixels
//   frame C             a drawn frame; C is 1 when its draws cover every pixel (no clear)
//   area X Y W H        a rectangle the frame drew again (the whole output for a whole frame)
//   upload N            picture N was filled again before this frame drew it
//   clip X Y W H | clip none
//   fill BOUNDS R G B A X Y W H
//   copy BOUNDS N R G B A SX SY SW SH X Y W H
//   turn BOUNDS N R G B A SX SY SW SH X Y W H DEGREES FLIP
//   quad BOUNDS N R G B A X0 Y0 U0 V0 ... (four corners; N is -1 for a plain colour)
// where BOUNDS (BX BY BW BH) are the pixels a draw may touch, as the app skips the draws that
// miss an area.
// A frame that looked like the last one is written as "still".
// Usage: redraw_record SCENE WIDTH HEIGHT FRAMES DIR
#include <SDL.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app_services.h"
#include "app/app_setup.h"
#include "bench_engine.h"
#include "engine/core/asset_catalogue.h"
#include "engine/core/assets.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/imaging.h"
#include "engine/core/log.h"
#include "engine/core/physics.h"
#include "engine/core/services.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_draw.h"
#include "engine/sdl/sdl_picture_decoder.h"
#include "engine/sdl/sdl_window.h"
#include "engine/ui/input.h"
#include "shell/app.h"

namespace {

// The pixels of a texture as it is now, read through a target of its size.
bw::PixelBuffer texturePixels(SDL_Renderer* r, SDL_Texture* t) {
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    bw::PixelBuffer out(w, h);
    SDL_Texture* target =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return out;
    SDL_BlendMode mode{};
    SDL_GetTextureBlendMode(t, &mode);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_Texture* before = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, target);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderCopy(r, t, nullptr, nullptr);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4);
    SDL_SetRenderTarget(r, before);
    SDL_SetTextureBlendMode(t, mode);
    SDL_DestroyTexture(target);
    return out;
}

class Recorder {
  public:
    Recorder(SDL_Renderer* renderer, std::filesystem::path dir)
        : renderer_(renderer), dir_(std::move(dir)), out_(dir_ / "frames.txt") {}

    std::ofstream& out() { return out_; }

    void frame(const bw::SdlVideo& video, const bw::SdlDraw& draw) {
        out_ << "frame " << (draw.coversOutput() ? 1 : 0) << "\n";
        for (const bw::PixelRect& a : video.lastDrawnAreas())
            out_ << "area " << a.x << ' ' << a.y << ' ' << a.width << ' ' << a.height << "\n";
        std::vector<std::string> lines;
        for (const bw::DrawCommand& c : draw.commands()) {
            using Kind = bw::DrawCommand::Kind;
            std::string line;
            auto add = [&](auto v) { line += ' ' + std::to_string(v); };
            auto bounds = [&] {
                for (int v : {c.bounds.x, c.bounds.y, c.bounds.width, c.bounds.height})
                    add(v);
            };
            auto colour = [&] {
                for (std::uint8_t v : c.colour)
                    add(static_cast<int>(v));
            };
            switch (c.kind) {
                case Kind::Clip:
                    line = "clip";
                    if (c.hasClip) {
                        for (int v : {c.bounds.x, c.bounds.y, c.bounds.width, c.bounds.height})
                            add(v);
                    } else {
                        line += " none";
                    }
                    break;
                case Kind::Fill:
                    line = "fill";
                    bounds();
                    colour();
                    for (float v : c.dst)
                        add(v);
                    break;
                case Kind::Copy:
                case Kind::CopyRotated:
                    line = c.kind == Kind::Copy ? "copy" : "turn";
                    bounds();
                    add(picture(c));
                    colour();
                    for (int v : c.src)
                        add(v);
                    for (float v : c.dst)
                        add(v);
                    if (c.kind == Kind::CopyRotated) {
                        add(c.angle);
                        add(c.flipVertical ? 1 : 0);
                    }
                    break;
                case Kind::Geometry:
                    line = "quad";
                    bounds();
                    add(c.texture ? picture(c) : -1);
                    colour();
                    for (const auto& corner : c.vertices)
                        for (float v : corner)
                            add(v);
                    break;
            }
            lines.push_back(line);
        }
        for (int n : uploads_)
            out_ << "upload " << n << "\n";
        uploads_.clear();
        for (const std::string& line : lines)
            out_ << line << "\n";
    }

  private:
    // The number of the picture a draw copies; a new one is saved, one filled again is noted
    // as an upload (its first pixels stand for the later ones, which cost the same to send).
    int picture(const bw::DrawCommand& c) {
        auto [it, added] = pictures_.try_emplace(c.texture, Seen{next_, c.serial});
        if (added) {
            std::string error;
            bw::writePng(texturePixels(renderer_, c.texture),
                         dir_ / ("picture-" + std::to_string(next_) + ".png"), error);
            ++next_;
        } else if (it->second.serial != c.serial) {
            it->second.serial = c.serial;
            uploads_.push_back(it->second.number);
        }
        return it->second.number;
    }

    struct Seen {
        int number;
        std::uint64_t serial;
    };
    SDL_Renderer* renderer_;
    std::filesystem::path dir_;
    std::ofstream out_;
    std::map<SDL_Texture*, Seen> pictures_;
    std::vector<int> uploads_;
    int next_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: redraw_record SCENE WIDTH HEIGHT FRAMES DIR\n");
        return 2;
    }
    const std::string scene = argv[1];
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    const int frames = std::atoi(argv[4]);
    const std::filesystem::path dir = argv[5];
    std::filesystem::create_directories(dir);
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);

    auto data =
        std::filesystem::temp_directory_path() / ("bw-redraw-record-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    bw::LogCapture quiet(bw::LogCapture::Echo::Quiet);
    int exitCode = 0;
    {
        bw::SdlVideo::Options o;
        o.width = width;
        o.height = height;
        o.headless = true;
        o.maxFps = 0;
        auto bench = bw::bench::makeBenchEngine(data, o);
        bw::Engine& engine = *bench.engine;
        bw::SdlVideo& video = *bench.video;
        bw::registerAllScenes(engine);
        if (!video.isOpen() || !engine.hasScene(scene)) {
            std::fprintf(stderr, "no renderer, or no scene named %s\n", scene.c_str());
            return 1;
        }
        bw::AppOptions app;
        app.startScene = scene;
        bw::startApp(engine, app);
        // Start-up and the scene's opening moves, as the timed runs let them settle.
        for (int i = 0; i < 600 && engine.activeSceneName() != scene; ++i)
            engine.step();
        for (int i = 0; i < 240; ++i)
            engine.step();

        Recorder recorder(video.renderer(), dir);
        recorder.out() << "size " << width << ' ' << height << "\n";
        for (int i = 0; i < frames; ++i) {
            const long drawn = video.framesDrawn();
            engine.step();
            if (video.framesDrawn() == drawn)
                recorder.out() << "still\n";
            else
                recorder.frame(video, video.painter());
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return exitCode;
}
