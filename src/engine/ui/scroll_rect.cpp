/*
 * Scrolls a content object behind a view by changing its anchored position. Drag events move the
 * content directly from the positions saved at the drag's start; lateUpdate measures the speed of
 * that movement, and after release uses it to glide or spring back. Both paths, and the normalized
 * positions, compare view and content as boxes in the space of the content's parent. The drag
 * flag, velocity and previous position in motion_ link the event handlers to lateUpdate.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/layout_group.h"

namespace bw {

namespace {

float& at(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float at(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// A critically damped spring towards target, as game toolkits smooth a follow.
float smoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // The floor keeps the division below finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x), so a long frame shrinks the remaining distance instead of throwing the
    // value past the target.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    if ((target - current > 0.0f) == (out > target)) {  // overshot: settle on the target
        out = target;
        speed = 0.0f;
    }
    return out;
}

// How far a drag past the end shows: less and less the further it goes.
float rubberDelta(float overStretch, float viewSize) {
    // The result nears viewSize but never reaches it: a stretch of 100 in a view of 400 shows as
    // about 48.
    if (viewSize <= 0.0f) return 0.0f;
    float k = 1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f);
    return k * viewSize * (overStretch < 0.0f ? -1.0f : 1.0f);
}

}  // namespace

GameObject& ScrollRect::view() const {
    return viewport ? *viewport : gameObject();
}

bool ScrollRect::ready() const {
    if (content && content->hasRect() && view().hasRect()) return true;
    if (!warned_) {
        logWarning("ScrollRect on " + gameObject().name() +
                   " needs a content object with a rectangle; it does not scroll");
        // The check is const, yet it has to remember that it warned, or the log would fill every
        // frame.
        const_cast<ScrollRect*>(this)->warned_ = true;
    }
    return false;
}

void ScrollRect::arrangeContent() const {
    // A list that just grew is measured at its new length, not last frame's.
    if (auto* layout = content->getComponent<StackLayout>(); layout && layout->isActiveAndEnabled())
        layout->arrange();
}

// Both boxes are in the content's parent space, where the anchored position moves, so a difference
// between edges can be added to that position directly. Taking the extremes of all four corners
// keeps the boxes right under rotation or scale.
ScrollRect::Bounds ScrollRect::bounds() const {
    GameObject* parent = content->parent();
    Affine toParent = parent ? parent->worldMatrix().inverse() : Affine{};
    auto box = [](const Affine& m, Rect r) {
        Vec2 corners[4] = {m.apply({r.x, r.y}), m.apply({r.x, r.y + r.height}),
                           m.apply({r.x + r.width, r.y + r.height}), m.apply({r.x + r.width, r.y})};
        Box b{corners[0], corners[0]};
        for (Vec2 c : corners) {
            b.min = {std::min(b.min.x, c.x), std::min(b.min.y, c.y)};
            b.max = {std::max(b.max.x, c.x), std::max(b.max.y, c.y)};
        }
        return b;
    };
    Bounds b{box(toParent * view().worldMatrix(), view().rect()),
             box(content->localMatrix(), content->rect())};
    // Content shorter than the view counts as the view's size, placed by its pivot.
    Vec2 pivot = content->rectTransform().pivot;
    for (int axis = 0; axis < 2; ++axis) {
        float excess = at(b.view.size(), axis) - at(b.content.size(), axis);
        if (excess <= 0.0f) continue;
        float centre = (at(b.content.min, axis) + at(b.content.max, axis)) * 0.5f;
        // With a view from 0 to 400 and content from 300 to 400 with pivot 1, the excess is 300,
        // the centre goes from 350 to 200, and the box becomes 0 to 400.
        centre -= excess * (at(pivot, axis) - 0.5f);
        float half = at(b.view.size(), axis) * 0.5f;
        at(b.content.min, axis) = centre - half;
        at(b.content.max, axis) = centre + half;
    }
    return b;
}

// Returns the correction that brings content, once moved by delta, back over the view; zero means
// no gap. If the view starts at 0 and the moved content at 30, the x offset is -30. The content
// box is at least as large as the view, so an axis has a gap on one side at most.
Vec2 ScrollRect::offsetFor(const Bounds& b, Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vec2 min = b.content.min + delta, max = b.content.max + delta;
    constexpr float kSlack = 0.001f;
    if (horizontal) {
        float toMax = b.view.max.x - max.x, toMin = b.view.min.x - min.x;
        if (toMin < -kSlack)
            offset.x = toMin;
        else if (toMax > kSlack)
            offset.x = toMax;
    }
    if (vertical) {
        float toMax = b.view.max.y - max.y, toMin = b.view.min.y - min.y;
        if (toMax > kSlack)
            offset.y = toMax;
        else if (toMin < -kSlack)
            offset.y = toMin;
    }
    return offset;
}

Vec2 ScrollRect::toParentSpace(Vec2 screen) const {
    Vec2 world = engine().screenToWorld(screen);
    GameObject* parent = content->parent();
    return parent ? parent->worldMatrix().inverse().apply(world) : world;
}

void ScrollRect::moveContentTo(Vec2 anchored) {
    Vec2 now = content->anchoredPosition();
    if (!horizontal) anchored.x = now.x;
    if (!vertical) anchored.y = now.y;
    if (anchored != now) content->setAnchoredPosition(anchored);
}

// 0 means the minimum edges (left or bottom) meet, 1 the maximum edges. A view from 0 to 400 over
// content from -600 to 400 gives 600 / 600 = 1, the top.
float ScrollRect::normalized(int axis) const {
    if (!ready()) return 0.0f;
    arrangeContent();
    Bounds b = bounds();
    float contentSize = at(b.content.size(), axis), viewSize = at(b.view.size(), axis);
    float viewMin = at(b.view.min, axis), contentMin = at(b.content.min, axis);
    if (contentSize <= viewSize) return viewMin > contentMin ? 1.0f : 0.0f;
    return (viewMin - contentMin) / (contentSize - viewSize);
}

void ScrollRect::setNormalized(int axis, float value) {
    if (!std::isfinite(value)) {
        logWarning("ScrollRect on " + gameObject().name() + ": scroll position is not a number");
        return;
    }
    if (!ready()) return;
    arrangeContent();
    Bounds b = bounds();
    float hidden = at(b.content.size(), axis) - at(b.view.size(), axis);
    // The inverse of normalized: in that example, value 0.5 hides 300 below the view, so the
    // content shifts by 300 to start at -300. Values outside 0 to 1 are not clamped here.
    float shift = at(b.view.min, axis) - value * hidden - at(b.content.min, axis);
    if (std::fabs(shift) <= 0.01f) return;
    Vec2 anchored = content->anchoredPosition();
    at(anchored, axis) += shift;
    content->setAnchoredPosition(anchored);
    at(motion_->velocity, axis) = 0.0f;
    // Moving the reference along keeps lateUpdate from reading this jump as drag speed.
    motion_->previous = anchored;
}

float ScrollRect::verticalNormalizedPosition() const {
    return normalized(1);
}
void ScrollRect::setVerticalNormalizedPosition(float value) {
    setNormalized(1, value);
}
float ScrollRect::horizontalNormalizedPosition() const {
    return normalized(0);
}
void ScrollRect::setHorizontalNormalizedPosition(float value) {
    setNormalized(0, value);
}

void ScrollRect::onInitializePotentialDrag(const PointerEvent&) {
    motion_->velocity = {};  // a finger on a gliding list stops it
}

void ScrollRect::onBeginDrag(const PointerEvent& event) {
    if (motion_->dragging || !ready()) return;  // one finger scrolls at a time
    motion_->dragging = true;
    motion_->dragPointer = event.pointerId;
    motion_->pointerStart = toParentSpace(event.position);
    motion_->contentStart = content->anchoredPosition();
}

void ScrollRect::onDrag(const PointerEvent& event) {
    if (!motion_->dragging || event.pointerId != motion_->dragPointer || !ready()) return;
    // Measured from the drag's start rather than the last event, so resistance at an edge does not
    // build up and the content returns with the finger.
    Vec2 target = motion_->contentStart + (toParentSpace(event.position) - motion_->pointerStart);
    Bounds b = bounds();
    Vec2 offset = offsetFor(b, target - content->anchoredPosition());
    target += offset;
    if (movementType == MovementType::Elastic) {
        // The offset has already put the content back at the edge; subtracting the damped part,
        // which has the same sign, lets it show partly past it.
        if (offset.x != 0.0f) target.x -= rubberDelta(offset.x, b.view.size().x);
        if (offset.y != 0.0f) target.y -= rubberDelta(offset.y, b.view.size().y);
    }
    moveContentTo(target);
}

void ScrollRect::onEndDrag(const PointerEvent& event) {
    // The velocity is kept, which is what lateUpdate glides on.
    if (event.pointerId == motion_->dragPointer) motion_->dragging = false;
}

void ScrollRect::lateUpdate() {
    if (!ready()) return;
    arrangeContent();
    const float dt = engine().clock().deltaTime();
    Vec2 position = content->anchoredPosition();
    if (!motion_->havePrevious) {
        motion_->previous = position;
        motion_->havePrevious = true;
    }
    Bounds b = bounds();
    Vec2 offset = offsetFor(b, {});
    if (!motion_->dragging && dt > 0.0f && (offset != Vec2{} || motion_->velocity != Vec2{})) {
        for (int axis = 0; axis < 2; ++axis) {
            float& speed = at(motion_->velocity, axis);
            float& p = at(position, axis);
            float over = at(offset, axis);
            if (movementType == MovementType::Elastic && over != 0.0f) {
                // The spring runs even without inertia, since overstretched content has to return
                // either way.
                p = smoothDamp(p, p + over, speed, elasticity, dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: two frames
                // of 0.01 s slow it as much as one of 0.02 s.
                speed *= std::pow(decelerationRate, dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                p += speed * dt;
            } else {
                speed = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped)
            position += offsetFor(b, position - content->anchoredPosition());
        moveContentTo(position);
    }
    if (!horizontal) motion_->velocity.x = 0.0f;
    if (!vertical) motion_->velocity.y = 0.0f;
    if (motion_->dragging && inertia && dt > 0.0f) {
        Vec2 now = (content->anchoredPosition() - motion_->previous) / dt;
        // Blending evens out jerky reports: a frame of 0.02 s counts for 0.2, and one of 0.1 s or
        // longer replaces the old velocity.
        motion_->velocity = lerp(motion_->velocity, now, std::min(1.0f, dt * 10.0f));
    }
    // Has to come last, so the next frame's difference holds only movement made after this one.
    motion_->previous = content->anchoredPosition();
}

void ScrollRect::onDisable() {
    // Without this, a drag whose end never arrives would block new drags after enabling again.
    motion_->dragging = false;
    motion_->velocity = {};
}

}  // namespace bw
