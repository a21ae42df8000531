#pragma once

#include <optional>
#include <string>

namespace bw {

class Engine;

struct AppOptions {
    // The scene the splash hands over to.
    std::string startScene = "MainScene";
    // A language code for this run only ("--lang"); the stored "Language" stays as it is.
    std::optional<std::string> language;
};

// The whole scene catalogue: the splash, the home screen and every activity scene, each
// activity a stand-in (marked comingSoon) until its own folder registers the real one over it
// with engine.registerScene(name, entry).
void registerAppScenes(Engine& engine);

// Hands the stored switch access to the focus, then opens the splash scene, which starts the
// central controller and the music and then loads the start scene.
void startApp(Engine& engine, const AppOptions& options);

}  // namespace bw
