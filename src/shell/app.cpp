#include "shell/app.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "shell/coming_soon.h"
#include "shell/common_used.h"
#include "shell/main_control.h"
#include "shell/scenes.h"
#include "shell/shell_assets.h"
#include "shell/splash_screen_loading.h"
#include "shell/switch_access.h"

namespace bw {

namespace {

SceneEntry splashEntry(std::string sceneToLoad) {
    return {
        [target = std::move(sceneToLoad)](Scene& s) { buildSplashScene(s, target); }, {}, false};
}

}  // namespace

void registerAppScenes(Engine& engine) {
    engine.registerScene(scenes::kSplash, splashEntry(scenes::kMain));
    engine.registerScene(scenes::kMain, {buildHomeScene, homeScenePictures(), false});
    for (const auto& activity : scenes::kActivities) {
        int icon = activity.iconIndex;
        engine.registerScene(activity.scene,
                             {[icon](Scene& s) { buildComingSoonScene(s, icon); },
                              {shell_assets::kActivityIcons[static_cast<std::size_t>(icon)],
                               shell_assets::kHomeButton},
                              true});
    }
}

void startApp(Engine& engine, const AppOptions& options) {
    CommonUsed::setLanguageOverride(engine, options.language);
    std::string target = options.startScene;
    if (!engine.hasScene(target) || target == scenes::kSplash) {
        logError("No scene named " + target + " to start with; starting at " + scenes::kMain);
        target = scenes::kMain;
    }
    engine.registerScene(scenes::kSplash, splashEntry(target));
    applySwitchAccess(engine);
    engine.loadSceneNow(scenes::kSplash);
}

}  // namespace bw
