// One painted frame of the drawing canvas (the brush along a quick stroke, then the texture
// upload of what it changed) against two plain copies of the canvas's bytes, the yardstick
// for "a painted frame costs about what copying the canvas twice does". The ratio is printed
// at the end; the goal is at most 2. Also: the same frame uploading the whole canvas, and a
// save of the painting into an album.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "drawing/drawable.h"
#include "drawing/pen_colours.h"
#include "engine/core/engine.h"
#include "engine/core/imaging.h"
#include "engine/core/log.h"
#include "engine/fakes/fake_services.h"
#include "engine/sdl/sdl_render_textures.h"
#include "engine/ui/graphic.h"

namespace {

// The drawing scene's canvas: 1350 x 810 pixels, one a canvas unit.
constexpr int kWidth = 1350;
constexpr int kHeight = 810;
// A quick flick of the mouse: this many pixels between two frames.
constexpr float kStrokeStep = 40.0f;

struct Bench {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "bw-drawing-bench";
    bw::LogCapture quiet{bw::LogCapture::Echo::Quiet};
    std::unique_ptr<bw::Engine> engine;
    bw::Drawable* canvas = nullptr;
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<bw::TextureCache> textures;
    float angle = 0.0f;

    Bench() {
        std::filesystem::create_directories(dir);
        engine =
            std::make_unique<bw::Engine>(std::make_unique<bw::Services>(bw::makeFakeServices(dir)));
        engine->registerScene("Canvas", {[this](bw::Scene& s) {
                                             auto& o = s.createObject("Drawable");
                                             o.makeRect();
                                             o.setSizeDelta({kWidth, kHeight});
                                             o.addComponent<bw::Image>().sprite =
                                                 bw::Picture::fromPixels(
                                                     "Painting", bw::PixelBuffer(kWidth, kHeight));
                                             canvas = &o.addComponent<bw::Drawable>();
                                             canvas->colorList = bw::builtInPenColours();
                                         },
                                         {},
                                         false});
        engine->loadSceneNow("Canvas");
        target = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(target);
        textures = std::make_unique<bw::TextureCache>(renderer);
        upload();
    }
    ~Bench() {
        textures.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
        engine.reset();
        std::filesystem::remove_all(dir);
    }

    // The next frame's point of a stroke going round the canvas's centre.
    bw::Vec2 nextPoint() {
        angle += kStrokeStep / 300.0f;
        return canvas->gameObject().position().xy() +
               bw::Vec2{300.0f * std::cos(angle), 300.0f * std::sin(angle)};
    }
    void upload() {
        auto view = textures->get(canvas->drawable_sprite, {kWidth, kHeight}, 0.0);
        benchmark::DoNotOptimize(view);
    }
};

void BM_PaintedFrame(benchmark::State& state) {
    Bench b;
    bw::Drawable::Pen_Width(*b.engine) = static_cast<int>(state.range(0));
    b.canvas->PenBrush(b.nextPoint());
    for (auto _ : state) {
        b.canvas->PenBrush(b.nextPoint());
        b.upload();
    }
}
BENCHMARK(BM_PaintedFrame)->Arg(3)->Arg(14)->Unit(benchmark::kMicrosecond);

// The frame as it was before only the changed part went up.
void BM_PaintedFrameWholeUpload(benchmark::State& state) {
    Bench b;
    bw::Drawable::Pen_Width(*b.engine) = static_cast<int>(state.range(0));
    b.canvas->PenBrush(b.nextPoint());
    for (auto _ : state) {
        b.canvas->PenBrush(b.nextPoint());
        b.canvas->drawable_sprite->apply();
        b.upload();
    }
}
BENCHMARK(BM_PaintedFrameWholeUpload)->Arg(3)->Arg(14)->Unit(benchmark::kMicrosecond);

void BM_TwoCanvasCopies(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(kWidth) * kHeight * 4;
    std::vector<std::uint8_t> a(bytes, 1), b(bytes, 2), c(bytes, 3);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), bytes);
        std::memcpy(c.data(), b.data(), bytes);
        benchmark::DoNotOptimize(c.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TwoCanvasCopies)->Unit(benchmark::kMicrosecond);

// Composing a busy painting over its paper and writing it into an album, as the save button
// does.
void BM_SavePainting(benchmark::State& state) {
    Bench b;
    for (int i = 0; i < 200; ++i)
        b.canvas->PenBrush(b.nextPoint());
    bw::PixelBuffer paper(kWidth, kHeight);
    std::fill(paper.rgba.begin(), paper.rgba.end(), std::uint8_t{255});
    int n = 0;
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        auto saved = bw::savePngToAlbum(b.dir, "Bindlewick", "Drawing_" + std::to_string(n++),
                                        b.canvas->paintingOver(paper));
        benchmark::DoNotOptimize(saved);
        if (saved) bytes = std::filesystem::file_size(*saved);
    }
    state.counters["png_kib"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_SavePainting)->Unit(benchmark::kMillisecond);

// Prints the runs as usual and keeps their times for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto copies = reporter.times.find("BM_TwoCanvasCopies");
    if (copies == reporter.times.end() || copies->second <= 0.0) return 0;
    for (const char* width : {"3", "14"}) {
        auto frame = reporter.times.find(std::string("BM_PaintedFrame/") + width);
        if (frame == reporter.times.end()) continue;
        std::cout << "painted frame (width " << width
                  << ") / two canvas copies: " << frame->second / copies->second
                  << " (goal: at most 2)\n";
    }
    return 0;
}
