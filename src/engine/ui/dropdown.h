#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/picture.h"
#include "engine/ui/button.h"

namespace bw {

// A choice list. A tap opens the options under it (above it when there is no room below);
// tapping an option chooses it and closes the list, tapping anywhere else only closes it.
//
// The opened list is built anew each time as a root object "Dropdown List" of the same scene
// with a Canvas of kListSortingOrder, so it lies over everything: a full-screen "Blocker",
// then the "List" panel (Image with listSprite) holding one child per option, named
// "Item <index>: <text>" with an Image (itemSprite), a Button and an "Item Label" Text.
class Dropdown : public Selectable<Dropdown>, public PointerClickHandler {
  public:
    static constexpr int kListSortingOrder = 30000;

    std::vector<std::string> options;
    Ref<Text> captionText;  // shows the chosen option
    Sprite itemSprite;
    Sprite listSprite;
    int itemFontSize = 40;
    float itemHeight = 0.0f;  // 0: as high as the dropdown itself
    // Room between the list's edge (its border) and the items, so that the items' rounded
    // corners never show the border beside them.
    float listPadding = 0.0f;
    Color listColor = kWhite;
    Color itemColor = kWhite;
    Color selectedItemColor{0.82f, 0.9f, 1.0f, 1.0f};
    Color itemTextColor{0.2f, 0.2f, 0.2f, 1.0f};

    int value() const { return value_; }
    // Tells the listeners when the value changes; out-of-range values are brought in range.
    void setValue(int index);
    void setValueWithoutNotify(int index);
    void addValueChangedListener(std::function<void(int)> listener);
    void removeAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    // Shows the chosen option's text in captionText again, e.g. after options changed.
    void refreshShownValue();

    void open();
    void close();
    bool isOpen() const;
    // The opened list's panel, or null while closed.
    GameObject* list() const;

    void onPointerClick(const PointerEvent& event) override;
    void onEnable() override;
    void lateUpdate() override;
    void onDisable() override;
    void onDestroy() override { close(); }
    // The objects and components this one refers to, for its copies.
    template <class F>
    void forEachReference(F&& f) {
        PressLook::forEachReference(f);
        f(captionText);
    }

  private:
    void choose(int index);
    void placeList();
    int clampIndex(int index) const;

    // The list belongs to the dropdown that opened it, never to a copy.
    struct Opened {
        Ref<GameObject> root;
        Ref<GameObject> panel;
    };

    int value_ = 0;
    std::vector<std::function<void(int)>> listeners_;
    FreshOnCopy<Opened> opened_;
};

}  // namespace bw
