#include "engine/ui/button.h"

#include <algorithm>

namespace bw {

namespace {

Color tint(Color c, Color by) {
    return {c.r * by.r, c.g * by.g, c.b * by.b, c.a * by.a};
}

}  // namespace

bool PressLook::isPressed() const {
    return std::any_of(held_->begin(), held_->end(), [](const Hold& h) { return h.over; });
}

void PressLook::lookDown(int pointer) {
    lookUp(pointer);
    // The press was delivered here because the pointer is over this widget or its children.
    held_->push_back({pointer, true});
}

void PressLook::lookUp(int pointer) {
    std::erase_if(*held_, [pointer](const Hold& h) { return h.pointer == pointer; });
}

void PressLook::lookOver(int pointer, bool over) {
    for (auto& h : *held_)
        if (h.pointer == pointer) h.over = over;
}

void PressLook::refreshLook(GameObject& self, bool live) {
    if (!targetGraphic) targetGraphic = self.getComponent<Image>();
    Graphic* g = targetGraphic.get();
    if (tinted_.get() != g) {
        // Another graphic now: give the old one its own colour and picture back.
        if (Graphic* old = tinted_.get(); old && old->color == applied_) old->color = base_;
        if (auto* oldImage = dynamic_cast<Image*>(tinted_.get()); oldImage && swapped_)
            oldImage->sprite = baseSprite_;
        tinted_ = g;
        swapped_ = false;
        baseSprite_.reset();
        if (g) base_ = applied_ = g->color;
    }
    if (!g) return;

    const bool pressed = live && interactable && isPressed();
    if (g->color != applied_) base_ = g->color;  // coloured by the app since
    Color want = tint(base_, !interactable ? disabledColor : pressed ? pressedColor : normalColor);
    g->color = want;
    applied_ = want;

    auto* image = dynamic_cast<Image*>(g);
    if (!image) return;
    if (swapped_ && image->sprite != pressedSprite) swapped_ = false;  // the app set a picture
    if (pressed && pressedSprite && !swapped_) {
        baseSprite_ = image->sprite;
        image->sprite = pressedSprite;
        swapped_ = true;
    } else if (!pressed && swapped_) {
        image->sprite = baseSprite_;
        baseSprite_.reset();
        swapped_ = false;
    }
}

void Button::addListener(std::function<void()> listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void Button::click() {
    if (!canTap()) return;
    // A listener may add or remove listeners, or load another scene.
    auto listeners = listeners_;
    for (auto& l : listeners)
        l();
}

void Button::onPointerClick(const PointerEvent&) {
    click();
}

}  // namespace bw
