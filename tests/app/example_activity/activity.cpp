/*
 * Builds a canvas with its controller, backdrop and home button, and wraps that builder with a
 * dock icon in a descriptor.
 */
#include "app/example_activity/activity.h"

#include "shell/shell_assets.h"
#include "shell/ui_builders.h"

namespace bw::example {

void buildExampleScene(Scene& scene) {
    GameObject& canvas = ui::makeCanvas(scene);
    // Added first because buildHomeButton below takes the controller.
    auto& control = canvas.addComponent<ExampleControl>();
    ui::makeFullScreenImage(canvas, "Background", shell_assets::kHomeBackground);
    buildHomeButton(canvas, control);
}

ActivityDescriptor exampleActivity() {
    ActivityDescriptor example = activityOf<ExampleControl>(
        kScene, {{11, HomeArea::Dock, "pictures/shell/app_icon.svg", "ActivityExample"}},
        buildExampleScene);
    // Repeats the icon's path above, so change both together.
    example.preloads = {"pictures/shell/app_icon.svg"};
    return example;
}

}  // namespace bw::example
