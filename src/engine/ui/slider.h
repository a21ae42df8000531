#pragma once

#include <functional>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/focus.h"

namespace bw {

// A horizontal slider from 0 to 1: the handle follows the finger along the object's rectangle,
// and a press anywhere on the track jumps there. Its listeners hear every change, as it moves.
// A press of the keyboard or a switch moves it one step up, and from the top back to 0, so a
// level can be set without a pointer.
class Slider : public Selectable<Slider>,
               public InitializePotentialDragHandler,
               public BeginDragHandler,
               public DragHandler,
               public FocusPressHandler {
  public:
    // Quarters: five levels, the same as a five-step choice laid on the track.
    static constexpr float kFocusStep = 0.25f;

    // Moved along the track; its anchored position is measured from the track's centre.
    Ref<GameObject> handle;
    // The run of the handle's centre is the rectangle less this on either side, so that a big
    // handle at either end still lies within the rectangle and takes the finger there.
    float endInset = 0.0f;

    float value() const { return value_; }
    // Clamped to 0..1; tells the listeners when it changes.
    void setValue(float value);
    void setValueWithoutNotify(float value);
    void addValueChangedListener(std::function<void(float)> listener);
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void onPointerDown(const PointerEvent& event) override;
    void onInitializePotentialDrag(const PointerEvent& event) override;
    void onBeginDrag(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onFocusPress() override;
    // The objects and components this one refers to, for its copies.
    template <class F>
    void forEachReference(F&& f) {
        PressLook::forEachReference(f);
        f(handle);
    }

  private:
    void follow(const PointerEvent& event);
    void placeHandle();
    Rect run() const;

    float value_ = 1.0f;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace bw
