#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/picture.h"
#include "engine/core/ref.h"
#include "engine/core/step_pace.h"
#include "engine/ui/focus.h"
#include "engine/ui/input.h"

namespace bw {

// Makes a panel of equally wide pages (its children, in order) a horizontally swipeable strip:
// it follows the finger, then glides to the next or previous page, or back, once released.
// Indicator dots (the images under dotContainer, one per page) show the current page.
class PageSwipeControl : public ComponentOf<PageSwipeControl>,
                         public BeginDragHandler,
                         public DragHandler,
                         public EndDragHandler,
                         public KeyHandler {
  public:
    PageSwipeControl();

    Ref<GameObject> dotContainer;
    // [0] the current page's dot (filled), [1] the others' (a ring); tinted as well.
    std::array<Sprite, 2> dotLooks;
    // The part of the page width a drag must cover to change the page.
    float percentThreshold = 0.2f;
    // Glide progress per second.
    float speed = 1.0f;

    void start() override;
    void onDisable() override { dragging_ = false; }
    // The objects and components this one refers to, for its copies.
    template <class F>
    void forEachReference(F&& f) {
        f(dotContainer);
    }
    void onBeginDrag(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onEndDrag(const PointerEvent& event) override;

    // Page Down and Page Up turn the page as a swipe would.
    bool onKey(Key key) override;
    // Glides to the page (clamped to the pages there are).
    void showPage(int index);

    void SwipeMove();
    void UpdateIndicator(int childIndex);

    int currentPage() const { return currentChild; }
    int pageCount() const { return gameObject().childCount(); }
    float pageWidth() const { return contentWidth; }
    Vec3 restLocation() const { return panelLocation; }
    bool gliding() const { return isInvoking("SwipeMove"); }

  private:
    void registerOps();
    // Horizontal distance from the press to the pointer now, in the strip's local units.
    float dragDistance(const PointerEvent& event) const;

    Vec3 panelLocation;
    Vec3 newLocation;
    float animationCount = 0.0f;
    StepPace pace_;
    int currentChild = 0;
    FreshOnCopy<float> childWidth = 0.0f;
    Vec3 endPos;
    float contentWidth = 0.0f;
    // Only the finger that started the drag moves the strip; a second one would fight it.
    FreshOnCopy<int> dragPointer_ = 0;
    FreshOnCopy<bool> dragging_ = false;
    FreshOnCopy<bool> warnedSpeed_ = false;
};

// A page's indicator dot as a keyboard and switch choice: pressed, it shows its page.
class PageDot : public ComponentOf<PageDot>, public FocusPressHandler {
  public:
    int page = 0;
    Ref<PageSwipeControl> control;
    template <class F>
    void forEachReference(F&& f) {
        f(control);
    }
    void onFocusPress() override {
        if (control) control->showPage(page);
    }
};

// A paged panel ready to use: pages side by side in a clipped viewport, the dots below.
struct PagedPanel {
    GameObject& root;  // the viewport (child 0) and the dots (child 1); place it with its rect
    PageSwipeControl& control;
    // "Page0", "Page1"... under the strip "Pages", the size of the viewport, to fill. Each has
    // a clear image so drags between its contents reach the strip.
    std::vector<GameObject*> pages;
    GameObject& dots;
};

// Builds pageCount pages of pageSize under parent; the root is pageSize.x wide and
// pageSize.y + kPageDotsHeight high, centred in parent until the caller places it.
inline constexpr float kPageDotsHeight = 56.0f;
PagedPanel buildPagedPanel(GameObject& parent, Engine& engine, int pageCount, Vec2 pageSize,
                           std::string name = "PagedPanel");

}  // namespace bw
