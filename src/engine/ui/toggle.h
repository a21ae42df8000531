#pragma once

#include <functional>
#include <vector>

#include "engine/ui/button.h"

namespace bw {

// An on/off switch: a tap flips it. Its graphic (a check mark, a lit knob) shows while on.
class Toggle : public Selectable<Toggle>, public PointerClickHandler {
  public:
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    // Tells the listeners when the value changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    void addValueChangedListener(std::function<void(bool)> listener);
    void removeAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void onPointerClick(const PointerEvent& event) override;
    void onEnable() override;
    void lateUpdate() override;
    // The objects and components this one refers to, for its copies.
    template <class F>
    void forEachReference(F&& f) {
        PressLook::forEachReference(f);
        f(graphic);
    }

  private:
    void showGraphic();

    bool isOn_ = false;
    std::vector<std::function<void(bool)>> listeners_;
};

}  // namespace bw
