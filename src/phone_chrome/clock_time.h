#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/picture.h"
#include "engine/core/ref.h"
#include "engine/core/window.h"
#include "engine/ui/graphic.h"

namespace bw {

class Engine;

// A phone clock of four digit pictures, "HHmm" in local time. It wakes only as the minute
// turns, so an idle home screen sleeps, and at once when the app comes back from the
// background, where its timer waited.
class Time : public ComponentOf<Time>, public ForegroundListener {
  public:
    static constexpr int kDigitPlaces = 4;
    static constexpr int kDigitCount = 10;

    Time();

    // Digit places left to right: hour tens, hour units, minute tens, minute units.
    std::vector<Ref<Image>> timeImage;
    // Entry d shows the digit d.
    std::vector<Sprite> sprites;

    void start() override;
    // The objects and components this one refers to, for its copies.
    template <class F>
    void forEachReference(F&& f) {
        for (auto& place : timeImage)
            f(place);
    }
    void DisplayTime();
    void onForeground() override { DisplayTime(); }

  private:
    void registerOps();
    FreshOnCopy<bool> warned_ = false;
};

// The clock "HH:mm" under parent: an object named "Time" with the four digit places and a
// colon between them, centred in parent until the caller places it.
GameObject& buildClock(GameObject& parent, Engine& engine);

}  // namespace bw
