/*
 * Checks that buttons in the shell's scenes make their click through one shared audio source. That
 * source outlives scene changes, so a click started by a tap that opens another scene is not cut
 * off. The last test covers a scene without the controller, where a button must stay silent and
 * log nothing.
 */
#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/ui/button.h"
#include "shell/click_sound.h"
#include "shell/scenes.h"
#include "shell/shell_fixture.h"
#include "shell/ui_builders.h"

namespace bw {
namespace {

using ClickTest = testing::ShellTest;

TEST_F(ClickTest, EveryButtonOfEveryShellSceneClicksThroughTheSharedSource) {
    MainControl::isReadyToMainScene(engine()) = true;
    bootToHome();
    std::vector<std::string> names;
    for (const auto& a : testing::standInActivities())
        names.emplace_back(a.scene);
    names.emplace_back(scenes::kMain);  // opened anew from the last activity
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        engine().loadScene(name);
        waitForScene(name);
        auto buttons = engine().activeScene()->roots()[0]->getComponentsInChildren<Button>(true);
        ASSERT_FALSE(buttons.empty());
        for (Button* b : buttons) {
            auto* click = b->gameObject().getComponent<ClickSound>();
            ASSERT_NE(click, nullptr) << b->gameObject().name();
            EXPECT_NE(click->sound, nullptr) << b->gameObject().name();
            // Compares addresses: each button has to use the very same source, not one of its own
            // that looks alike.
            EXPECT_EQ(click->sharedSource(), &clickSource()) << b->gameObject().name();
        }
    }
}

TEST_F(ClickTest, TwoQuickTapsOverlapAndAClickOutlivesTheSceneChange) {
    MainControl::isReadyToMainScene(engine()) = true;
    bootToHome();
    // The settings button: nothing behind it in the shell, so the screen stays.
    tapObject("openSettingPanel");
    tapObject("openSettingPanel");
    EXPECT_EQ(clickSource().oneShotCount(), 2);

    // Waits until both earlier clicks have played out, so the count below can only come from the
    // tap on the icon.
    stepSeconds(1.0);
    tapObject("icon_pet");
    waitForScene("PetScene");
    EXPECT_EQ(clickSource().oneShotCount(), 1);
}

TEST_F(ClickTest, WithoutTheCentralObjectAButtonMakesNoClickAndNoFuss) {
    Button* button = nullptr;
    openScene("Lonely", [&](Scene& s) {
        GameObject& canvas = ui::makeCanvas(s);
        GameObject& b = ui::makeImageButton(canvas, "Tap", "pictures/shell/icon_pet.svg", nullptr);
        button = b.getComponent<Button>();
    });
    // Cleared before the first frame, so that a complaint made while the button starts is caught
    // too.
    logs().clear();
    stepFrames(1);
    // With no source to play through, the click handler is not attached at all.
    EXPECT_EQ(button->listenerCount(), 0);
    tapObject("Tap");
    EXPECT_TRUE(logs().lines().empty());
}

}  // namespace
}  // namespace bw
