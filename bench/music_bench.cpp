// Per-frame cost of the music composer while its tune plays with every column of the three
// staves holding a note: the cursor's step, the trigger physics and the sounds, no drawing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/assets.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/physics.h"
#include "engine/fakes/fake_services.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_picture_decoder.h"
#include "engine/ui/input.h"
#include "music/activity.h"
#include "music/music_control.h"
#include "music/music_scene.h"
#include "shell/app.h"
#include "shell/scenes.h"

namespace {

// The midpoint of two opposite corners, which is the centre of a rotated rectangle too.
bw::Vec2 centre(const bw::GameObject& o) {
    auto c = o.worldCorners();
    return (c[0] + c[2]) * 0.5f;
}

// A finger carries palette note kind from its place onto the slot.
void carry(bw::Engine& engine, bw::GameObject& note, bw::GameObject& slot) {
    // The engine must already have its EventSystem when a carry starts.
    auto& events = *engine.subsystem<bw::EventSystem>();
    events.pointerDown(0, engine.worldToScreen(centre(note)));
    // Press, move and release each get a step of their own, so a carry takes three frames.
    engine.step();
    events.pointerMove(0, engine.worldToScreen(centre(slot)));
    engine.step();
    // The slot's place is worked out afresh, as the step before may have moved it.
    events.pointerUp(0, engine.worldToScreen(centre(slot)));
    engine.step();
}

void BM_MusicFrameFullStavesPlaying(benchmark::State& state) {
    // The last argument, 0, keeps a driver already set in the environment. This comes before the
    // audio backend is made, so the setting is there when SDL picks its driver.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto dir = std::filesystem::temp_directory_path() / "bw-music-bench";
    std::filesystem::create_directories(dir);
    bw::LogCapture quiet(bw::LogCapture::Echo::Quiet);
    bw::Engine engine(std::make_unique<bw::Services>(bw::makeFakeServices(dir)));
    engine.clock().setFixedStep(bw::Clock::kFixedStep);
    engine.assets().setCatalogue(bw::AssetCatalogue::load(bw::findAssetsDir()));
    engine.setPictureDecoder(std::make_shared<bw::SdlPictureDecoder>());
    engine.addSubsystem(std::make_unique<bw::EventSystem>(engine));
    engine.addSubsystem(std::make_unique<bw::AudioSystem>(engine, bw::makeSdlAudioBackend()));
    engine.addSubsystem(std::make_unique<bw::Physics2D>(engine));
    bw::registerActivityScene(engine, bw::musicActivity());
    engine.loadSceneNow(bw::scenes::kMusic);
    engine.step();

    auto& control = *engine.find("MusicCanvas")->getComponent<bw::MusicControl>();
    bw::GameObject& palette = *engine.find("Palette");
    int placed = 0;
    // The columns sit two levels below each stave, under the first child of its first child.
    for (const auto& stave : control.musicLines->children())
        for (const auto& column : stave->child(0)->child(0)->children()) {
            if (!column->activeSelf()) continue;
            // placed counts only the active columns, so skipped ones leave no gap in the cycle.
            // Palette notes are taken in turn, and the slot goes 0, 1, 2, 0: with placed at 4 the
            // note lands on slot 1.
            carry(engine, *palette.child(placed % palette.childCount()),
                  *column->child(placed % 3));
            ++placed;
        }
    auto& button = *engine.find("PlayButton")->getComponent<bw::Button>();
    for (auto _ : state) {
        // A tune that has ended is started again inside the timed loop, so the cost of the restart
        // counts and the frames keep measuring a playing tune.
        if (!control.isPlaying) control.PlayButton(button);
        engine.step();
    }
    // Read from the control's own list, because placed goes up whether or not a carry left a note
    // behind.
    state.counters["notes"] = static_cast<double>(control.noteObjects.size());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MusicFrameFullStavesPlaying)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
