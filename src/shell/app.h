#pragma once

#include <optional>
#include <string>

#include "shell/activity.h"

namespace bw {

class Engine;

struct AppOptions {
    // The scene the splash hands over to.
    std::string startScene = "MainScene";
    // A language code for this run only ("--lang"); the stored "Language" stays as it is.
    std::optional<std::string> language;
};

// The whole scene catalogue: the splash, the home screen with an icon for every activity, and
// each activity's scene (a "coming soon" stand-in, marked comingSoon, for one without a
// builder).
void registerAppScenes(Engine& engine, ActivityList activities);
// One activity's scene, over whatever stood under its name.
void registerActivityScene(Engine& engine, const ActivityDescriptor& activity);

// Hands the stored switch access to the focus, then opens the splash scene, which starts the
// central controller and the music and then loads the start scene.
void startApp(Engine& engine, const AppOptions& options);

}  // namespace bw
