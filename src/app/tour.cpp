#include "app/tour.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sdl/sdl_platform.h"
#include "shell/scenes.h"

namespace bw {

namespace {
constexpr int kSplashFrames = 3;
constexpr double kHomeSettle = 3.5;  // the first visit's intro
constexpr double kSceneSettle = 2.0;
}  // namespace

bool Tour::settled(Engine& engine, double seconds) {
    double now = engine.clock().time();
    if (settleFrom_ < 0) settleFrom_ = now;
    return now - settleFrom_ >= seconds;
}

bool Tour::tick(Engine& engine, SdlPlatform& platform) {
    switch (stage_) {
        case Stage::Splash:
            if (++frames_ < kSplashFrames) return true;
            shoot(platform, engine.activeSceneName());
            stage_ = Stage::Home;
            return true;
        case Stage::Home:
            if (engine.activeSceneName() != scenes::kMain || !settled(engine, kHomeSettle))
                return true;
            shoot(platform, scenes::kMain);
            for (auto& [name, entry] : engine.catalogue())
                if (name != scenes::kMain && name != engine.activeSceneName() && name != splash_)
                    pending_.push_back(name);
            stage_ = Stage::Scenes;
            return true;
        case Stage::Scenes:
            break;
    }
    if (current_.empty()) {
        if (pending_.empty()) return false;
        current_ = pending_.front();
        pending_.erase(pending_.begin());
        engine.loadScene(current_);
        settleFrom_ = -1;
        return true;
    }
    if (engine.activeSceneName() != current_ || !settled(engine, kSceneSettle)) return true;
    shoot(platform, current_);
    current_.clear();
    return true;
}

void Tour::shoot(SdlPlatform& platform, const std::string& scene) {
    auto file = dir_ / (scene + ".png");
    if (platform.saveScreenshot(file))
        logInfo("tour: wrote " + file.string());
    else
        ok_ = false;
}

}  // namespace bw
