/*
 * Turns presses, drags and keyboard steps into one value clamped to 0..1 and keeps the handle
 * where that value puts it. Pointer events go through follow(), which maps the finger onto the
 * track given by run() and calls setValue(). That stores the value and moves the handle before the
 * listeners hear of it.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace bw {

void Slider::setValue(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == value_) return;
    setValueWithoutNotify(value);
    auto listeners = listeners_;  // a listener may change the list
    for (auto& l : listeners)
        l(value_);
}

void Slider::setValueWithoutNotify(float value) {
    value_ = std::clamp(value, 0.0f, 1.0f);
    placeHandle();
}

void Slider::addValueChangedListener(std::function<void(float)> listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void Slider::onPointerDown(const PointerEvent& event) {
    Selectable::onPointerDown(event);
    follow(event);
}

// Claimed so that a list or page the slider sits on does not take the drag.
void Slider::onInitializePotentialDrag(const PointerEvent&) {}

void Slider::onBeginDrag(const PointerEvent& event) {
    follow(event);
}

void Slider::onDrag(const PointerEvent& event) {
    follow(event);
}

void Slider::onFocusPress() {
    if (!canTap()) return;
    // The next step above where it stands, wherever a finger left it.
    constexpr float kSlack = 1e-3f;
    // With steps of 0.25, 0.3 goes to 0.5, and 1.0 gives 1.25, which wraps to 0. The slack makes a
    // value a hair under a step count as on it, so 0.2499999 moves on to 0.5 rather than to 0.25.
    const float next = (std::floor(value_ / kFocusStep + kSlack) + 1.0f) * kFocusStep;
    setValue(next > 1.0f + kSlack ? 0.0f : next);
}

void Slider::follow(const PointerEvent& event) {
    if (!canTap()) return;
    const Rect track = run();
    if (track.width <= 0.0f) return;
    const Vec2 world = engine().screenToWorld(event.position);
    const Vec2 local = gameObject().worldMatrix().inverse().apply(world);
    setValue((local.x - track.x) / track.width);
}

Rect Slider::run() const {
    Rect r = gameObject().rect();
    // Capped at half the width, so the track can shrink to nothing but never turn negative.
    const float inset = std::clamp(endInset, 0.0f, r.width * 0.5f);
    return {r.x + inset, r.y, r.width - 2.0f * inset, r.height};
}

void Slider::placeHandle() {
    GameObject* knob = handle.get();
    if (!knob) return;
    const Rect track = run();
    Vec2 at = knob->anchoredPosition();
    at.x = track.x + track.width * value_ - track.center().x;
    knob->setAnchoredPosition(at);
}

}  // namespace bw
