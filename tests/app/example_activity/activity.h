#pragma once

#include "shell/activity.h"
#include "shell/activity_control.h"

// The smallest activity there is, laid out as a real one is (see the README's layout section):
// a controller, a scene builder and a descriptor that the app's list would name.
namespace bw::example {

inline constexpr const char* kScene = "ExampleScene";

class ExampleControl : public ActivityControlOf<ExampleControl> {
  public:
    static constexpr const char* kLevelName = "Example";
    static constexpr const char* kScreenName = "ExampleScreen";

    ExampleControl() : ActivityControlOf(kLevelName, kScreenName) {}
    void start() override { reportActivityStart(); }
};

void buildExampleScene(Scene& scene);

// A third icon in the dock, index 11.
ActivityDescriptor exampleActivity();

}  // namespace bw::example
