#pragma once

#include <algorithm>
#include <optional>

#include "engine/core/time.h"

namespace bw {

// Paces a chain of timed steps, or a per-frame loop, by the time that really passed since its
// previous step. A step asked for "after the last frame's duration" or "after 1/60 s" runs at
// the first frame when it is due, which in a window is often one frame later than asked: a
// step that moved by the delay it asked for would lose that frame, and the motion would crawl.
// The chain keeps its own delays; only the distance of each step reads the clock.
class StepPace {
  public:
    StepPace() = default;
    // A copy of a component starts its chains afresh, as FreshOnCopy members do.
    StepPace(const StepPace&) {}
    StepPace& operator=(const StepPace&) { return *this; }

    // What a per-frame chain asks to wait for its next step, and moves on its first: the last
    // frame's duration, but no more than a frame at 60 a second. A long frame (a window waking
    // from its idle sleep) would otherwise stretch every later step of the chain to its length
    // and make the first one leap; on the fixed clock it is the step itself.
    static float frameDelay(const Clock& clock) {
        return std::min(clock.deltaTime(), static_cast<float>(Clock::kFixedStep));
    }

    // Forgets the previous step: the next one is a chain's first.
    void restart() { last_.reset(); }
    bool started() const { return last_.has_value(); }

    // Seconds on the clock since the previous step, and marks this one. A chain's first step
    // has no previous one and gets firstStep. A chain stopped from outside and started again
    // without a restart moves no further than one stalled frame would.
    float step(const Clock& clock, float firstStep = 0.0f) {
        const double now = clock.time();
        const float passed =
            last_ ? static_cast<float>(std::min(now - *last_, Clock::kLongestFrame)) : firstStep;
        last_ = now;
        return passed;
    }

    // The same, counted in steps of nominalSeconds: exactly 1 when a step took that long, as
    // every step does on the fixed clock; a chain's first step counts as one.
    float steps(const Clock& clock, float nominalSeconds) {
        return step(clock, nominalSeconds) / nominalSeconds;
    }

  private:
    std::optional<double> last_;
};

}  // namespace bw
