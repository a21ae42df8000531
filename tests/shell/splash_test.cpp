/*
 * Tests the way from a launch to the first usable screen: the splash with its loading bar, a start
 * scene given by name, and the catalogue that names and icons are looked up in. Tests that need a
 * running app start it and step frames until another scene is active. The last two need no launch,
 * since the fixture's constructor has already registered the scenes. BarProbe sits on the bar
 * itself and samples its fill once a frame, for the test to judge afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/graphic.h"
#include "shell/scenes.h"
#include "shell/shell_fixture.h"
#include "shell/splash_screen_loading.h"

namespace bw {
namespace {

using SplashTest = testing::ShellTest;

// Reads the bar after the frame's routines have run, as the screen shows it.
class BarProbe : public ComponentOf<BarProbe> {
  public:
    void lateUpdate() override {
        // seen points at a vector owned by the test, which must outlive the last frame in which
        // the probe runs. Until both fields are set nothing is recorded.
        if (bar && seen) seen->push_back(bar->fillAmount);
    }
    Ref<Image> bar;
    std::vector<float>* seen = nullptr;
};

TEST_F(SplashTest, TheBarShowsTheHeldLoadAndHomeReplacesTheSplash) {
    startApp(engine(), {});
    EXPECT_EQ(engine().activeSceneName(), "SplashScene");
    ASSERT_NE(CentralControl::Instance(engine()).get(), nullptr);  // awake with the splash
    GameObject* fill = engine().find("Fill");
    ASSERT_NE(fill, nullptr);
    Ref<Image> bar(fill->getComponent<Image>());
    EXPECT_EQ(bar->fillAmount, 0.0f);

    std::vector<float> shown;
    auto& probe = fill->addComponent<BarProbe>();
    probe.bar = bar;
    probe.seen = &shown;
    // Taken with the splash already open, so the difference below counts only the change to the
    // home scene: one load, not two.
    long loads = engine().sceneLoadCount();
    stepUntilLoaded([&] { return engine().activeSceneName() != "SplashScene"; });
    EXPECT_EQ(engine().activeSceneName(), "MainScene");
    EXPECT_EQ(engine().sceneLoadCount(), loads + 1);
    // Two samples or more, with the first below 0.9, show that the bar moved and was not simply
    // set to its end.
    ASSERT_GE(shown.size(), 2u);
    for (float f : shown)
        EXPECT_LE(f, 0.9f + 1e-6f);
    // The last frame of the splash shows where the held load stopped, never a full bar.
    EXPECT_NEAR(shown.back(), 0.9f, 1e-6f);
    EXPECT_LT(shown.front(), 0.9f);
    EXPECT_FALSE(bar);  // gone with its scene
    // The controller found during the splash must be there once after the change, neither lost nor
    // built a second time.
    EXPECT_EQ(engine().findAll("CentralControl").size(), 1u);
}

TEST_F(SplashTest, AStartSceneOpensAfterTheUsualStartAndItsHomeButtonLeadsHome) {
    launch({"PetScene", std::nullopt});
    ASSERT_NE(CentralControl::Instance(engine()).get(), nullptr);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(music().clip(), bgm().splashScreenMusicClip);
    tapObject("backMain");
    waitForScene("MainScene");
}

TEST_F(SplashTest, AnUnknownStartSceneFallsBackToHomeWithALogLine) {
    startApp(engine(), {"NoSuchScene", std::nullopt});
    EXPECT_EQ(logs().count("No scene named NoSuchScene"), 1);
    waitForScene("MainScene");
}

TEST_F(SplashTest, AskingToStartAtTheSplashIsAPlainStart) {
    startApp(engine(), {"SplashScene", std::nullopt});
    EXPECT_EQ(logs().count("No scene named"), 0);
    EXPECT_EQ(logs().count("[error]"), 0);
    waitForScene("MainScene");
}

TEST_F(SplashTest, TheCatalogueHoldsEverySceneAndMarksTheOnesToCome) {
    const char* all[] = {
        "SplashScene", "MainScene",           "GameMain",    "ExampleDrawingScene", "MusicScene",
        "PetScene",    "FriendsContactScene", "CameraScene", "PhoneCallScene",      "MessageScene"};
    // The size catches a scene that is registered but not listed above; the loop catches one that
    // is listed but not registered.
    EXPECT_EQ(engine().catalogue().size(), std::size(all));
    for (const char* name : all) {
        ASSERT_TRUE(engine().hasScene(name)) << name;
        // Compared as std::string, because != between two char pointers would compare addresses.
        bool activity = std::string(name) != "SplashScene" && std::string(name) != "MainScene";
        EXPECT_EQ(engine().catalogue().at(name).comingSoon, activity) << name;
        if (activity) {
            EXPECT_FALSE(engine().catalogue().at(name).preload.empty()) << name;
        }
    }
    EXPECT_FALSE(engine().catalogue().at("MainScene").preload.empty());

    // An activity's own folder replaces its stand-in.
    bool built = false;
    // Registering a name again must replace the whole entry, the builder as well as comingSoon.
    engine().registerScene("PetScene", {[&](Scene&) { built = true; }, {}, false});
    engine().loadSceneNow("PetScene");
    EXPECT_TRUE(built);
    EXPECT_FALSE(engine().catalogue().at("PetScene").comingSoon);
}

TEST_F(SplashTest, IconsWithoutASceneOfTheirOwnOpenTheLearningGames) {
    const std::pair<int, const char*> table[] = {
        {0, "GameMain"},    {1, "GameMain"},       {2, "GameMain"},      {3, "ExampleDrawingScene"},
        {4, "MusicScene"},  {5, "GameMain"},       {6, "PetScene"},      {7, "FriendsContactScene"},
        {8, "CameraScene"}, {9, "PhoneCallScene"}, {10, "MessageScene"}, {11, "GameMain"},
        {-1, "GameMain"}};
    // Icons 3, 4 and 6 to 10 lead to scenes of their own; the rest, the negative -1 among them,
    // must give GameMain.
    for (auto [icon, scene] : table)
        EXPECT_EQ(sceneForIcon(testing::standInActivities(), icon), scene) << icon;
}

}  // namespace
}  // namespace bw
