// What a frame of each scene costs in a 1280x720 window, against a plain SDL2 draw of the same
// pictures. For every scene of the catalogue: open it, let it settle, then time frames that
// are drawn whole (each one made to draw even where it looks like the last), and a loop that
// clears, draws textures of the same sizes at the same places with SDL calls alone and
// presents. Prints what a frame draws and the CPU milliseconds a frame of each costs.
// Usage: scene_frames [frames] [scene...]; needs a display (bench/frames.sh runs Xvfb).
#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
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

// The same draws with SDL alone: one plain texture for every size the frame copies.
double floorFrame(SDL_Renderer* r, const std::vector<bw::DrawCommand>& commands, int frames) {
    std::map<std::pair<int, int>, SDL_Texture*> textures;
    auto textureOf = [&](int w, int h) {
        auto& t = textures[{w, h}];
        if (!t) {
            t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
            std::vector<Uint32> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h),
                                   0xC0FF8040u);
            SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
        return t;
    };
    for (const auto& c : commands)
        if (c.texture) textureOf(c.src[2] > 0 ? c.src[2] : 64, c.src[3] > 0 ? c.src[3] : 64);
    const double start = cpuSeconds();
    for (int i = 0; i < frames; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        for (const auto& c : commands) {
            SDL_FRect dst{c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
            using Kind = bw::DrawCommand::Kind;
            if (c.kind == Kind::Fill) {
                SDL_SetRenderDrawColor(r, c.colour[0], c.colour[1], c.colour[2], c.colour[3]);
                SDL_RenderFillRectF(r, &dst);
            } else if (c.kind == Kind::Copy) {
                SDL_RenderCopyF(r, textureOf(c.src[2], c.src[3]), nullptr, &dst);
            } else if (c.kind == Kind::CopyRotated) {
                SDL_RenderCopyExF(r, textureOf(c.src[2], c.src[3]), nullptr, &dst, c.angle, nullptr,
                                  SDL_FLIP_NONE);
            } else if (c.kind == Kind::Geometry) {
                SDL_Vertex v[4];
                for (int k = 0; k < 4; ++k)
                    v[k] = {{c.vertices[k][0], c.vertices[k][1]},
                            {255, 255, 255, 255},
                            {c.vertices[k][2], c.vertices[k][3]}};
                const int idx[6] = {0, 1, 2, 0, 2, 3};
                SDL_RenderGeometry(r, c.texture ? textureOf(64, 64) : nullptr, v, 4, idx, 6);
            }
        }
        SDL_RenderPresent(r);
    }
    const double seconds = cpuSeconds() - start;
    for (auto& [size, t] : textures)
        SDL_DestroyTexture(t);
    return seconds / frames;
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
            const double floor = floorFrame(video.renderer(), video.painter().commands(), frames);
            const double ratio = floor > 0 ? app / floor : 0;
            worst = std::max(worst, ratio);
            // Full-screen passes: draws over the whole window, and the clear when none covers it.
            const int passes = stats.fullScreen + (video.painter().coversOutput() ? 0 : 1);
            std::printf("%-22s %5d %5d %5d %6d %9.2f %9.2f %6.2f\n", name.c_str(), stats.commands,
                        stats.pictures, stats.fills, passes, app * 1e3, floor * 1e3, ratio);
            std::fflush(stdout);
        }
        std::printf("worst app/floor: %.2f (goal: at most 1.5)\n", worst);
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return exitCode;
}
