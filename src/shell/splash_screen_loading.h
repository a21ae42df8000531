#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"

namespace bw {

class Scene;

// Loads the first screen in the background behind the splash's progress bar and lets it
// replace the splash once the load holds at 0.9.
class SplashScreenLoading : public ComponentOf<SplashScreenLoading> {
  public:
    static constexpr float kActivationProgress = 0.9f;

    Ref<Image> _progressBar;
    // The scene that follows the splash: the home screen, or the one asked for at launch.
    std::string sceneToLoad = "MainScene";

    void start() override;
    Routine LoadAsyncScene();
};

// The splash scene: the picture, the progress bar, the loader and the central controller.
void buildSplashScene(Scene& scene, const std::string& sceneToLoad);

}  // namespace bw
