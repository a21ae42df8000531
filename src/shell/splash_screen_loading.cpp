/*
 * Shows the splash while the next scene loads, then lets that scene take over. buildSplashScene
 * gives the loader its bar and scene name; start translates the labels and begins a routine that
 * polls the load once a frame.
 */
#include "shell/splash_screen_loading.h"

#include "engine/core/engine.h"
#include "shell/central_control.h"
#include "shell/common_used.h"
#include "shell/shell_assets.h"
#include "shell/ui_builders.h"

namespace bw {

namespace {
constexpr Vec2 kBarSize{800.0f, 56.0f};
constexpr float kBarFromBottom = 110.0f;
constexpr int kLoadingFontSize = 52;
}  // namespace

void SplashScreenLoading::start() {
    // Here rather than while building: on the very first run the language is only known once
    // the central controller has woken.
    translateBuiltLabels(gameObject());
    startRoutine(LoadAsyncScene());
}

Routine SplashScreenLoading::LoadAsyncScene() {
    auto load = engine().loadSceneAsync(sceneToLoad);
    // Held back at first, so the new scene can't replace the splash before the loop allows it at
    // 0.9.
    load->setAllowSceneActivation(false);
    for (;;) {
        if (load->isDone()) co_return;
        // The bar is optional: without it the load goes on just the same.
        if (Image* bar = _progressBar.get()) bar->fillAmount = load->progress();
        if (load->progress() >= kActivationProgress) load->setAllowSceneActivation(true);
        co_await nextFrame();
    }
}

void buildSplashScene(Scene& scene, const std::string& sceneToLoad) {
    GameObject& canvas = ui::makeCanvas(scene);
    ui::makeFullScreenImage(canvas, "Background", shell_assets::kSplashBackground);

    GameObject& bar = ui::makeImage(canvas, "ProgressBar", shell_assets::kProgressBarBack);
    bar.setSizeDelta(kBarSize);
    ui::pinAt(bar, ui::kBottom, {0.0f, kBarFromBottom});
    GameObject& fill = ui::makeImage(bar, "Fill", shell_assets::kProgressBarFill);
    ui::fillParent(fill);
    auto* fillImage = fill.getComponent<Image>();
    fillImage->fillMethod = FillMethod::Horizontal;
    // Starts empty; LoadAsyncScene then copies the load's progress into it.
    fillImage->fillAmount = 0.0f;
    fillImage->raycastTarget = false;
    bar.getComponent<Image>()->raycastTarget = false;

    GameObject& label =
        ui::makeLabel(canvas, "LoadingText", {800.0f, 80.0f}, kLoadingFontSize, kWhite);
    label.getComponent<Text>()->outlineColor = ui::kInk;
    // Sits 20 units above the bar's top edge: 110 + 56 + 20 = 186 from the bottom.
    ui::pinAt(label, ui::kBottom, {0.0f, kBarFromBottom + kBarSize.y + 20.0f});

    auto& loader = canvas.addComponent<SplashScreenLoading>();
    loader._progressBar = fillImage;
    loader.sceneToLoad = sceneToLoad;

    buildCentralControl(scene);
}

}  // namespace bw
