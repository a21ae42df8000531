#include "engine/core/step_pace.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

// On the fixed step every step is exactly one nominal step, however long the run has gone on,
// so chains paced by the clock repeat the fixed-step runs bit for bit.
TEST(StepPace, OnTheFixedStepEveryStepCountsExactlyOne) {
    Clock clock;
    clock.setFixedStep(Clock::kFixedStep);
    StepPace pace;
    const float nominal = 0.016666668f;
    EXPECT_EQ(pace.steps(clock, nominal), 1.0f);  // the first step
    for (int frame = 1; frame <= 200000; ++frame) {
        clock.beginFrame(0.0);
        const float steps = pace.steps(clock, nominal);
        if (steps != 1.0f) FAIL() << "frame " << frame << " counted " << steps;
    }
    clock.beginFrame(0.0);
    EXPECT_EQ(pace.step(clock), clock.deltaTime());
}

// In real time a step reads the time since the previous one: a step skipped by an early frame
// is made up by the next, and a restart makes the next step a first one again.
TEST(StepPace, InRealTimeAStepGoesAsFarAsTheTimeSinceThePreviousOne) {
    Clock clock;
    StepPace pace;
    clock.beginFrame(10.0);
    EXPECT_FALSE(pace.started());
    EXPECT_EQ(pace.step(clock, 0.02f), 0.02f);
    EXPECT_TRUE(pace.started());
    double real = 10.0;
    for (double gap : {0.0141, 0.0193, 0.0334, 0.0118}) {
        real += gap;
        clock.beginFrame(real);
    }
    EXPECT_NEAR(pace.step(clock), 0.0786f, 1e-5f);  // four frames without a step
    clock.beginFrame(real + 0.0167);
    EXPECT_NEAR(pace.steps(clock, 1.0f / 60.0f), 0.0167 * 60.0, 1e-3);
    EXPECT_EQ(pace.step(clock), 0.0f);  // twice in one frame: no time passed

    pace.restart();
    EXPECT_EQ(pace.step(clock), 0.0f);
}

// A per-frame chain waits one frame however long the last one was: after a window's idle
// sleep its steps stay a frame apart instead of taking the sleep's length each.
TEST(StepPace, AFrameDelayIsTheLastFrameButNeverLongerThanANominalOne) {
    Clock fixed;
    fixed.setFixedStep(Clock::kFixedStep);
    fixed.beginFrame(0.0);
    EXPECT_EQ(StepPace::frameDelay(fixed), static_cast<float>(Clock::kFixedStep));
    Clock clock;
    clock.beginFrame(5.0);
    clock.beginFrame(5.01);
    EXPECT_NEAR(StepPace::frameDelay(clock), 0.01f, 1e-5f);
    clock.planGap(0.8);
    clock.beginFrame(5.81);
    EXPECT_NEAR(clock.deltaTime(), 0.8f, 1e-5f);
    EXPECT_EQ(StepPace::frameDelay(clock), static_cast<float>(Clock::kFixedStep));
}

// A chain stopped from outside and started without a restart does not leap by all the time
// it stood still: no further than one stalled frame.
TEST(StepPace, AChainLeftStandingMovesNoMoreThanOneStalledFrame) {
    Clock clock;
    StepPace pace;
    clock.beginFrame(0.0);
    pace.step(clock);
    for (int i = 1; i <= 100; ++i)
        clock.beginFrame(i * 0.1);
    EXPECT_FLOAT_EQ(pace.step(clock), static_cast<float>(Clock::kLongestFrame));
}

}  // namespace
}  // namespace bw
