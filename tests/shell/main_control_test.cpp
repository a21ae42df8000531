/*
 * Covers the home screen from its first frame to the opening of an activity: the intro, the icon
 * pulse, the shake of the tool buttons, the localized title and labels, and the layout on several
 * screen sizes. A ready flag held per engine separates a first visit, which plays the intro and
 * ignores icon taps for two seconds, from a later one. Most timed checks step to a moment counted
 * from the start of the home screen. A tap on an icon stores the activity's index, raises the
 * controller's count and loads the matching scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/tween.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "phone_chrome/top_panel_control.h"
#include "shell/central_control.h"
#include "shell/language.h"
#include "shell/main_control.h"
#include "shell/shell_fixture.h"

namespace bw {
namespace {

class MainTest : public testing::ShellTest {
  protected:
    // A later visit: the home screen was seen before in this run.
    void bootToLaterVisit() {
        MainControl::isReadyToMainScene(engine()) = true;
        bootToHome();
    }
    GameObject& panel() { return *home().mainPanel; }
    float scaleOf(const GameObject& o) const { return o.localScale().x; }
    // Steps to the given time after the home screen started.
    void stepTo(double secondsAfterStart) {
        // Turns a time since the start into the step still needed. If the screen started at 5.0
        // and the clock shows 6.0, stepTo(2.05) advances 1.05 seconds. The times passed within one
        // test therefore have to rise.
        stepSeconds(sceneStartedAt() + secondsAfterStart - engine().clock().time());
    }
};

TEST_F(MainTest, FirstVisitIgnoresIconTapsForTwoSecondsThenOpensTheActivity) {
    bootToHome();
    EXPECT_FALSE(MainControl::isReadyToMainScene(engine()));
    stepTo(1.0);
    tapObject("icon_music");
    // Frames enough for a scene change to begin, had the tap been accepted.
    stepFrames(2);
    EXPECT_EQ(engine().activeSceneName(), "MainScene");
    // Nothing was stored or counted, so the early tap is dropped and not kept for later.
    EXPECT_FALSE(settings().hasKey("FizzletSelectedGame"));
    EXPECT_EQ(central().playGameCount, 0);

    // Just past the two seconds, when the flag has been set and the same tap works.
    stepTo(2.05);
    EXPECT_TRUE(MainControl::isReadyToMainScene(engine()));
    tapObject("icon_music");
    waitForScene("MusicScene");
    EXPECT_EQ(settings().getInt("FizzletSelectedGame"), 4);
    EXPECT_EQ(central().playGameCount, 1);
}

TEST_F(MainTest, EachIconStoresItsIndexCountsOnceAndOpensItsScene) {
    const std::pair<const char*, int> icons[] = {{"icon_numbers", 0},   {"icon_fruits", 5},
                                                 {"icon_drawing", 3},   {"icon_contacts", 7},
                                                 {"icon_messages", 10}, {"icon_dialer", 9}};
    // Runs parallel to the icons above: entry i is the scene that icon i opens. The numbers and
    // fruits share GameMain, which leaves the stored index to tell them apart.
    const char* scenes[] = {
        "GameMain",     "GameMain",      "ExampleDrawingScene", "FriendsContactScene",
        "MessageScene", "PhoneCallScene"};
    MainControl::isReadyToMainScene(engine()) = true;
    bootToHome();
    for (std::size_t i = 0; i < std::size(icons); ++i) {
        SCOPED_TRACE(icons[i].first);
        if (engine().activeSceneName() != "MainScene") {
            engine().loadScene("MainScene");
            waitForScene("MainScene");
        }
        tapObject(icons[i].first);
        waitForScene(scenes[i]);
        // The default is -1 because 0 is a real index (the numbers icon) and must not be mistaken
        // for a missing key.
        EXPECT_EQ(settings().getInt("FizzletSelectedGame", -1), icons[i].second);
        // The count lives in the controller and so adds up across scenes: after the third icon,
        // with i at 2, it has to be 3.
        EXPECT_EQ(central().playGameCount, static_cast<int>(i) + 1);
    }
    // An index without a scene of its own.
    engine().loadScene("MainScene");
    waitForScene("MainScene");
    // An unknown index still opens GameMain and is stored unchanged, so that scene has to cope
    // with values outside the icon list.
    home().loadSelectedGame(42);
    waitForScene("GameMain");
    EXPECT_EQ(settings().getInt("FizzletSelectedGame"), 42);
}

TEST_F(MainTest, TheIntroPlaysOnlyOnTheFirstVisit) {
    bootToHome();
    auto* intro = home().animator->getComponent<Animator>();
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->enabled());
    stepFrames(1);
    EXPECT_LT(scaleOf(*engine().find("TitleHolder")), 0.5f);  // bouncing in from nothing
    stepTo(2.2);
    EXPECT_FLOAT_EQ(scaleOf(*engine().find("TitleHolder")), 1.0f);
    EXPECT_EQ(intro->currentState(), "Intro");

    tapObject("icon_pet");
    waitForScene("PetScene");
    tapObject("backMain");
    waitForScene("MainScene");
    // On a later visit the animator is switched off, so the title must already be at full size
    // without any animation bringing it there.
    EXPECT_FALSE(home().animator->getComponent<Animator>()->enabled());
    EXPECT_FLOAT_EQ(scaleOf(*engine().find("TitleHolder")), 1.0f);
    // Ready at once: a tap right away opens the activity.
    tapObject("icon_camera");
    waitForScene("CameraScene");
}

TEST_F(MainTest, IconsPulseRowByRowThenTheDock) {
    bootToLaterVisit();
    GameObject& dock = *panel().parent();
    // The panel's children are laid out three to a row, so row 1 begins at child 3 and ends at
    // child 5. The dock icons are siblings of the panel.
    auto row = [&](int r) { return scaleOf(*panel().child(3 * r)); };
    auto dockIcon = [&] { return scaleOf(*dock.child(1)); };
    // Pulse at 0.1 s; each row 0.1 s up, 0.1 s down; the dock from 0.7 s for 0.3 s.
    struct Sample {
        double at;
        bool rows[3];
        bool dockUp;
    };
    // Each sample falls inside a rise: 0.17 in that of row 0 (0.1 to 0.2), 0.37 in that of row 1
    // (0.3 to 0.4), 0.57 in that of row 2 (0.5 to 0.6) and 0.77 early in the dock's. The first and
    // last lie outside the pulse. The times must stay in ascending order for stepTo.
    for (Sample s :
         {Sample{0.05, {false, false, false}, false}, Sample{0.17, {true, false, false}, false},
          Sample{0.37, {false, true, false}, false}, Sample{0.57, {false, false, true}, false},
          Sample{0.77, {false, false, false}, true}, Sample{1.2, {false, false, false}, false}}) {
        stepTo(s.at);
        SCOPED_TRACE(s.at);
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(row(r) > 1.01f, s.rows[r]) << "row " << r;
            // The three icons of a row move together.
            EXPECT_FLOAT_EQ(scaleOf(*panel().child(3 * r + 2)), row(r));
        }
        EXPECT_EQ(dockIcon() > 1.01f, s.dockUp);
        EXPECT_FLOAT_EQ(scaleOf(*dock.child(2)), dockIcon());
    }
    // After the pulse each scale has to be back at 1, or icons would grow a little with each
    // visit.
    for (int i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(scaleOf(*panel().child(i)), 1.0f);
    EXPECT_FLOAT_EQ(dockIcon(), 1.0f);
    EXPECT_FALSE(home().hasRoutines());
}

TEST_F(MainTest, ATapBeforeThePulseCancelsItAndTheShake) {
    bootToLaterVisit();
    EXPECT_TRUE(home().isInvoking("startAnimateIcons"));
    EXPECT_TRUE(home().isInvoking("toolsBtnAnimation"));
    // Called directly, without stepping a frame, so the checks that follow see the cancelling
    // itself and not the effect of the scene being unloaded.
    home().loadSelectedGame(6);
    EXPECT_FALSE(home().isInvoking("startAnimateIcons"));
    EXPECT_FALSE(home().isInvoking("toolsBtnAnimation"));
    EXPECT_FALSE(home().hasRoutines());
    waitForScene("PetScene");
}

TEST_F(MainTest, ToolButtonsShakeOnceAtThreeSecondsOnTheFirstVisit) {
    bootToHome();
    GameObject& tools = *home().toolsParent;
    ASSERT_EQ(tools.childCount(), 2);
    EXPECT_EQ(tools.child(0)->name(), "openSettingPanel");
    EXPECT_EQ(tools.child(1)->name(), "GoMoreApps");
    stepTo(2.9);
    EXPECT_FLOAT_EQ(tools.child(0)->localEulerAngles().z, 0.0f);
    stepTo(3.15);
    // The angle is signed here: a clockwise kick reads below zero, not as something near 360.
    for (int k = 0; k < 2; ++k)
        EXPECT_LT(tools.child(k)->localEulerAngles().z, -5.0f) << k;  // kicked clockwise
    // By now the shake has run out, and the buttons must be upright again, apart from a rounding
    // error.
    stepTo(4.2);
    for (int k = 0; k < 2; ++k)
        EXPECT_NEAR(tools.child(k)->localEulerAngles().z, 0.0f, 1e-3f) << k;
}

TEST_F(MainTest, TheTitleIsTheCurrentLanguagesPicture) {
    for (int language : {2, 3}) {
        // Stored before the boot, since the title picture is requested while the home screen
        // starts.
        settings().setInt("Language", language);
        if (CentralControl::Instance(engine())) {  // a fresh launch
            engine().destroy(central().gameObject());
            stepFrames(1);
        }
        bootToHome();
        settleAssets();
        Image* title = home().fizzletTitle.get();
        ASSERT_TRUE(title && title->sprite);
        std::string code = language == 2 ? "/de/" : "/es/";
        EXPECT_NE(title->sprite->file().string().find(code), std::string::npos);
        // The title object takes the size of the loaded picture, so that a picture of another size
        // is not stretched.
        EXPECT_EQ(title->gameObject().sizeDelta(), title->sprite->size());
    }
}

// The title picture carries the words "My little phone": a language chosen while the home
// screen shows (the settings panel over it, the tour's languages) changes it at once, as it
// changes the labels.
TEST_F(MainTest, TheTitleFollowsALanguageChosenWhileTheHomeScreenShows) {
    bootToHome();
    settleAssets();
    // English comes last, after the others have replaced it, so it cannot pass merely by being the
    // picture shown at the start.
    for (auto [index, code] :
         {std::pair{1, "/fr/"}, std::pair{2, "/de/"}, std::pair{3, "/es/"}, std::pair{0, "/en/"}}) {
        SCOPED_TRACE(code);
        LanguageService::of(engine()).choose(index);
        // The new picture is loaded asynchronously; before this the title may still hold the
        // previous one.
        settleAssets();
        Image* title = home().fizzletTitle.get();
        ASSERT_TRUE(title && title->sprite);
        EXPECT_NE(title->sprite->file().string().find(code), std::string::npos);
    }
}

TEST_F(MainTest, TheHomeScreenFitsOnPhonesAndTablets) {
    // Covers the shapes 16:9 (1920x1080), 4:3 (1440x1080 and the larger 2732x2048) and a long
    // phone at about 2.17 to 1 (2340x1080).
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1440, 1080}, std::pair{2340, 1080},
                        std::pair{2732, 2048}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine().setScreenSize(w, h);
        // Counts as a later visit, so the intro does not shrink the title while the boxes are
        // measured.
        MainControl::isReadyToMainScene(engine()) = true;
        engine().loadSceneNow("MainScene");
        stepFrames(2);
        Vec2 canvas = engine().canvasSize();
        auto box = [](const GameObject& o) {
            auto c = o.worldCorners();
            return Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
        };
        // Half a unit of slack on each side absorbs rounding in the layout.
        auto inside = [](Rect inner, Rect outer) {
            return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
                   inner.x + inner.width <= outer.x + outer.width + 0.5f &&
                   inner.y + inner.height <= outer.y + outer.height + 0.5f;
        };
        // The comparisons are strict, so two boxes that merely share an edge do not count as
        // overlapping.
        auto overlap = [](Rect a, Rect b) {
            return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                   b.y < a.y + a.height;
        };
        Rect screen = box(*engine().find("Screen"));
        EXPECT_TRUE(inside(screen, {0, 0, canvas.x, canvas.y}));
        // Every button with its label, inside the phone's screen and apart from the others.
        std::vector<Rect> parts;
        for (Button* b : engine().activeScene()->roots()[0]->getComponentsInChildren<Button>())
            parts.push_back(box(b->gameObject()));
        // Takes only texts placed directly under a button. Buttons go in first and labels follow
        // in the same tree order, which puts the label of button i at i + 13: button 4 pairs with
        // entry 17.
        for (Text* t : engine().activeScene()->roots()[0]->getComponentsInChildren<Text>())
            if (t->gameObject().parent()->getComponent<Button>())
                parts.push_back(box(t->gameObject()));
        parts.push_back(box(*engine().find("TitleHolder")->child(0)));
        parts.push_back(box(*engine().find("StatusBar")));
        // Stops here if the counts change, because the pairing below rests on exactly 13 buttons
        // followed by 13 labels.
        ASSERT_EQ(parts.size(), 13u + 13u + 2u);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(inside(parts[i], screen)) << i;
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                if (j == i + 13) continue;  // a button and its own label touch
                EXPECT_FALSE(overlap(parts[i], parts[j])) << i << " and " << j;
            }
        }
    }
}

TEST_F(MainTest, LabelsShowTheCurrentLanguage) {
    // Index 2 is German; it is set before the boot so that the labels are built in that language.
    settings().setInt("Language", 2);
    bootToHome();
    EXPECT_EQ(engine().find("ActivityMusic")->getComponent<Text>()->text, "Musik");
    EXPECT_EQ(engine().find("SettingsButton")->getComponent<Text>()->text, "Einstellungen");
    EXPECT_NE(engine().find("StatusBar"), nullptr);
    EXPECT_NE(engine().find("StatusBar")->getComponent<TopPanelControl>(), nullptr);
}

}  // namespace
}  // namespace bw
