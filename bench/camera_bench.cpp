// The camera screen's costs: a frame of the screen while the live preview runs (the newest
// camera picture handed to the preview, no drawing), drawing the framed region off screen for a
// photo, and writing a photo into the album, which happens beside the frame of the capture.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <random>

#include "camera/activity.h"
#include "camera/camera_control.h"
#include "camera/camera_scene.h"
#include "engine/core/asset_catalogue.h"
#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/imaging.h"
#include "engine/core/log.h"
#include "engine/fakes/fake_permissions.h"
#include "engine/fakes/fake_services.h"
#include "engine/sdl/sdl_draw.h"
#include "engine/sdl/sdl_window.h"
#include "shell/app.h"
#include "shell/scenes.h"

namespace {

// A webcam as the app sees it: a new 640 x 480 picture every frame, handed out by copy.
class BenchStream : public bw::CameraStream {
  public:
    // The picture is one flat value, 128 in all four channels, in 640 x 480 x 4 = 1,228,800 bytes.
    // latestFrame() hands out the buffer along with the width and height set here, so the three
    // must change together.
    BenchStream() {
        latest_.width = 640;
        latest_.height = 480;
        latest_.rgba.assign(640u * 480u * 4u, 128);
    }
    void play() override { playing_ = true; }
    void stop() override { playing_ = false; }
    bool isPlaying() const override { return playing_; }
    int width() const override { return 640; }
    int height() const override { return 480; }
    bool isVerticallyMirrored() const override { return false; }
    int rotationAngle() const override { return 0; }
    std::uint64_t frameCounter() const override { return latest_.counter; }
    // Every call counts as a new picture, whether or not the stream is playing: the counter rises
    // by one while the pixels stay the same. frameCounter() gives the number of the picture last
    // handed out, 0 before the first call.
    bool latestFrame(bw::CameraFrame& frame) override {
        ++latest_.counter;
        frame.width = latest_.width;
        frame.height = latest_.height;
        frame.counter = latest_.counter;
        // assign() reuses the room the caller's buffer already has, so a caller that passes the
        // same frame again pays for the copy of the bytes and not for a new allocation.
        frame.rgba.assign(latest_.rgba.begin(), latest_.rgba.end());
        return true;
    }

