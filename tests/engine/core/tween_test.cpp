/*
 * Drives scale and rotation tweens, the default ease and an animator through stepped frames of a
 * test engine. Each fixture test builds a small scene, starts a motion, steps frames and reads the
 * object's transform back. Because time moves only when a test steps it, a duration translates
 * into a known number of frames.
 */
#include <gtest/gtest.h>

#include "engine/core/tween.h"
#include "engine/ui/animator.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

using TweenTest = testing::EngineTest;

TEST_F(TweenTest, ScaleToReachesTargetExactlyAndDiesWithItsLink) {
    GameObject* icon = nullptr;
    GameObject* owner = nullptr;
    openScene("S", [&](Scene& s) {
        owner = &s.createObject("Owner");
        icon = &s.createObject("Icon");
    });
    // At 60 frames a second 0.1 s is six frames: three land midway, and seven in total are past
    // the end.
    engine().tweens().scaleTo(*icon, {1.2f, 1.2f, 1}, 0.1f, owner);
    stepFrames(3);
    EXPECT_GT(icon->localScale().x, 1.0f);
    EXPECT_LT(icon->localScale().x, 1.2f);
    stepFrames(4);
    EXPECT_EQ(icon->localScale(), Vec3(1.2f, 1.2f, 1));
    EXPECT_EQ(engine().tweens().activeCount(), 0u);

    // The icon outlives its owner, so only the link can stop this one-second tween.
    engine().tweens().scaleTo(*icon, {1, 1, 1}, 1.0f, owner);
    engine().destroy(*owner);
    stepFrames(2);
    Vec3 frozen = icon->localScale();
    stepFrames(10);
    EXPECT_EQ(icon->localScale(), frozen);
}

TEST_F(TweenTest, PunchRotationSwingsAndReturnsToRest) {
    GameObject* tool = nullptr;
    openScene("S", [&](Scene& s) { tool = &s.createObject("Tool"); });
    engine().tweens().punchRotation(*tool, {0, 0, -35}, 1.0f, 1, 0.1f);
    // Tracks the extreme of the swing; 70 frames outlast the 60 the punch takes, so the rest pose
    // is also reached.
    float lowest = 0;
    for (int i = 0; i < 70; ++i) {
        stepFrames(1);
        lowest = std::min(lowest, tool->localEulerAngles().z);
    }
    EXPECT_NEAR(lowest, -35.0f, 1.0f);
    EXPECT_EQ(tool->localEulerAngles(), Vec3(0, 0, 0));
}

TEST(EaseTest, DefaultEaseIsOutQuad) {
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    // 1 - (1 - 0.5)^2 = 0.75.
    EXPECT_FLOAT_EQ(applyEase(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(applyEase(Ease::OutQuad, 1.0f), 1.0f);
}

TEST_F(TweenTest, AnimatorFollowsFlagsAndCanBeSwitchedOff) {
    Animator* anim = nullptr;
    openScene("S", [&](Scene& s) {
        auto& panel = s.createObject("Panel");
        anim = &panel.addComponent<Animator>();
        anim->addState("Idle", {1.0f, true, {}});
        anim->addState(
            "Correct",
            {0.5f,
             false,
             {{"", AnimProperty::Scale, {{0.0f, Vec3{1, 1, 1}}, {0.5f, Vec3{2, 2, 1}}}}}});
        // The empty source name lets this transition fire from whichever state is playing.
        anim->addTransition(
            {"", "Correct", [](const Animator& a) { return a.getBool("isCorrect"); }});
        anim->addTransition(
            {"Correct", "Idle", [](const Animator& a) { return a.getBool("isIdle"); }});
    });
    stepFrames(1);
    EXPECT_EQ(anim->currentState(), "Idle");
    anim->setBool("isCorrect", true);
    stepFrames(1);
    EXPECT_EQ(anim->currentState(), "Correct");
    stepSeconds(1.0);
    EXPECT_EQ(anim->gameObject().localScale(), Vec3(2, 2, 1));
    anim->setEnabled(false);
    // These flags would lead from Correct to Idle if the animator were still running.
    anim->setBool("isCorrect", false);
    anim->setBool("isIdle", true);
    stepFrames(5);
    EXPECT_EQ(anim->currentState(), "Correct");
}

}  // namespace
}  // namespace bw
