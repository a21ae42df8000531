#pragma once

#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"

namespace bw {

// How a tappable widget looks on its target graphic: the pressed tint (and picture, if one is
// set) while a pointer that went down on it is over it, a dimmed tint while it is not
// interactable. Tints multiply the graphic's own colour, so the app may still colour the
// graphic at any time; the widget takes the new colour as its base.
class PressLook {
  public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // when empty, the Image on the widget's own object
    Color normalColor = kWhite;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Sprite pressedSprite;  // shown instead of the Image's picture while pressed, when set

    bool isPressed() const;

    template <class F>
    void forEachReference(F&& f) {
        f(targetGraphic);
        f(tinted_);
    }

  protected:
    void lookDown(int pointer);
    void lookUp(int pointer);
    void lookOver(int pointer, bool over);
    void lookReset() { held_->clear(); }
    void refreshLook(GameObject& self, bool live);

  private:
    struct Hold {
        int pointer;
        bool over;
    };
    // Pointers pressing this widget now; a copy of the widget starts with none.
    FreshOnCopy<std::vector<Hold>> held_;
    Ref<Graphic> tinted_;  // the graphic the tint was last applied to
    Color base_;
    Color applied_;
    Sprite baseSprite_;
    bool swapped_ = false;
};

// The pointer handling every tappable widget shares. Widgets that override lateUpdate,
// onEnable or onDisable call these first.
template <class Derived>
class Selectable : public ComponentOf<Derived>,
                   public PressLook,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
  public:
    void onPointerDown(const PointerEvent& event) override {
        lookDown(event.pointerId);
        refresh();
    }
    void onPointerUp(const PointerEvent& event) override {
        lookUp(event.pointerId);
        refresh();
    }
    void onPointerEnter(const PointerEvent& event) override {
        lookOver(event.pointerId, true);
        refresh();
    }
    void onPointerExit(const PointerEvent& event) override {
        lookOver(event.pointerId, false);
        refresh();
    }
    void onEnable() override { refresh(); }
    void lateUpdate() override { refresh(); }
    void onDisable() override {
        lookReset();
        refreshLook(this->gameObject(), false);
    }

  protected:
    // Whether a tap on this widget counts now.
    bool canTap() const { return interactable && this->isActiveAndEnabled(); }
    void refresh() { refreshLook(this->gameObject(), this->isActiveAndEnabled()); }
};

// A tappable button. A click is a release over the button that the same pointer pressed;
// listeners run in the order they were added. Listeners that need the tapped button capture
// it: button.addListener([&ctl, btn = Ref<Button>(&button)] { if (btn) ctl.onTap(*btn); }).
class Button : public Selectable<Button>, public PointerClickHandler {
  public:
    void addListener(std::function<void()> listener);
    void removeAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    // Runs the listeners as a tap would: not while the button is inactive or not interactable.
    void click();

    void onPointerClick(const PointerEvent& event) override;

  private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace bw
