// A new activity is its folder and one entry in the list: the example, added to the app's
// activities, gets a home icon that opens it, and its home button comes back.
#include <gtest/gtest.h>

#include "app/activities.h"
#include "app/example_activity/activity.h"
#include "engine/core/analytics.h"
#include "shell/scenes.h"
#include "shell/shell_fixture.h"

namespace bw {
namespace {

class ExampleActivityTest : public testing::ShellTest {
  protected:
    ExampleActivityTest() {
        ActivityList activities = appActivities();
        activities.push_back(example::exampleActivity());
        registerAppScenes(engine(), std::move(activities));
    }
};

TEST_F(ExampleActivityTest, ItsHomeIconOpensItAndItsHomeButtonComesBack) {
    MainControl::isReadyToMainScene(engine()) = true;
    bootToHome();
    GameObject* icon = engine().find("app_icon");
    ASSERT_NE(icon, nullptr);
    // The dock's third icon, under the other two.
    ASSERT_EQ(icon->parent()->name(), "IconArea");
    EXPECT_EQ(icon->siblingIndex(), 3);
    EXPECT_LT(icon->worldCorners()[2].y, engine().find("icon_messages")->worldCorners()[0].y);

    tapObject("app_icon");
    waitForScene(example::kScene);
    EXPECT_EQ(settings().getInt("FizzletSelectedGame", -1), 11);
    EXPECT_EQ(analytics().countEvent(analytics::kEventLevelStart, "Example"), 1);

    tapObject("backMain");
    waitForScene(scenes::kMain);
    EXPECT_EQ(analytics().countEvent(analytics::kEventLevelEnd, "Example"), 1);
    // The icons the app had are all still there and open what they did.
    tapObject("icon_messages");
    waitForScene("MessageScene");
}

}  // namespace
}  // namespace bw
