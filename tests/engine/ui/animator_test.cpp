/*
 * Plays keyframed clips on a small panel and checks the pose, the state and the log after known
 * amounts of time. The fixture builds the panel and lets each test add its states before the
 * animator is switched on. From there play() or a flag read by a transition changes the state, and
 * stepped frames advance the clip. Most poses are scales, so a single number tells which state is
 * showing and how far it has got.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/animator.h"
#include "engine/ui/graphic.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

// An empty path targets the animator's own object, any other path a child by name.
AnimTrack scaleTrack(std::vector<Keyframe> keys, std::string path = "") {
    return {std::move(path), AnimProperty::Scale, std::move(keys)};
}

// Scale from 1 to 3 over one second.
AnimClip grow(bool loop, float length = 1.0f) {
    // The scale at time t is 1 + 2t up to t = 1, the figure behind most expectations here. The
    // length is separate from the keys: a longer clip holds the last key and a shorter one ends
    // before reaching it.
    return {length, loop, {scaleTrack({{0.0f, Vec3{1, 1, 1}}, {1.0f, Vec3{3, 3, 1}}})}};
}

// Holds one scale: tells the states apart by what they show.
AnimClip pose(float scale) {
    // With one key there is nothing to move towards, so the state counts as still even though it
    // loops.
    return {1.0f, true, {scaleTrack({{0.0f, Vec3{scale, scale, 1}}})}};
}

class AnimatorTest : public testing::EngineTest {
  protected:
    // An object with an animator, in a fresh scene; the states are added by the test.
    Animator& animated(const std::function<void(Animator&)>& states = {}) {
        openScene("S", [&](Scene& s) {
            object = &s.createObject("Panel");
            object->makeRect();
            object->addChild("Star").addComponent<Image>();
            animator = &object->addComponent<Animator>();
            // The states are added while the scene is still being built, before the animator is
            // switched on, so the first one can play as the default.
            if (states) states(*animator);
        });
        return *animator;
    }
    float scale() const { return object->localScale().x; }

    GameObject* object = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, AnIdleWindowPollsOnlyWhileAStateMoves) {
    Animator& a = animated([](Animator& a) {
        a.addState("Rest", pose(5));
        a.addState("Grow", grow(false));
        a.addState("Spin", grow(true));
    });
    stepFrames(1);
    EXPECT_FALSE(engine().needsPolling());  // a still pose, looping or not
    a.play("Grow");
    // No frame runs between play() and this check: the need for polling follows the state at once.
    EXPECT_TRUE(engine().needsPolling());
    // 1.1 s is just past the clip's length of 1 s.
    stepSeconds(1.1);
    EXPECT_FALSE(engine().needsPolling());  // it holds its last pose
    a.play("Spin");
    EXPECT_TRUE(engine().needsPolling());
    // The looping clip would never end by itself, so switching off is what stops the polling.
    a.setEnabled(false);
    EXPECT_FALSE(engine().needsPolling());
}

TEST_F(AnimatorTest, PlayingAStateShowsItsFirstKeysAtOnceThenBlendsBetweenKeys) {
    Sprite face = Picture::fromPixels("face", PixelBuffer(1, 1));
    Sprite wink = Picture::fromPixels("wink", PixelBuffer(1, 1));
    Animator& a = animated([&](Animator& a) {
        AnimClip clip = grow(false);
        clip.tracks.push_back({"Star", AnimProperty::Color, {{0.0f, kClear}, {1.0f, kWhite}}});
        clip.tracks.push_back({"Star", AnimProperty::Picture, {{0.0f, face}, {0.75f, wink}}});
        a.addState("Rest", pose(5));
        a.addState("Grow", std::move(clip));
    });
    EXPECT_FLOAT_EQ(scale(), 5.0f);  // the first state added plays when switched on
    // Shows the first keys during the call itself, so the old pose is not seen for another frame.
    a.play("Grow");
    EXPECT_FLOAT_EQ(scale(), 1.0f);  // before any frame
    stepSeconds(0.5);
    EXPECT_NEAR(scale(), 2.0f, 1e-3);
    auto* star = object->find("Star")->getComponent<Image>();
    // Alpha goes from 0 to 1 over the second, so it is 0.5 halfway.
    EXPECT_NEAR(star->color.a, 0.5f, 1e-3);
    EXPECT_EQ(star->sprite, face);  // pictures step, they do not blend
    // The total of 0.8 s is past the key at 0.75, where the picture changes.
    stepSeconds(0.3);
    EXPECT_EQ(star->sprite, wink);
}

TEST_F(AnimatorTest, ALoopingClipWrapsAndOneThatDoesNotHoldsItsLastKey) {
    Animator& a = animated([](Animator& a) {
        a.addState("Loop", grow(true));
        a.addState("Once", grow(false, 1.5f));  // longer than its keys: holds the last one
    });
    stepSeconds(0.25);
    // Kept as measured, so the check one full length later compares the wrap itself and does not
    // depend on the exact pose.
    const float atQuarter = scale();
    stepSeconds(1.0);
    EXPECT_NEAR(scale(), atQuarter, 1e-3);  // length + t shows what t showed
    EXPECT_LT(a.stateTime(), 1.0f);
    EXPECT_FALSE(a.stateFinished());

    std::vector<std::string> ended;
    a.onStateFinished([&](const std::string& state) { ended.push_back(state); });
    a.play("Once");
    // 1.2 s lies between the last key at 1 s and the end of the clip at 1.5 s: the pose is final
    // but the state is not finished.
    stepSeconds(1.2);
    EXPECT_FLOAT_EQ(scale(), 3.0f);
    EXPECT_FALSE(a.stateFinished());
    EXPECT_TRUE(ended.empty());
    stepSeconds(2.0);
    EXPECT_FLOAT_EQ(scale(), 3.0f);
    EXPECT_TRUE(a.stateFinished());
    EXPECT_EQ(ended, std::vector<std::string>{"Once"});  // once, not every frame after
    // Playing the state that is already current starts it over, so it can finish and be reported
    // once more.
    a.play("Once");
    stepSeconds(2.0);
    EXPECT_EQ(ended.size(), 2u);  // and again for the next play
}

TEST_F(AnimatorTest, ATransitionFromAStateFiresOnlyFromThatState) {
    Animator& a = animated([](Animator& a) {
        a.addState("A", pose(1));
        a.addState("B", pose(2));
        a.addState("C", pose(3));
        a.addTransition({"B", "C", [](const Animator& an) { return an.getBool("go"); }});
    });
    a.setBool("go", true);
    // The flag is on all this time, but the transition belongs to B and the animator is in A.
    stepFrames(3);
    EXPECT_EQ(a.currentState(), "A");
    a.play("B");
    stepFrames(1);
    // The flag is still on, so B is left in the first frame after it is played.
    EXPECT_EQ(a.currentState(), "C");
    EXPECT_FLOAT_EQ(scale(), 3.0f);
}

TEST_F(AnimatorTest, AnAnyStateTransitionFiresFromEveryOtherStateButNotIntoItselfAgain) {
    Animator& a = animated([](Animator& a) {
        a.addState("Idle", pose(1));
        a.addState("Other", pose(2));
        a.addState("Correct", grow(false));
        a.addTransition(
            {"", "Correct", [](const Animator& an) { return an.getBool("isCorrect"); }});
    });
    a.setBool("isCorrect", true);
    stepFrames(1);
    EXPECT_EQ(a.currentState(), "Correct");
    stepSeconds(0.5);
    // 1 + 2 x 0.5 = 2. A restart in every frame would keep it close to 1.
    EXPECT_NEAR(scale(), 2.0f, 1e-3);  // not restarted each frame while the flag holds
    a.play("Other");
    stepFrames(1);
    EXPECT_EQ(a.currentState(), "Correct");
    // The frame that changes the state shows the new clip's first key; its time starts to run in
    // the next one.
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_F(AnimatorTest, TheGamePanelsFlagsDriveItBetweenIdleAndItsCelebrations) {
    Animator& a = animated([](Animator& a) {
        a.addState("Idle", pose(1));
        a.addState("Correct", pose(2));
        a.addState("Balloon", pose(3));
        // Captures the pointer and not a copy of the name, which works because the callers pass
        // string literals that last for the whole program.
        auto flag = [](const char* name) {
            return [name](const Animator& an) { return an.getBool(name); };
        };
        a.addTransition({"", "Correct", flag("isCorrect")});
        a.addTransition({"", "Balloon", flag("isBalloon")});
        a.addTransition({"Correct", "Idle", flag("isIdle")});
        a.addTransition({"Balloon", "Idle", flag("isIdle")});
    });
    struct Step {
        bool isIdle, isCorrect, isBalloon;
        const char* state;
    };
    // Each celebration is left through Idle. Exactly one flag is on in each step, so no two
    // transitions compete.
    for (Step step : {Step{true, false, false, "Idle"}, Step{false, true, false, "Correct"},
                      Step{true, false, false, "Idle"}, Step{false, false, true, "Balloon"},
                      Step{true, false, false, "Idle"}}) {
        a.setBool("isIdle", step.isIdle);
        a.setBool("isCorrect", step.isCorrect);
        a.setBool("isBalloon", step.isBalloon);
        // The first frame makes the change, and the second shows that the new state stays.
        stepFrames(2);
        EXPECT_EQ(a.currentState(), step.state);
    }
    // A flag that was never set reads as false, so conditions can be added before anything sets
    // their flags.
    EXPECT_FALSE(a.getBool("neverSet"));
}

TEST_F(AnimatorTest, TheDefaultStatePlaysWhenSwitchedOnAndSwitchingOffLeavesThingsAsTheyAre) {
    openScene("S", [&](Scene& s) {
        object = &s.createObject("Panel");
        animator = &object->addComponent<Animator>();
        animator->addState("Rest", pose(5));
        animator->addState("Grow", grow(false));
        animator->setDefaultState("Grow");
        // Switched off before the scene is up, so not even the default state starts.
        animator->setEnabled(false);
    });
    Animator& a = *animator;
    EXPECT_EQ(a.currentState(), "");
    EXPECT_FLOAT_EQ(scale(), 1.0f);  // untouched: nothing plays while off
    // The default named explicitly wins over Rest, which was added first.
    a.setEnabled(true);
    EXPECT_EQ(a.currentState(), "Grow");
    stepSeconds(0.5);
    a.setEnabled(false);
    const float frozen = scale();
    object->setLocalScale({7, 7, 1});  // someone else moves it; the animator leaves it be
    stepSeconds(1.0);
    EXPECT_FLOAT_EQ(scale(), 7.0f);
    a.setEnabled(true);  // resumes where it was, not from its default again
    EXPECT_EQ(a.currentState(), "Grow");
    // The first frame writes the pose again, replacing the 7 set from outside.
    stepFrames(1);
    // The clip grows by 2 per second, so one frame adds 2 / 60, about 0.033, to the pose it was
    // frozen at.
    EXPECT_NEAR(scale(), frozen + 2.0f / 60.0f, 1e-3);
}

TEST_F(AnimatorTest, BadContentIsSkippedWithOneWarningEachAndNeverThrows) {
    Animator& a = animated([](Animator& a) {
        AnimClip clip = grow(true);
        // Each track from here on is faulty or empty, while the first one, from grow, stays valid.
        // They share one clip to show that a bad track is dropped by itself and does not take its
        // clip along.
        clip.tracks.push_back(scaleTrack({{0.0f, Vec3{1, 1, 1}}, {1.0f, kWhite}}, "Star"));
        clip.tracks.push_back({"Star", AnimProperty::Rotation, {{0.0f, true}}});
        clip.tracks.push_back({"Star", AnimProperty::Active, {}});
        clip.tracks.push_back({"Nowhere", AnimProperty::Scale, {{0.0f, Vec3{2, 2, 1}}}});
        clip.tracks.push_back({"", AnimProperty::Color, {{0.0f, kClear}}});  // Panel: no image
        clip.tracks.push_back(scaleTrack({{NAN, Vec3{2, 2, 1}}}, "Star"));
        a.addState("Mixed", std::move(clip));
        a.addState("Still", {0.0f, false, {scaleTrack({{0.5f, Vec3{4, 4, 1}}})}});
        // The condition is true in every frame, so a warning that was not limited to one would
        // repeat with each step.
        a.addTransition({"", "Missing", [](const Animator&) { return true; }});
        // Idle is not a state either, but the missing condition is what gets reported.
        a.addTransition({"Mixed", "Idle", nullptr});
    });
    stepSeconds(0.5);
    EXPECT_NEAR(scale(), 2.0f, 1e-3);  // the sound track of the state still plays
    EXPECT_EQ(object->find("Star")->localScale(), Vec3(1, 1, 1));
    a.play("Nope");
    // The second identical request must not add a second warning.
    a.play("Nope");
    stepFrames(5);
    // The adjacent literals of the Rotation entry join into one string, so the list holds eight
    // lines, matching the total checked below it.
    for (const char* line :
         {"track Scale of 'Star' mixes value types",
          "track Rotation of 'Star' holds bool keys, but "
          "Rotation takes Vec3",
          "track Scale of 'Nowhere' finds no object", "track Color of itself finds no image",
          "track Scale of 'Star' has a key at no valid time", "has no state Nope",
          "a transition leads to Missing, which is no state",
          "the transition to Idle has no condition"})
        EXPECT_EQ(logs().count(line), 1) << line;
    EXPECT_EQ(logs().count("[warning] Animator on Panel"), 8);  // the empty track is no warning

    // A clip of no length is a still pose at its first key, and ends at once.
    bool ended = false;
    a.onStateFinished([&](const std::string&) { ended = true; });
    // The only key is at 0.5 s, beyond the clip's length of 0, and its pose is still shown.
    a.play("Still");
    stepFrames(2);
    EXPECT_FLOAT_EQ(scale(), 4.0f);
    EXPECT_TRUE(ended);
}

TEST_F(AnimatorTest, ACopyPlaysOnItsOwnAndDoesNotTellTheOriginalsListener) {
    int told = 0;
    GameObject* container = nullptr;
    Animator& a = animated([](Animator& a) { a.addState("Once", grow(false, 0.1f)); });
    // Added before cloning, so the count tells whether the copy took the listener along: both
    // animators finish, and a shared listener would count 2.
    a.onStateFinished([&](const std::string&) { ++told; });
    container = &engine().activeScene()->createObject("Container");
    GameObject& copy = object->clone(*container);
    auto* copied = copy.getComponent<Animator>();
    ASSERT_NE(copied, nullptr);
    // The states do come along with the copy, unlike the listener.
    EXPECT_TRUE(copied->hasState("Once"));
    EXPECT_FALSE(copied->hasState("Nope"));
    stepSeconds(0.5);
    EXPECT_EQ(told, 1);
    // At the clip's end of 0.1 s the scale is 1 + 2 x 0.1 = 1.2, and it holds there instead of
    // going on to 3.
    EXPECT_NEAR(copy.localScale().x, 1.2f, 1e-4);  // the clip ends before its last key
    EXPECT_NEAR(scale(), 1.2f, 1e-4);
}

}  // namespace
}  // namespace bw
