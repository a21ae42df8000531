// The dump of the home screen gives every icon a rectangle that a tap at its centre opens, and
// the activity behind it reports the names of its descriptor.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/activities.h"
#include "app/app_setup.h"
#include "engine/automation/scene_dump.h"
#include "engine/automation/script_runner.h"
#include "engine/core/analytics.h"
#include "grownup/rating_control.h"
#include "shell/scenes.h"
#include "shell/shell_fixture.h"

namespace bw {
namespace {

class HomeIconsTest : public testing::ShellTest {
  protected:
    HomeIconsTest() { registerAllScenes(engine()); }

    // What a script's dump verb writes, read back from the file.
    nlohmann::json dumpFile(const std::string& name) {
        const auto file = dataDir() / name;
        std::string error;
        auto runner = ScriptRunner::parse("dump " + file.string() + "\n", &error);
        EXPECT_TRUE(runner) << error;
        runner->tick(engine());
        EXPECT_EQ(runner->exitCode(), 0);
        std::ifstream in(file);
        return nlohmann::json::parse(in);
    }
};

std::string iconName(const HomeIcon& icon) {
    std::string picture = icon.picture;
    std::string name = picture.substr(picture.rfind('/') + 1);
    return name.substr(0, name.rfind('.'));
}

TEST_F(HomeIconsTest, TapAtEachIconsDumpedCentreOpensItsScene) {
    bootToHome();
    stepSeconds(3.5);  // the first visit's intro keeps icon taps out for 2 s
    const ActivityList activities = appActivities();
    for (const HomeIcon& homeIcon : homeIcons(activities)) {
        SCOPED_TRACE(iconName(homeIcon));
        nlohmann::json home = dumpFile("home.json");
        // After a few activities the rating prompt stands over the home screen.
        const nlohmann::json* prompt = findInDump(home, rating_names::kRatingClose);
        if (prompt && (*prompt)["active"] == true) {
            tap(dumpCentre(*prompt));
            stepSeconds(1.0);
            home = dumpFile("home.json");
        }
        ASSERT_EQ(home["scene"], scenes::kMain);
        const nlohmann::json* icon = findInDump(home, iconName(homeIcon));
        ASSERT_TRUE(icon);
        EXPECT_EQ((*icon)["active"], true);
        EXPECT_EQ((*icon)["picture"], homeIcon.picture);
        EXPECT_GT((*icon)["rect"][2].get<double>(), 100.0);

        analytics().clearEvents();
        tap(dumpCentre(*icon));
        const ActivityDescriptor& opened = *activityForIcon(activities, homeIcon.index);
        waitForScene(opened.scene);

        nlohmann::json activity = dumpFile("activity.json");
        const nlohmann::json* back = findInDump(activity, "backMain");
        ASSERT_TRUE(back);
        tap(dumpCentre(*back));
        waitForScene(scenes::kMain);
        stepSeconds(1.0);
        // The controller reports the names its descriptor gives.
        const bool reports = *opened.screenName != '\0';
        EXPECT_EQ(analytics().countEvent(analytics::kEventLevelStart, opened.levelName),
                  reports ? 1 : 0);
        EXPECT_EQ(analytics().countEvent(analytics::kEventScreenView, opened.screenName),
                  reports ? 1 : 0);
        EXPECT_EQ(analytics().countEvent(analytics::kEventLevelEnd, opened.levelName), 1);
    }
}

}  // namespace
}  // namespace bw
