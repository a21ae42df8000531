#include "engine/core/time.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

// A stall counts as at most the longest frame, but a sleep the loop chose (an idle window
// waiting a second for its next due time) counts whole, once: otherwise the game clock falls
// behind the wall clock while the app sits idle, and a call due in 20 s comes after 40.
TEST(Clock, AStallIsCutShortButAPlannedSleepCountsWhole) {
    Clock clock;
    clock.beginFrame(100.0);
    clock.beginFrame(101.0);  // a stall
    EXPECT_DOUBLE_EQ(clock.deltaTime(), Clock::kLongestFrame);

    clock.planGap(1.0);
    clock.beginFrame(102.0);
    EXPECT_NEAR(clock.deltaTime(), 1.0, 1e-6);
    EXPECT_NEAR(clock.time(), Clock::kLongestFrame + 1.0, 1e-9);

    clock.beginFrame(103.0);  // the plan was for one gap only
    EXPECT_DOUBLE_EQ(clock.deltaTime(), Clock::kLongestFrame);

    clock.planGap(0.5);
    clock.beginFrame(105.0);  // overslept well past the plan: still a stall beyond it
    EXPECT_NEAR(clock.deltaTime(), 0.5 + Clock::kLongestFrame, 1e-6);
}

}  // namespace
}  // namespace bw
