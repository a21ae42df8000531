#pragma once

// The app's engine for the benchmarks that drive its scenes in-process: the headless
// services, the fixed step, the assets and every subsystem the app runs with.

#include <filesystem>
#include <memory>

#include "app/app_services.h"
#include "engine/core/asset_catalogue.h"
#include "engine/core/assets.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/physics.h"
#include "engine/core/services.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_picture_decoder.h"
#include "engine/sdl/sdl_window.h"
#include "engine/ui/input.h"

namespace bw::bench {

// The engine and its video, which the caller checks with isOpen().
struct BenchEngine {
    std::unique_ptr<Engine> engine;
    SdlVideo* video = nullptr;
};

inline BenchEngine makeBenchEngine(const std::filesystem::path& data, SdlVideo::Options video) {
    BenchEngine b;
    b.engine = std::make_unique<Engine>(std::make_unique<Services>(makeHeadlessServices(data)));
    Engine& engine = *b.engine;
    engine.clock().setFixedStep(Clock::kFixedStep);
    engine.assets().setCatalogue(AssetCatalogue::load(findAssetsDir()));
    engine.setPictureDecoder(std::make_shared<SdlPictureDecoder>());
    b.video = &engine.addSubsystem(std::make_unique<SdlVideo>(engine, video));
    engine.addSubsystem(std::make_unique<EventSystem>(engine));
    engine.addSubsystem(std::make_unique<AudioSystem>(engine, makeSdlAudioBackend()));
    engine.addSubsystem(std::make_unique<Physics2D>(engine));
    return b;
}

}  // namespace bw::bench
