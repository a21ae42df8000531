// What a frame of each scene costs in a 1280x720 window, against plain SDL2 drawing the same.
// For every scene of the catalogue: open it, let it settle, then time frames that are drawn
// whole (each one made to draw even where it looks like the last), and a loop that replays
// the frame's recorded draw list with SDL calls alone and presents. Prints what a frame draws
// and the CPU milliseconds a frame of each costs.
// Usage: scene_frames [frames] [scene...]; needs a display (bench/frames.sh runs Xvfb).
#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_services.h"
#include "app/app_setup.h"
#include "bench_engine.h"
#include "engine/core/asset_catalogue.h"
#include "engine/core/assets.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"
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

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The frame's own draw list replayed with plain SDL calls: the same textures, source
// rectangles, colour and alpha mods, blend modes and clips, and the clear only where the
// frame does not cover the window.
double floorFrame(SDL_Renderer* r, const std::vector<bw::DrawCommand>& commands, bool covers,
                  int frames) {
    using Kind = bw::DrawCommand::Kind;
    const double start = cpuSeconds();
    for (int i = 0; i < frames; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_RenderSetClipRect(r, nullptr);
        if (!covers) {
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
        }
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        bool hidden = false;  // an empty clip: SDL would take it for none
        for (const auto& c : commands) {
            if (c.kind == Kind::Clip) {
                const SDL_Rect clip{c.bounds.x, c.bounds.y, c.bounds.width, c.bounds.height};
                hidden = c.hasClip && c.bounds.empty();
                SDL_RenderSetClipRect(r, c.hasClip ? &clip : nullptr);
                continue;
            }
            if (hidden) continue;
            const SDL_FRect dst{c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
            if (c.kind == Kind::Fill) {
                SDL_SetRenderDrawColor(r, c.colour[0], c.colour[1], c.colour[2], c.colour[3]);
                SDL_RenderFillRectF(r, &dst);
            } else if (c.kind == Kind::Copy || c.kind == Kind::CopyRotated) {
                SDL_SetTextureColorMod(c.texture, c.colour[0], c.colour[1], c.colour[2]);
                SDL_SetTextureAlphaMod(c.texture, c.colour[3]);
                const SDL_Rect src{c.src[0], c.src[1], c.src[2], c.src[3]};
                if (c.kind == Kind::Copy)
                    SDL_RenderCopyF(r, c.texture, &src, &dst);
                else
                    SDL_RenderCopyExF(r, c.texture, &src, &dst, c.angle, nullptr,
                                      c.flipVertical ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
            } else if (c.kind == Kind::Geometry) {
                if (c.texture) {
                    SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                    SDL_SetTextureAlphaMod(c.texture, 255);
                }
                SDL_Vertex v[4];
                for (int k = 0; k < 4; ++k)
                    v[k] = {{c.vertices[k][0], c.vertices[k][1]},
                            {c.colour[0], c.colour[1], c.colour[2], c.colour[3]},
                            {c.vertices[k][2], c.vertices[k][3]}};
                const int idx[6] = {0, 1, 2, 0, 2, 3};
                SDL_RenderGeometry(r, c.texture, v, 4, idx, 6);
            }
        }
        SDL_RenderPresent(r);
    }
    SDL_RenderSetClipRect(r, nullptr);
    return (cpuSeconds() - start) / frames;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    std::vector<std::string> only(argv + std::min(argc, 2), argv + argc);

    auto data =
        std::filesystem::temp_directory_path() / ("bw-scene-frames-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    bw::LogCapture quiet(bw::LogCapture::Echo::Quiet);
    int exitCode = 0;
    {
        bw::SdlVideo::Options o;
        o.maxFps = 0;
        auto bench = bw::bench::makeBenchEngine(data, o);
        bw::Engine& engine = *bench.engine;
        bw::SdlVideo& video = *bench.video;
        if (!video.isOpen()) {
            std::fprintf(stderr, "no window\n");
            return 1;
        }
        bw::registerAllScenes(engine);
        bw::startApp(engine, {});
        for (int i = 0; i < 600 && engine.activeSceneName() != "MainScene"; ++i)
            engine.step();

        std::printf("%-22s %5s %5s %5s %6s %9s %9s %6s\n", "scene", "draws", "pics", "fills",
                    "full", "app ms", "floor ms", "ratio");
        double worst = 0;
        for (const auto& [name, entry] : engine.catalogue()) {
            if (name == "SplashScene") continue;
            if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
            engine.loadScene(name);
            for (int i = 0; i < 180; ++i)  // the scene's opening animations
                engine.step();
            const double start = cpuSeconds();
            for (int i = 0; i < frames; ++i) {
                SDL_Event e;
                while (SDL_PollEvent(&e)) {
                }
                video.invalidate();
                engine.step();
            }
            const double app = (cpuSeconds() - start) / frames;
            const bw::DrawStats stats = video.painter().stats();
            const double floor = floorFrame(video.renderer(), video.painter().commands(),
                                            video.painter().coversOutput(), frames);
            const double ratio = floor > 0 ? app / floor : 0;
            worst = std::max(worst, ratio);
            // Full-screen passes: draws over the whole window, and the clear when none covers it.
            const int passes = stats.fullScreen + (video.painter().coversOutput() ? 0 : 1);
            std::printf("%-22s %5d %5d %5d %6d %9.2f %9.2f %6.2f\n", name.c_str(), stats.commands,
                        stats.pictures, stats.fills, passes, app * 1e3, floor * 1e3, ratio);
            std::fflush(stdout);
        }
        std::printf("worst app/floor: %.2f (goal: at most 1.2)\n", worst);
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return exitCode;
}