  private:
    bw::CameraFrame latest_;
    bool playing_ = false;
};

class BenchCameras : public bw::CameraService {
  public:
    std::vector<bw::CameraDevice> devices() override { return {{"Bench camera", true}}; }
    // The device name and the size asked for are ignored; the stream stays 640 x 480.
    std::unique_ptr<bw::CameraStream> openStream(const std::string&, int, int) override {
        return std::make_unique<BenchStream>();
    }
};

// An engine with the bench camera and both permissions given, on a fixed step.
std::unique_ptr<bw::Engine> cameraEngine(const std::filesystem::path& dir) {
    auto services = std::make_unique<bw::Services>(bw::makeFakeServices(dir));
    services->cameras = std::make_unique<BenchCameras>();
    auto permissions = std::make_unique<bw::FakePermissions>();
    permissions->setGranted(bw::permission::kCamera, true);
    permissions->setGranted(bw::permission::kWriteExternalStorage, true);
    services->permissions = std::move(permissions);
    auto engine = std::make_unique<bw::Engine>(std::move(services));
    engine->clock().setFixedStep(bw::Clock::kFixedStep);
    engine->assets().setCatalogue(bw::AssetCatalogue::load(bw::findAssetsDir()));
    return engine;
}

void BM_CameraFrameWithLivePreview(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "bw-camera-bench";
    std::filesystem::create_directories(dir);
    bw::LogCapture quiet(bw::LogCapture::Echo::Quiet);
    {
        auto owned = cameraEngine(dir);
        bw::Engine& engine = *owned;
        bw::registerActivityScene(engine, bw::cameraActivity());
        engine.loadSceneNow(bw::scenes::kCamera);
        engine.stepFrames(150);  // past the start sequence: the preview runs
        auto* control = engine.find("CameraScreen")->getComponent<bw::CameraControl>();
        if (!control->previewPicture()) state.SkipWithError("the preview did not start");
        for (auto _ : state) {
            engine.step();
            benchmark::DoNotOptimize(control->previewPicture()->version());
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CameraFrameWithLivePreview)->Unit(benchmark::kMicrosecond);

// The draw of a photo: the framed region of the camera screen (1040 x 780 design units) drawn
// off screen by the headless renderer at a photo's scale, 1 (a 640 x 480 camera) or 1280/1040
// (a 720p camera), in a 1280 x 720 window. Second argument 0: one photo right after another;
// 1: the screen has gone on for 5 s since the last photo, as between two photos of a child (the
// shutter is locked for 4 s); 2: the first photo of a visit, no picture yet rasterised at the
// photo's size.
void BM_PhotoOfTheFramedRegion(benchmark::State& state) {
    const float scale = static_cast<float>(state.range(0)) / 1040.0f;
    const bool later = state.range(1) == 1;
    const bool first = state.range(1) == 2;
    auto dir = std::filesystem::temp_directory_path() / "bw-camera-bench-region";
    std::filesystem::create_directories(dir);
    bw::LogCapture quiet(bw::LogCapture::Echo::Quiet);
    {
        auto owned = cameraEngine(dir);
        bw::Engine& engine = *owned;
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
        bw::SdlVideo::Options options;
        options.headless = true;
        options.maxFps = 0;
        options.drawEveryFrame = false;
        auto& video = engine.addSubsystem(std::make_unique<bw::SdlVideo>(engine, options));
        bw::registerActivityScene(engine, bw::cameraActivity());
        engine.loadSceneNow(bw::scenes::kCamera);
        engine.stepFrames(150);  // past the start sequence: the preview runs
        bw::GameObject* region = engine.find("PhotoRegion");
        if (!video.isOpen() || !region) {
            state.SkipWithError("no renderer or no photo region");
            return;
        }
        const auto c = region->worldCorners();
        const bw::Rect rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
        video.drawFrame();
        int pixels = 0;
        for (auto _ : state) {
            if (later || first) {
                state.PauseTiming();
                engine.stepFrames(300);
                if (first) video.painter().textures().clear();
                video.drawFrame();  // the screen's frame, which lets unused rasters go
                state.ResumeTiming();
            }
            bw::PixelBuffer photo = engine.frameReader()->renderCanvasRect(rect, scale);
            pixels = photo.width * photo.height;
            benchmark::DoNotOptimize(photo.rgba.data());
        }
        state.counters["photo_kpixels"] = pixels / 1000.0;
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PhotoOfTheFramedRegion)
    ->ArgsProduct({{1040, 1280}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

// A photo with gentle gradients and sensor noise: the photo at its designed 1040 x 780, as a
// 720p camera makes it (1280 x 960), and a whole 1280 x 720 frame.
void BM_SavePhotoToAlbum(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "bw-camera-bench-album";
    bw::LogCapture quiet(bw::LogCapture::Echo::Quiet);
    bw::PixelBuffer photo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::mt19937 noise(7);
    for (int y = 0; y < photo.height; ++y)
        for (int x = 0; x < photo.width; ++x) {
            std::uint8_t* p = photo.at(x, y);
            const int n = static_cast<int>(noise() % 9) - 4;
            p[0] = static_cast<std::uint8_t>(std::clamp(x / 5 + n, 0, 255));
            p[1] = static_cast<std::uint8_t>(std::clamp(y / 4 + n, 0, 255));
            p[2] = static_cast<std::uint8_t>(std::clamp((x + y) / 8 + n, 0, 255));
            p[3] = 255;
        }
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        auto saved = bw::savePngToAlbum(dir, "Bindlewick", "Photo.png", photo);
        if (!saved) {
            state.SkipWithError("the photo was not written");
            break;
        }
        bytes = std::filesystem::file_size(*saved);
        std::filesystem::remove(*saved);
    }
    state.counters["png_kib"] = static_cast<double>(bytes) / 1024.0;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SavePhotoToAlbum)
    ->Args({1040, 780})
    ->Args({1280, 960})
    ->Args({1280, 720})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
