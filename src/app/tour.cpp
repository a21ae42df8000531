#include "app/tour.h"

#include "games/game_kinds.h"
#include "games/game_main_control.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/services.h"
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
            planVisits(engine);
            stage_ = Stage::Scenes;
            return true;
        case Stage::Scenes:
            break;
    }
    if (!current_) {
        if (pending_.empty()) return false;
        current_ = pending_.front();
        pending_.erase(pending_.begin());
        if (current_->icon >= 0)
            engine.services().settings->setInt(GameMainControl::kSelectedGameKey, current_->icon);
        loadsBefore_ = engine.sceneLoadCount();
        engine.loadScene(current_->scene);
        settleFrom_ = -1;
        return true;
    }
    // A scene that follows itself (one game after another) is new once the load has happened.
    if (engine.sceneLoadCount() == loadsBefore_ || engine.activeSceneName() != current_->scene ||
        !settled(engine, kSceneSettle))
        return true;
    shoot(platform, current_->picture);
    current_.reset();
    return true;
}

void Tour::planVisits(Engine& engine) {
    for (auto& [name, entry] : engine.catalogue()) {
        if (name == scenes::kMain || name == engine.activeSceneName() || name == splash_) continue;
        if (name != scenes::kGameMain) {
            pending_.push_back({name, -1, name});
            continue;
        }
        for (const auto& game : kGameKinds)
            pending_.push_back({name, game.iconIndex, name + "-" + std::to_string(game.iconIndex)});
    }
}

void Tour::shoot(SdlPlatform& platform, const std::string& picture) {
    auto file = dir_ / (picture + ".png");
    if (platform.saveScreenshot(file))
        logInfo("tour: wrote " + file.string());
    else
        ok_ = false;
}

}  // namespace bw
