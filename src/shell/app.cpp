/*
 * Fills the engine's scene catalogue from the activity list and starts the run. registerAppScenes
 * comes first, because startApp checks the wanted start scene against the catalogue. startApp then
 * registers the splash again with that scene as its target and loads it at once.
 */
#include "shell/app.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "shell/coming_soon.h"
#include "shell/language.h"
#include "shell/main_control.h"
#include "shell/scenes.h"
#include "shell/shell_assets.h"
#include "shell/splash_screen_loading.h"
#include "shell/switch_access.h"

namespace bw {

namespace {

// The target is moved into the builder, which can therefore run long after this call.
SceneEntry splashEntry(std::string sceneToLoad) {
    return {
        [target = std::move(sceneToLoad)](Scene& s) { buildSplashScene(s, target); }, {}, false};
}

}  // namespace

void registerAppScenes(Engine& engine, ActivityList activities) {
    // The home scene's builder shares ownership of the list, so the list lives as long as the
    // builder and serves each rebuild of that scene.
    auto list = std::make_shared<const ActivityList>(std::move(activities));
    engine.registerScene(scenes::kSplash, splashEntry(scenes::kMain));
    engine.registerScene(scenes::kMain, {[list](Scene& s) { buildHomeScene(s, list); },
                                         homeScenePictures(*list), false});
    for (const ActivityDescriptor& activity : *list)
        registerActivityScene(engine, activity);
}

void registerActivityScene(Engine& engine, const ActivityDescriptor& activity) {
    if (activity.build) {
        engine.registerScene(activity.scene, {activity.build, activity.preloads, false});
        return;
    }
    std::vector<std::string> pictures = {shell_assets::kHomeButton};
    for (const HomeIcon& icon : activity.icons)
        pictures.emplace_back(icon.picture);
    engine.registerScene(
        activity.scene,
        {[activity](Scene& s) { buildComingSoonScene(s, activity); }, std::move(pictures), true});
}

void startApp(Engine& engine, const AppOptions& options) {
    // The override is set before the splash loads, so the first scene is already built with it in
    // place.
    LanguageService::of(engine).setOverride(options.language);
    std::string target = options.startScene;
    // The splash plays first anyway: asking for it is asking for a plain start.
    if (target == scenes::kSplash) {
        target = scenes::kMain;
    } else if (!engine.hasScene(target)) {
        // An unknown name is logged and replaced by the home scene, so the run still starts.
        logError("No scene named " + target + " to start with; starting at " + scenes::kMain);
        target = scenes::kMain;
    }
    // Replaces the splash entry from registerAppScenes, which leads to the home scene whatever the
    // options say.
    engine.registerScene(scenes::kSplash, splashEntry(target));
    applySwitchAccess(engine);
    engine.loadSceneNow(scenes::kSplash);
}

}  // namespace bw
