// The wait a tap after a quiet spell adds: the sound device rested (closed) and opens again
// for the click, beside the same click on a device that is open, and the frame that rests
// it. Real time, as the child waits it; the dummy driver always, the machine's own device
// where one opens.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/core/asset_catalogue.h"
#include "engine/core/log.h"
#include "engine/sdl/sdl_audio.h"

namespace {

void playClick(benchmark::State& state, const std::string& driver, bool afterRest) {
    bw::LogCapture quiet(bw::LogCapture::Echo::Quiet);
    bw::SdlAudioBackend backend({driver, false, false, {}, std::chrono::milliseconds(0)});
    if (!backend.open()) {
        state.SkipWithError(("no audio device with driver '" + driver + "'").c_str());
        return;
    }
    auto click = backend.loadClip(bw::findAssetsDir() / "sounds" / "ui" / "click_pop.ogg", "click",
                                  bw::ClipMode::Auto);
    if (!click) {
        state.SkipWithError("no click sound");
        return;
    }
    bw::VoiceId voice = backend.playChannel(*click, false, 1.0f);  // decodes it
    for (auto _ : state) {
        state.PauseTiming();
        backend.stop(voice);
        if (afterRest) {
            backend.update();
            if (!backend.resting()) {
                state.SkipWithError("the device did not rest");
                break;
            }
            SDL_Delay(40);  // the tap comes later than the closing, which takes about 20 ms
        }
        state.ResumeTiming();
        voice = backend.playChannel(*click, false, 1.0f);
        benchmark::DoNotOptimize(voice);
    }
    backend.stop(voice);
    state.SetLabel(backend.driver());
}

// The frame that rests the device waits for SDL's thread to end (closing joins it).
void BM_TheFrameThatRests(benchmark::State& state) {
    bw::LogCapture quiet(bw::LogCapture::Echo::Quiet);
    bw::SdlAudioBackend backend({"dummy", false, false, {}, std::chrono::milliseconds(0)});
    auto click = backend.open()
                     ? backend.loadClip(bw::findAssetsDir() / "sounds" / "ui" / "click_pop.ogg",
                                        "click", bw::ClipMode::Auto)
                     : nullptr;
    if (!click) {
        state.SkipWithError("no dummy device or no click sound");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        backend.stop(backend.playChannel(*click, false, 1.0f));
        state.ResumeTiming();
        backend.update();
    }
    if (!backend.resting()) state.SkipWithError("the device did not rest");
}

void BM_ClickAfterARest(benchmark::State& state) {
    playClick(state, "dummy", true);
}
void BM_ClickOnAnOpenDevice(benchmark::State& state) {
    playClick(state, "dummy", false);
}
// SDL's own choice of driver (SDL_AUDIODRIVER, else the first that opens).
void BM_ClickAfterARestDefaultDriver(benchmark::State& state) {
    playClick(state, "", true);
}
void BM_ClickOnAnOpenDeviceDefaultDriver(benchmark::State& state) {
    playClick(state, "", false);
}

// Each rest is followed, untimed, by a pause longer than its closing: a fixed count keeps the
// run short.
constexpr int kRests = 100;
BENCHMARK(BM_ClickAfterARest)->UseRealTime()->Unit(benchmark::kMicrosecond)->Iterations(kRests);
BENCHMARK(BM_ClickOnAnOpenDevice)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TheFrameThatRests)->UseRealTime()->Unit(benchmark::kMicrosecond)->Iterations(kRests);
BENCHMARK(BM_ClickAfterARestDefaultDriver)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kRests);
BENCHMARK(BM_ClickOnAnOpenDeviceDefaultDriver)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
