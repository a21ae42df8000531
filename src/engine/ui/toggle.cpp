/*
 * Flips a flag on a tap and keeps the graphic's visibility in step with it, storing and showing
 * the new state before the listeners hear of it.
 */
#include "engine/ui/toggle.h"

namespace bw {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    setIsOnWithoutNotify(on);
    auto listeners = listeners_;  // a listener may change the list
    for (auto& l : listeners)
        l(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showGraphic();
}

void Toggle::addValueChangedListener(std::function<void(bool)> listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void Toggle::onPointerClick(const PointerEvent&) {
    if (canTap()) setIsOn(!isOn_);
}

void Toggle::onEnable() {
    Selectable::onEnable();
    showGraphic();
}

void Toggle::lateUpdate() {
    Selectable::lateUpdate();
    // Repeated here so that a graphic assigned or switched elsewhere falls back in line with
    // isOn_.
    showGraphic();
}

void Toggle::showGraphic() {
    if (graphic && graphic->enabled() != isOn_) graphic->setEnabled(isOn_);
}

}  // namespace bw
