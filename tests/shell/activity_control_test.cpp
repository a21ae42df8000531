/*
 * Follows an activity from its start report to its return to the home screen, and checks clean-up,
 * music, analytics and scene changes on the way. The usual return is delayed by half a second and
 * belongs to the activity, so it is lost if the scene is replaced first; returnHomeNow skips that
 * wait. Most checks clear the recorded events after setup and then compare what the action itself
 * sent. Placeholder screens take the same way home but report nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/analytics.h"
#include "engine/core/assets.h"
#include "engine/ui/graphic.h"
#include "shell/activity_control.h"
#include "shell/coming_soon.h"
#include "shell/scenes.h"
#include "shell/shell_fixture.h"
#include "shell/ui_builders.h"

namespace bw {
namespace {

// An activity as the later folders write them: names, a clean-up, a scene clip.
class TestActivity : public ActivityControlOf<TestActivity> {
  public:
    // The first name is the level name in the start and end events; the second fills both fields
    // of the screen view.
    TestActivity() : ActivityControlOf<TestActivity>("Music", "MusicScreen") {}
    void clearCache() override {
        ++cleared;
        // Captures the music state at the moment of clean-up, because afterwards the order of the
        // two steps could no longer be seen.
        musicWasMainAtClearCache = CentralControl::Instance(engine())->CentralBGM()->isMainMusic();
    }
    // Static: read after the activity's scene is gone.
    static inline int cleared = 0;
    // Starts as true, the opposite of what the home test expects, so a clean-up that never ran
    // cannot pass.
    static inline bool musicWasMainAtClearCache = true;
};

class ActivityTest : public testing::ShellTest {
  protected:
    // Resets the static counter, which would otherwise carry over from an earlier activity. The
    // returned reference is usable only until the scene is replaced.
    TestActivity& openActivity() {
        TestActivity::cleared = 0;
        TestActivity* activity = nullptr;
        openScene("TestActivity", [&](Scene& s) {
            GameObject& canvas = ui::makeCanvas(s);
            activity = &canvas.addComponent<TestActivity>();
            buildHomeButton(canvas, *activity);
        });
        stepFrames(1);
        return *activity;
    }
    int levelEnds(const std::string& level) {
        return analytics().countEvent(analytics::kEventLevelEnd, level);
    }
};

TEST_F(ActivityTest, TheStartReportIsALevelStartThenAScreenView) {
    bootToHome();
    TestActivity& activity = openActivity();
    // Drops whatever booting and opening recorded, so the full list can be compared below.
    analytics().clearEvents();
    activity.reportActivityStart();
    using Event = RecordingAnalytics::Event;
    EXPECT_EQ(
        analytics().events(),
        (std::vector<Event>{{analytics::kEventLevelStart, {{analytics::kParamLevelName, "Music"}}},
                            {analytics::kEventScreenView,
                             {{analytics::kParamScreenName, "MusicScreen"},
                              {analytics::kParamScreenClass, "MusicScreen"}}}}));
}

TEST_F(ActivityTest, HomeWaitsHalfASecondCleansUpRestoresMusicReportsAndLoadsHome) {
    bootToHome();
    TestActivity& activity = openActivity();
    activity.insertSceneClip(engine().assets().clip("music/pet.ogg"));
    EXPECT_FALSE(bgm().isMainMusic());
    analytics().clearEvents();
    // Lets the test ask whether the activity still exists instead of touching a reference that may
    // dangle.
    Ref<TestActivity> ref(&activity);

    tapObject("backMain");
    // Just short of the half second: the activity must still be there, with nothing cleaned up or
    // reported.
    stepSeconds(0.4);
    ASSERT_TRUE(ref);
    EXPECT_EQ(TestActivity::cleared, 0);
    EXPECT_EQ(levelEnds("Music"), 0);
    waitForScene("MainScene");
    EXPECT_EQ(TestActivity::cleared, 1);
    EXPECT_FALSE(TestActivity::musicWasMainAtClearCache);  // clean-up first, then the music
    EXPECT_EQ(levelEnds("Music"), 1);
    // The level end is the only event; going home adds no screen view or second report.
    EXPECT_EQ(analytics().events().size(), 1u);
    EXPECT_TRUE(bgm().isMainMusic());
    EXPECT_EQ(music().clip(), bgm().mainMusicClip);
}

TEST_F(ActivityTest, EscapeIsTheHomeButtonUnlessSomethingCoversIt) {
    bootToHome();
    TestActivity& activity = openActivity();
    // Added after the home button and stretched over the whole parent, so it receives the touch in
    // the button's place.
    GameObject& cover = activity.gameObject().addChild("Cover");
    ui::fillParent(cover);
    cover.addComponent<Image>();
    stepFrames(1);
    analytics().clearEvents();

    // As a finger there: the cover takes it, so Escape does nothing either.
    engine().postWindowRequest(WindowRequest::Back);
    stepSeconds(1.0);
    EXPECT_EQ(engine().activeSceneName(), "TestActivity");
    EXPECT_EQ(levelEnds("Music"), 0);

    // With the cover inactive the same request reaches the button, which shows the cover alone was
    // blocking it.
    cover.setActive(false);
    engine().postWindowRequest(WindowRequest::Back);
    waitForScene("MainScene");
    EXPECT_EQ(TestActivity::cleared, 1);
    EXPECT_EQ(levelEnds("Music"), 1);
    // On the home screen there is no home button: Escape stays there.
    engine().postWindowRequest(WindowRequest::Back);
    stepSeconds(1.0);
    EXPECT_EQ(engine().activeSceneName(), "MainScene");
    EXPECT_FALSE(engine().quitRequested());
}

TEST_F(ActivityTest, TwoQuickTapsGoHomeOnceAndTwoSameFrameCallsReportTwice) {
    bootToHome();
    openActivity();
    analytics().clearEvents();
    // Taken after the activity has opened, so the difference counts only the loads caused by the
    // taps.
    long loads = engine().sceneLoadCount();
    tapObject("backMain");
    // The first return is due at 0.5 seconds and the second at 0.7. Home has replaced the activity
    // by then, and the second routine ends with it.
    stepSeconds(0.2);
    tapObject("backMain");  // its routine is due after home has replaced the activity
    waitForScene("MainScene");
    stepSeconds(1.0);
    EXPECT_EQ(levelEnds("Music"), 1);
    EXPECT_EQ(engine().sceneLoadCount(), loads + 1);

    TestActivity& again = openActivity();
    analytics().clearEvents();
    // Called directly, without time passing in between, so both waits end together while the
    // activity still exists and each sends its own level end.
    again.backMain();
    again.backMain();  // both resume in the same frame, before the replacement
    waitForScene("MainScene");
    EXPECT_EQ(levelEnds("Music"), 2);
}

TEST_F(ActivityTest, TheDrawingReturnIsImmediateAndSendsOnlyItsLevelEnd) {
    bootToHome();
    openScene("Drawing", [](Scene& s) { ui::makeCanvas(s); });
    bgm().insertClip(engine().assets().clip("music/drawing.ogg"));
    analytics().clearEvents();
    returnHomeNow(engine(), "Drawing");
    // Checked before any frame is stepped: the music switches inside the call, whereas the scene
    // change needs the next frame.
    EXPECT_TRUE(bgm().isMainMusic());
    EXPECT_EQ(music().clip(), bgm().mainMusicClip);
    stepFrames(1);
    EXPECT_EQ(engine().activeSceneName(), "MainScene");
    using Event = RecordingAnalytics::Event;
    EXPECT_EQ(analytics().events(),
              (std::vector<Event>{
                  {analytics::kEventLevelEnd, {{analytics::kParamLevelName, "Drawing"}}}}));
}

TEST_F(ActivityTest, AReturnDueAfterTheSceneIsGoneNeverRuns) {
    bootToHome();
    TestActivity& activity = openActivity();
    analytics().clearEvents();
    activity.backMain();
    engine().loadScene("PetScene");  // replaced before the wait ends
    waitForScene("PetScene");
    // Longer than the half-second wait, so a return that had survived the scene change would have
    // shown itself.
    stepSeconds(1.0);
    EXPECT_EQ(engine().activeSceneName(), "PetScene");
    EXPECT_EQ(levelEnds("Music"), 0);
}

TEST_F(ActivityTest, StandInScreensShowTheActivityAndLeadHomeWithoutReports) {
    MainControl::isReadyToMainScene(engine()) = true;
    // Set before booting, because the placeholder message is expected in French below.
    settings().setInt("Language", 1);
    bootToHome();
    for (const auto& a : testing::standInActivities()) {
        SCOPED_TRACE(a.scene);
        ASSERT_TRUE(engine().catalogue().at(a.scene).comingSoon);
        analytics().clearEvents();
        engine().loadScene(a.scene);
        waitForScene(a.scene);
        GameObject* icon = engine().find("Icon");
        ASSERT_TRUE(icon && icon->getComponent<Image>()->sprite);
        // A scene may be reached from several icons; without a tapped one, the first is shown. The
        // sprite name is compared with the picture's file name stripped of folder and extension.
        const HomeIcon& shown = a.icons.front();
        EXPECT_EQ(icon->getComponent<Image>()->sprite->name(),
                  std::filesystem::path(shown.picture).stem().string());
        GameObject* message = engine().find("PlaceholderText");
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->getComponent<Text>()->text, "Bientôt là !");
        EXPECT_NE(engine().find(shown.nameKey), nullptr);
        tapObject("backMain");
        waitForScene("MainScene");
        EXPECT_TRUE(analytics().events().empty());
    }
}

TEST_F(ActivityTest, TheGamesStandInShowsTheGameOfTheTappedIcon) {
    MainControl::isReadyToMainScene(engine()) = true;
    bootToHome();
    // The screen must show this icon, so the choice made by the tap has to survive the scene load.
    tapObject("icon_fruits");
    waitForScene("GameMain");
    EXPECT_EQ(engine().find("Icon")->getComponent<Image>()->sprite->name(), "icon_fruits");
    EXPECT_NE(engine().find("ActivityFruits"), nullptr);
}

}  // namespace
}  // namespace bw
