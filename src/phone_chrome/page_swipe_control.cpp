/*
 * Moves a strip of side-by-side pages under a pointer, glides it to rest on one page, and builds
 * the panel that holds such a strip. panelLocation is where the strip rests for currentChild;
 * drags are measured from it and page turns shift it by whole multiples of contentWidth. onDrag
 * places the strip directly, while onEndDrag and showPage set endPos and call SwipeMove, which
 * reschedules itself until the glide ends. start() has to run first, because it measures
 * contentWidth, and neither drags nor page turns move the strip while that is zero.
 */
#include "phone_chrome/page_swipe_control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"

namespace bw {

namespace {

// Pictures of the indicator dots, relative to the assets folder: the current page's is the
// filled one; the colour marks the page too.
constexpr const char* kDotPicture = "pictures/widgets/dot_on.svg";
constexpr const char* kOtherDotPicture = "pictures/widgets/dot_off.svg";

constexpr Color kDotCurrent{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kDotOther{0.0f, 0.0f, 0.0f, 0.5f};
constexpr float kDotSpacing = 48.0f;

GameObject& stretchedChild(GameObject& parent, std::string name) {
    GameObject& o = parent.addChild(std::move(name));
    o.makeRect();
    o.setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    o.setSizeDelta({0.0f, 0.0f});
    return o;
}

}  // namespace

PageSwipeControl::PageSwipeControl() {
    registerOps();
}

void PageSwipeControl::registerOps() {
    // invoke, cancelInvoke and gliding() refer to the glide step by this same string, so they must
    // all change together.
    registerOp("SwipeMove", &PageSwipeControl::SwipeMove);
}

void PageSwipeControl::start() {
    GameObject& panel = gameObject();
    Vec3 at = panel.localPosition();
    // Depth is pinned to 1 here and in each endPos, so SwipeMove's blend from 1 to endPos.z stays
    // at 1.
    panelLocation = {at.x, at.y, 1.0f};
    contentWidth = panel.rectSize().x;
    if (contentWidth <= 0.0f)
        logWarning("PageSwipeControl on " + panel.name() +
                   ": the panel has no width, so it will not swipe");
    for (int i = 0; i < panel.childCount(); ++i) {
        GameObject& page = *panel.child(i);
        // Pages lie edge to edge from x 0: with a width of 300 they land at 0, 300 and 600. The
        // strip's own position then decides which one is in view.
        page.setLocalPosition({childWidth, page.localPosition().y, 1.0f});
        childWidth += contentWidth;
    }
    UpdateIndicator(currentChild);
}

bool PageSwipeControl::onKey(Key key) {
    if (key == Key::PageDown) {
        showPage(currentChild + 1);
        return true;
    }
    if (key == Key::PageUp) {
        showPage(currentChild - 1);
        return true;
    }
    return false;
}

void PageSwipeControl::showPage(int index) {
    // With no pages the inner min gives -1 and the outer max lifts it to 0, which equals the
    // initial currentChild, so nothing moves.
    index = std::max(0, std::min(index, pageCount() - 1));
    if (index == currentChild || contentWidth <= 0.0f || dragging_) return;
    // Counts from the resting place, not from where the strip is now, so a turn asked for
    // mid-glide still ends on a page boundary. From page 0 to page 2 at width 300, x goes from 0
    // to -600.
    newLocation = panelLocation;
    newLocation.x -= contentWidth * static_cast<float>(index - currentChild);
    currentChild = index;
    endPos = {newLocation.x, newLocation.y, 1.0f};
    SwipeMove();
    UpdateIndicator(currentChild);
    panelLocation = {newLocation.x, newLocation.y, 1.0f};
}

float PageSwipeControl::dragDistance(const PointerEvent& event) const {
    // Into the strip's own units, so it stays under the finger whatever the screen size and
    // however its parents are scaled.
    Engine& e = engine();
    // Press minus current position, so a pull to the left gives a positive distance, which
    // onEndDrag takes as a wish for the next page.
    Vec2 moved = e.screenToWorld(event.pressPosition) - e.screenToWorld(event.position);
    if (GameObject* parent = gameObject().parent())
        moved = parent->worldMatrix().inverse().applyVector(moved);
    return moved.x;
}

void PageSwipeControl::onBeginDrag(const PointerEvent& event) {
    // A drag whose end never came (its finger is up) gives way to the new one.
    auto* events = engine().subsystem<EventSystem>();
    if (dragging_ && events && events->isPointerDown(dragPointer_)) return;
    dragging_ = true;
    dragPointer_ = event.pointerId;
}

void PageSwipeControl::onDrag(const PointerEvent& event) {
    if (!dragging_ || event.pointerId != dragPointer_ || contentWidth <= 0.0f) return;
    float d = dragDistance(event);
    // Set from the rest position and the whole distance since the press, so errors do not add up
    // from event to event.
    gameObject().setLocalPosition({panelLocation.x - d, panelLocation.y, 1.0f});
}

void PageSwipeControl::onEndDrag(const PointerEvent& event) {
    if (!dragging_ || event.pointerId != dragPointer_) return;
    // Cleared before the width check; a drag left open would make showPage refuse to turn pages.
    dragging_ = false;
    if (contentWidth <= 0.0f) return;
    // Signed share of a page width. With width 300 and a threshold of 0.2, a pull of 45 gives 0.15
    // and glides back, while 90 gives 0.3 and turns the page.
    float p = dragDistance(event) / contentWidth;
    if (std::fabs(p) < percentThreshold) {
        endPos = panelLocation;
        SwipeMove();
        UpdateIndicator(currentChild);
        return;
    }
    // One drag turns one page at most, however long it is. Beyond the first or last page neither
    // branch applies, so the target stays the rest position and the strip glides back.
    newLocation = panelLocation;
    if (p > 0.0f && currentChild < pageCount() - 1) {
        newLocation.x -= contentWidth;
        currentChild += 1;
    } else if (p < 0.0f && currentChild > 0) {
        newLocation.x += contentWidth;
        currentChild -= 1;
    }
    endPos = {newLocation.x, newLocation.y, 1.0f};
    SwipeMove();
    UpdateIndicator(currentChild);
    panelLocation = {newLocation.x, newLocation.y, 1.0f};
}

void PageSwipeControl::SwipeMove() {
    // A key or a released drag can call this while a step is still scheduled; dropping that step
    // keeps a single chain running.
    cancelInvoke("SwipeMove");
    GameObject& panel = gameObject();
    float t = clamp01(animationCount);
    Vec3 at = panel.localPosition();
    // Moves from the present position by a growing share t, so the shares compound: with progress
    // 0, 0.1 and 0.2, a gap of 100 stays 100, then shrinks to 90 and 72.
    panel.setLocalPosition(
        {at.x + (endPos.x - at.x) * t, at.y + (endPos.y - at.y) * t, 1.0f + (endPos.z - 1.0f) * t});
    float frame = StepPace::frameDelay(engine().clock());
    if (speed <= 0.0f && !warnedSpeed_) {
        warnedSpeed_ = true;
        logWarning("PageSwipeControl on " + panel.name() + ": glide speed " +
                   std::to_string(speed) + " would never arrive; the strip jumps instead");
    }
    animationCount += speed * pace_.step(engine().clock(), frame);
    // Lands exactly on endPos and zeroes the progress for the next glide. A speed of zero or less
    // ends here on the first call, since progress could never pass 1.
    if (animationCount > 1.0f || speed <= 0.0f) {
        animationCount = 0.0f;
        pace_.restart();
        panel.setLocalPosition(endPos);
        return;
    }
    invoke("SwipeMove", frame);
}

void PageSwipeControl::UpdateIndicator(int childIndex) {
    GameObject* dots = dotContainer.get();
    if (!dots) return;
    for (int i = 0; i < dots->childCount(); ++i)
        if (auto* image = dots->child(i)->getComponent<Image>()) {
            image->color = i == childIndex ? kDotCurrent : kDotOther;
            // Without a picture the dot keeps the sprite it has, and the colour alone marks the
            // page.
            if (const Sprite& look = dotLooks[i == childIndex ? 0 : 1]) image->sprite = look;
        }
}

PagedPanel buildPagedPanel(GameObject& parent, Engine& engine, int pageCount, Vec2 pageSize,
                           std::string name) {
    if (pageCount < 1) {
        logWarning("Paged panel " + name + " asked for " + std::to_string(pageCount) +
                   " pages; it gets one");
        pageCount = 1;
    }
    GameObject& root = parent.addChild(std::move(name));
    root.makeRect();
    root.setSizeDelta({pageSize.x, pageSize.y + kPageDotsHeight});

    GameObject& viewport = root.addChild("Viewport");
    viewport.makeRect();
    viewport.setAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    viewport.setSizeDelta({0.0f, pageSize.y});
    viewport.setAnchoredPosition({0.0f, -pageSize.y * 0.5f});  // centred, so pages rest at 0
    viewport.addComponent<RectMask>();

    // Fills the viewport, so the width that start() measures on the strip is one page width.
    GameObject& strip = stretchedChild(viewport, "Pages");
    strip.setLocalPosition({0.0f, 0.0f, 1.0f});  // the depth the strip keeps while it moves

    GameObject& dots = root.addChild("Dots");
    dots.makeRect();
    dots.setAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    dots.setSizeDelta({0.0f, kPageDotsHeight});
    dots.setAnchoredPosition({0.0f, kPageDotsHeight * 0.5f});
    Sprite dotLook = engine.assets().picture(kDotPicture);
    Sprite otherDotLook = engine.assets().picture(kOtherDotPicture);

    std::vector<GameObject*> pages;
    for (int i = 0; i < pageCount; ++i) {
        GameObject& page = stretchedChild(strip, "Page" + std::to_string(i));
        page.setAnchoredPosition({static_cast<float>(i) * pageSize.x, 0.0f});
        // Clear, so a drag anywhere on a page, between its own content too, reaches the strip.
        page.addComponent<Image>().color = kClear;
        pages.push_back(&page);

        GameObject& dot = dots.addChild("Dot" + std::to_string(i));
        dot.makeRect();
        dot.setSizeDelta(dotLook ? dotLook->size() : Vec2{32.0f, 32.0f});
        // Centres the row: three dots get offsets -1, 0 and 1, so x is -48, 0 and 48; four get
        // -72, -24, 24 and 72.
        float offset = static_cast<float>(i) - static_cast<float>(pageCount - 1) * 0.5f;
        dot.setAnchoredPosition({offset * kDotSpacing, 0.0f});
        auto& image = dot.addComponent<Image>();
        image.sprite = i == 0 || !otherDotLook ? dotLook : otherDotLook;
        image.raycastTarget = false;
        image.color = i == 0 ? kDotCurrent : kDotOther;
    }

    auto& control = strip.addComponent<PageSwipeControl>();
    control.dotLooks = {dotLook, otherDotLook};
    control.dotContainer = &dots;
    // Each dot is a choice for the keyboard and the switch: the page it stands for.
    for (int i = 0; i < pageCount; ++i) {
        // Done in a second pass because each PageDot needs the control, which is created after the
        // dots. The dots were added in page order, so child i belongs to page i.
        auto& dot = dots.child(i)->addComponent<PageDot>();
        dot.page = i;
        dot.control = &control;
    }
    return {root, control, std::move(pages), dots};
}

}  // namespace bw
