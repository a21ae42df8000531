/*
 * Runs a dropdown whose list exists only while it is open. open builds a separate root object in
 * the scene holding a full-size blocker and a panel with one button per option; tapping an item
 * goes through choose, which sets the value and closes, while tapping the blocker only closes.
 * opened_ holds the root and the panel, and isOpen, placeList and close all work from it. While
 * the list is open, lateUpdate places it again, and the caption is refreshed from value_ and
 * options.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/canvas.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace bw {

namespace {

// Behind the opened list, over everything else: a tap there only closes the list.
class DropdownBlocker : public ComponentOf<DropdownBlocker>, public PointerClickHandler {
  public:
    Ref<Dropdown> owner;
    template <class F>
    void forEachReference(F&& f) {
        f(owner);
    }
    void onPointerClick(const PointerEvent&) override {
        if (owner) owner->close();
    }
};

void stretch(GameObject& o) {
    o.makeRect();
    o.setAnchors({0, 0}, {1, 1});
    o.setSizeDelta({});
    o.setAnchoredPosition({});
}

}  // namespace

// With no options this gives 0 without a warning, so 0 does not prove that an option exists.
int Dropdown::clampIndex(int index) const {
    if (options.empty()) return 0;
    int last = static_cast<int>(options.size()) - 1;
    if (index < 0 || index > last)
        logWarning("Dropdown " + gameObject().name() + ": option " + std::to_string(index) +
                   " does not exist; " + std::to_string(std::clamp(index, 0, last)) + " is used");
    return std::clamp(index, 0, last);
}

void Dropdown::setValue(int index) {
    int v = clampIndex(index);
    // Compared after clamping: with three options and value 2, asking for 7 logs a warning,
    // becomes 2 and tells no listener.
    if (v == value_) return;
    setValueWithoutNotify(v);
    auto listeners = listeners_;  // a listener may change the list
    for (auto& l : listeners)
        l(v);
}

void Dropdown::setValueWithoutNotify(int index) {
    value_ = clampIndex(index);
    refreshShownValue();
}

void Dropdown::addValueChangedListener(std::function<void(int)> listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void Dropdown::refreshShownValue() {
    Text* caption = captionText.get();
    if (!caption) return;
    // options may have shrunk since value_ was clamped, hence the range check. The conditional
    // makes a temporary string, which the reference keeps alive until the function ends.
    const std::string& shown =
        value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[value_] : "";
    if (caption->text != shown) caption->text = shown;
}

bool Dropdown::isOpen() const {
    // A root already waiting to be destroyed counts as closed, so a new list can open before it is
    // gone.
    return opened_->root && !opened_->root->destroyPending();
}

GameObject* Dropdown::list() const {
    return isOpen() ? opened_->panel.get() : nullptr;
}

void Dropdown::open() {
    if (isOpen() || !canTap() || options.empty()) return;
    Scene* scene = gameObject().scene();
    if (!scene) return;

    GameObject& root = scene->createObject("Dropdown List");
    stretch(root);
    root.addComponent<Canvas>().sortingOrder = kListSortingOrder;

    GameObject& blocker = root.addChild("Blocker");
    stretch(blocker);
    blocker.addComponent<Image>().color = kClear;
    blocker.addComponent<DropdownBlocker>().owner = this;

    GameObject& panel = root.addChild("List");
    panel.makeRect();
    // Both anchors sit in the root's lower left corner, which lets placeList give positions as
    // plain canvas points.
    panel.setAnchors({0, 0}, {0, 0});
    Image& back = panel.addComponent<Image>();
    back.sprite = listSprite;
    back.color = listColor;

    auto corners = gameObject().worldCorners();
    float ownHeight = std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y}) -
                      std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    const float rowHeight = itemHeight > 0.0f ? itemHeight : ownHeight;
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        GameObject& item = panel.addChild("Item " + std::to_string(i) + ": " + options[i]);
        item.makeRect();
        item.setAnchors({0, 1}, {1, 1});
        item.setPivot({0.5f, 1.0f});
        // Measured down from the panel's top edge: with a padding of 4 and rows of 40, item 2
        // starts at -84, and three rows make a panel 128 high.
        item.setAnchoredPosition({0, -listPadding - rowHeight * static_cast<float>(i)});
        item.setSizeDelta({-2.0f * listPadding, rowHeight});
        Image& image = item.addComponent<Image>();
        image.sprite = itemSprite;
        image.color = i == value_ ? selectedItemColor : itemColor;
        // Holds a Ref and not a bare this, since the button belongs to a separate object tree. The
        // index dates from opening; if options shrinks meanwhile, setValue clamps it.
        item.addComponent<Button>().addListener([self = Ref<Dropdown>(this), i] {
            if (self) self->choose(i);
        });

        GameObject& label = item.addChild("Item Label");
        stretch(label);
        label.setOffsetMin({24, 0});
        label.setOffsetMax({-24, 0});
        Text& text = label.addComponent<Text>();
        text.text = options[i];
        text.fontSize = itemFontSize;
        text.color = itemTextColor;
        text.alignment = TextAlign::Left;
        text.wrap = false;
        if (captionText) text.font = captionText->font;
    }
    // The width of 0 is a placeholder until placeList sets the dropdown's own.
    panel.setSizeDelta({0, rowHeight * static_cast<float>(options.size()) + 2.0f * listPadding});
    opened_->root = &root;
    opened_->panel = &panel;
    placeList();
}

// Needs the panel's height already set. It puts the list below the dropdown if it fits there, else
// above, else wherever most of it shows.
void Dropdown::placeList() {
    GameObject* panel = opened_->panel.get();
    if (!panel || !opened_->root) return;
    auto corners = gameObject().worldCorners();
    Vec2 min = corners[0], max = corners[0];
    for (Vec2 c : corners) {
        min = {std::min(min.x, c.x), std::min(min.y, c.y)};
        max = {std::max(max.x, c.x), std::max(max.y, c.y)};
    }
    // The list's root spans the canvas, so its anchored positions are canvas points.
    const Vec2 canvas = opened_->root->rectSize();
    const float width = max.x - min.x;
    const float height = panel->sizeDelta().y;
    panel->setSizeDelta({width, height});
    // A list wider than the canvas gets an upper bound of 0 and starts at the left edge.
    const float x = std::clamp(min.x, 0.0f, std::max(0.0f, canvas.x - width));
    // y grows upwards. On a canvas 1080 high, a list of 300 under a dropdown spanning 200 to 240
    // would reach -100, so it goes above, from 240 to 540.
    if (min.y - height >= 0.0f) {
        panel->setPivot({0, 1});
        panel->setAnchoredPosition({x, min.y});
    } else if (max.y + height <= canvas.y) {
        panel->setPivot({0, 0});
        panel->setAnchoredPosition({x, max.y});
    } else {  // taller than the room on either side: keep as much on screen as will go
        panel->setPivot({0, 1});
        // Here y is the list's top edge. On a canvas of 1080 with the dropdown's lower edge at
        // 500, a list of 900 gets its top at 900 and fits; one of 1200 gets 1080 and runs off the
        // bottom.
        panel->setAnchoredPosition({x, std::clamp(min.y, std::min(height, canvas.y), canvas.y)});
    }
}

void Dropdown::choose(int index) {
    // Listeners run before the list closes, so they still find it open.
    setValue(index);
    close();
}

// May be called with nothing open; it then only resets references that are already empty.
void Dropdown::close() {
    if (GameObject* root = opened_->root.get(); root && root->engine() && !root->destroyPending())
        root->engine()->destroy(*root);
    opened_->root.reset();
    opened_->panel.reset();
}

void Dropdown::onPointerClick(const PointerEvent&) {
    if (!canTap()) return;
    if (isOpen())
        close();
    else
        open();
}

void Dropdown::onEnable() {
    Selectable::onEnable();
    refreshShownValue();
}

void Dropdown::lateUpdate() {
    Selectable::lateUpdate();
    refreshShownValue();
    // Keeps the list attached when the dropdown moves or the canvas changes size.
    if (isOpen()) placeList();
}

void Dropdown::onDisable() {
    Selectable::onDisable();
    // The list is not a child of the dropdown, so it has to be taken down explicitly.
    close();
}

}  // namespace bw
