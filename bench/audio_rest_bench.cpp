// The wait a tap after a quiet spell adds: the sound device rested (closed) and opens again
// for the click, beside the same click on a device that is open. Real time, as the child
// waits it; the dummy driver always, the machine's own device where one opens.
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
        }
        state.ResumeTiming();
        voice = backend.playChannel(*click, false, 1.0f);
        benchmark::DoNotOptimize(voice);
    }
    backend.stop(voice);
    state.SetLabel(backend.driver());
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

BENCHMARK(BM_ClickAfterARest)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClickOnAnOpenDevice)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClickAfterARestDefaultDriver)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClickOnAnOpenDeviceDefaultDriver)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
