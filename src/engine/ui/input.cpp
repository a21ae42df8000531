/*
 * Turns raw pointer reports into events on scene objects. The report functions only queue, or hand
 * the report to switch scanning; beginFrame drains the queue in order through handle, which leads
 * to press, move or release. Each of these raycasts for the topmost object, updates the hover
 * chain and delivers to the nearest object, upwards through the parents, that has a live handler.
 * A Pointer entry carries the gesture from press to release, so a click or drag depends on what
 * the earlier reports left there.
 */
#include "engine/ui/input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/guard.h"
#include "engine/core/layout.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/focus.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"

namespace bw {

namespace {

constexpr int kMouseId = -1;
constexpr int kNoPointer = -1000;

bool receives(const Component& c) {
    return c.isActiveAndEnabled() && !c.gameObject().destroyPending();
}

template <class Handler>
bool handles(const GameObject& o) {
    for (const auto& m : o.componentsOfType<Handler>())
        if (receives(*m.component)) return true;
    return false;
}

// The first object from o up through its parents with a live Handler component.
template <class Handler>
GameObject* handlerOf(GameObject* o) {
    for (; o; o = o->parent())
        if (handles<Handler>(*o)) return o;
    return nullptr;
}

// Calls every live Handler component of the object. Handlers may destroy or add components,
// so the list is taken first and each entry checked again before its call. A handler that
// throws is logged; the others still hear of the event.
template <class Handler, class Call>
void deliver(GameObject* target, const char* name, Call call) {
    if (!target) return;
    std::vector<std::pair<Ref<Component>, Handler*>> list;
    for (const auto& m : target->componentsOfType<Handler>())
        list.emplace_back(m.component, GameObject::typed<Handler>(m));
    for (auto& [ref, handler] : list) {
        Component* c = ref.get();
        if (!c || !receives(*c)) continue;
        guarded(*c, name, [&, h = handler] { call(*h); });
    }
}

bool contains(const std::vector<Ref<GameObject>>& list, const GameObject* o) {
    return std::any_of(list.begin(), list.end(), [o](const Ref<GameObject>& r) { return r == o; });
}

}  // namespace

Vec2 canvasToScreen(const Engine& engine, Vec2 canvas) {
    return engine.worldToScreen(canvas);
}

// True means the report must be dropped. The keyboard pointer is let through, because its reports
// are what a pick by the focus turns into. Of the real ones a press counts as a pick, while moves
// and releases are dropped without effect.
bool EventSystem::takenBySwitch(int id, Kind kind) {
    if (id == kKeyboardPointer) return false;
    auto* focus = engine_.subsystem<FocusSystem>();
    if (!focus || !focus->scanning()) return false;
    if (kind == Kind::Down) focus->pointerPressed();
    return true;
}

void EventSystem::pointerDown(int id, Vec2 screenPos) {
    // Counted before a switch can take the report; FocusSystem compares this count between frames
    // to notice that a real pointer is in use.
    if (id != kKeyboardPointer) ++realReports_;
    if (takenBySwitch(id, Kind::Down)) return;
    queue_.push_back({Kind::Down, id, screenPos});
}
void EventSystem::pointerMove(int id, Vec2 screenPos) {
    if (id != kKeyboardPointer) ++realReports_;
    if (takenBySwitch(id, Kind::Move)) return;
    queue_.push_back({Kind::Move, id, screenPos});
}
void EventSystem::pointerUp(int id, Vec2 screenPos) {
    if (id != kKeyboardPointer) ++realReports_;
    if (takenBySwitch(id, Kind::Up)) return;
    queue_.push_back({Kind::Up, id, screenPos});
}
void EventSystem::cancelPointers() {
    // Queued like the rest, so reports that came before it are still handled first. The id and
    // position are placeholders: a cancel applies to all pointers that are down.
    queue_.push_back({Kind::Cancel, 0, {}});
}

bool EventSystem::anyPointerDown() const {
    return std::any_of(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.down; });
}

bool EventSystem::isPointerDown(int id) const {
    return std::any_of(pointers_.begin(), pointers_.end(),
                       [id](const Pointer& p) { return p.id == id && p.down; });
}

int EventSystem::pointersDown() const {
    return static_cast<int>(
        std::count_if(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.down; }));
}

GameObject* EventSystem::raycast(Vec2 screenPos) const {
    const Vec2 world = engine_.screenToWorld(screenPos);
    GameObject* hit = nullptr;
    // Drawing order: whatever is hit last lies on top.
    walkLayout(engine_, [&](GameObject& o, const LayoutInfo& info) {
        if (o.destroyPending()) return false;
        const Affine& m = info.world;
        // Such a matrix has no usable inverse, and inverse() is needed just below.
        if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;  // squashed to nothing
        // The point is taken into the object's own space, so rotated and scaled rectangles are
        // tested exactly and not by their bounding box.
        const bool inside = info.rect.contains(m.inverse().apply(world));
        if (inside) {
            for (const auto& m : o.componentsOfType<Graphic>()) {
                auto* g = GameObject::typed<Graphic>(m);
                if (g->enabled() && g->raycastTarget) {
                    hit = &o;
                    break;
                }
            }
        }
        // Outside an enabled mask its children are cut off from view, so they must not be hit
        // either. Without a mask, children may reach beyond their parent and are still tested.
        if (!inside)
            if (auto* mask = o.getComponent<RectMask>(); mask && mask->enabled()) return false;
        return true;
    });
    return hit;
}

// Besides handling the reports, this follows one primary pointer for code that wants a single
// position: the one that went down while no other was. A second finger does not take over when the
// first lifts; a new primary needs a press with nothing else down.
void EventSystem::beginFrame(Engine&) {
    // Handlers may queue reports while these run; they go into the emptied queue and wait for the
    // next frame.
    auto reports = std::move(queue_);
    queue_.clear();
    bool primaryPressed = false;
    for (const Report& r : reports) {
        // Must be asked before handle(), after which this very press would count as a pointer
        // already down.
        if (r.kind == Kind::Down && !anyPointerDown()) {
            primaryId_ = r.id;
            primaryPressed = true;
        }
        const bool primary = r.id == primaryId_ && r.kind != Kind::Cancel;
        handle(r);
        if (primary) primaryPosition_ = r.position;
        // Once lifted it is no longer primary, even if its number comes back on another finger.
        if ((primary && r.kind == Kind::Up) || r.kind == Kind::Cancel) primaryId_ = kNoPointer;
        if (r.kind == Kind::Move && r.id == kMouseId && !anyPointerDown())
            primaryPosition_ = r.position;  // the hovering mouse, as a desktop cursor
    }
    // A quick tap may go down and up within one batch. By now it is released, but primaryPressed
    // still makes primaryDown_ true for this one frame, so whoever polls it does not miss the tap.
    primaryDown_ = isPointerDown(primaryId_) || primaryPressed;
}

EventSystem::Pointer* EventSystem::findPointer(int id) {
    for (auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

// Adding an entry can move the whole vector, so references to other pointers must not be held
// across this call.
EventSystem::Pointer& EventSystem::pointer(int id) {
    if (Pointer* p = findPointer(id)) return *p;
    Pointer p;
    p.id = id;
    pointers_.push_back(std::move(p));
    return pointers_.back();
}

void EventSystem::handle(const Report& r) {
    switch (r.kind) {
        case Kind::Down: {
            Pointer& p = pointer(r.id);
            // The earlier gesture is ended in full, with up and end-drag events but no click,
            // before the new one overwrites its state.
            if (p.down) {
                logWarning("Pointer " + std::to_string(r.id) +
                           " pressed again without a release; the earlier press is cancelled");
                release(p, p.position, true);
            }
            press(p, r.position);
            break;
        }
        case Kind::Move: {
            Pointer* p = findPointer(r.id);
            if (r.id != kMouseId && (!p || !p->down)) {  // only the mouse hovers
                logWarning("Pointer " + std::to_string(r.id) + " moved without a press; ignored");
                break;
            }
            // The mouse gets its entry here on its first hover, without any press.
            move(p ? *p : pointer(r.id), r.position);
            break;
        }
        case Kind::Up: {
            Pointer* p = findPointer(r.id);
            if (!p || !p->down) {
                logWarning("Pointer " + std::to_string(r.id) +
                           " released without a press; ignored");
                break;
            }
            release(*p, r.position, false);
            break;
        }
        case Kind::Cancel: {
            // The ids are collected first and each pointer looked up again, so the loop holds no
            // reference into pointers_ while handlers run.
            std::vector<int> ids;
            for (auto& p : pointers_)
                if (p.down) ids.push_back(p.id);
            for (int id : ids)
                if (Pointer* p = findPointer(id)) release(*p, p->position, true);
            break;
        }
    }
    // A released finger is gone; the mouse stays to hover.
    std::erase_if(pointers_, [](const Pointer& p) { return !p.down && p.id != kMouseId; });
}

// Expects p.position to be the new position already; previous is the one before it, so delta is
// the movement of this single report.
PointerEvent EventSystem::eventFor(const Pointer& p, Vec2 previous, GameObject* hit) const {
    PointerEvent e;
    e.pointerId = p.id;
    e.position = p.position;
    e.delta = p.position - previous;
    e.pressObject = p.pressed.get();
    e.pressPosition = p.pressPosition;
    e.hitObject = hit;
    e.dragging = p.dragging;
    return e;
}

void EventSystem::updateHover(Pointer& p, GameObject* hit, PointerEvent& event) {
    std::vector<Ref<GameObject>> chain;
    for (GameObject* o = hit; o; o = o->parent())
        chain.emplace_back(o);
    // Left first, deepest first; then entered, outermost first.
    auto old = std::move(p.hovered);
    // The new chain is stored before any event goes out. Moving from C inside B inside A to D
    // inside A sends exit to C, then B, and enter to D; A is in both chains and hears nothing. The
    // Refs guard against handlers that destroy objects further along.
    p.hovered = chain;
    for (auto& ref : old)
        if (GameObject* o = ref.get(); o && !contains(chain, o))
            deliver<PointerExitHandler>(o, "onPointerExit",
                                        [&](PointerExitHandler& h) { h.onPointerExit(event); });
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (GameObject* o = it->get(); o && !contains(old, o))
            deliver<PointerEnterHandler>(o, "onPointerEnter",
                                         [&](PointerEnterHandler& h) { h.onPointerEnter(event); });
}

// Handlers only queue new reports, so a Pointer stays where it is while its events run.

void EventSystem::press(Pointer& p, Vec2 at) {
    // A finger appears out of nowhere, so its delta is zero; the mouse has hovered here from its
    // last position.
    Vec2 previous = p.id == kMouseId ? p.position : at;
    p.position = at;
    p.down = true;
    p.pressPosition = at;
    p.dragging = false;
    p.eligibleForClick = true;
    GameObject* hit = raycast(at);
    PointerEvent event = eventFor(p, previous, hit);
    updateHover(p, hit, event);

    // The nearest press handler wins; only if there is none up to the root does the nearest click
    // handler take the press. The drag target is searched separately, so a button inside a
    // scrolling area can be pressed while the area waits for a drag.
    GameObject* target = handlerOf<PointerDownHandler>(hit);
    if (!target) target = handlerOf<PointerClickHandler>(hit);
    GameObject* dragTarget = handlerOf<DragHandler>(hit);
    // press is the object still owed an up event and is cleared when a drag takes over; pressed
    // remains until the release, so events can go on naming where the gesture began.
    p.pressed = target;
    p.press = target;
    p.drag = dragTarget;
    event.pressObject = target;
    deliver<PointerDownHandler>(target, "onPointerDown",
                                [&](PointerDownHandler& h) { h.onPointerDown(event); });
    deliver<InitializePotentialDragHandler>(
        dragTarget, "onInitializePotentialDrag",
        [&](InitializePotentialDragHandler& h) { h.onInitializePotentialDrag(event); });
}

void EventSystem::move(Pointer& p, Vec2 at) {
    Vec2 previous = p.position;
    p.position = at;
    GameObject* hit = raycast(at);
    PointerEvent event = eventFor(p, previous, hit);
    updateHover(p, hit, event);
    if (!p.down || !p.drag) return;

    if (!p.dragging) {
        // Positions are in screen units, so the threshold is scaled from canvas units to feel the
        // same on every resolution.
        float threshold = kDragThreshold * engine_.scaleFactor();
        if ((at - p.pressPosition).length() < threshold) return;
        p.dragging = true;
        event.dragging = true;
        // The move that crosses the threshold brings both onBeginDrag and, below, the first
        // onDrag.
        deliver<BeginDragHandler>(p.drag.get(), "onBeginDrag",
                                  [&](BeginDragHandler& h) { h.onBeginDrag(event); });
    }
    // If one object handles both press and drag, this is skipped: it keeps its press and can still
    // be clicked when the pointer is released over it.
    if (p.press && p.press != p.drag) {
        // The drag takes the gesture over: the pressed object lets go and will not click.
        Ref<GameObject> pressed = p.press;
        p.press.reset();
        p.eligibleForClick = false;
        deliver<PointerUpHandler>(pressed.get(), "onPointerUp",
                                  [&](PointerUpHandler& h) { h.onPointerUp(event); });
    }
    deliver<DragHandler>(p.drag.get(), "onDrag", [&](DragHandler& h) { h.onDrag(event); });
}

void EventSystem::release(Pointer& p, Vec2 at, bool cancelled) {
    Vec2 previous = p.position;
    p.position = at;
    GameObject* hit = raycast(at);
    PointerEvent event = eventFor(p, previous, hit);
    // The gesture is copied out and the pointer cleared before any handler runs, so a handler that
    // asks already finds it up. The order is up, click, end of drag, then exit; a cancel leaves
    // out only the click.
    Ref<GameObject> press = p.press;
    Ref<GameObject> drag = p.drag;
    const bool dragging = p.dragging;
    const bool click = p.eligibleForClick && !cancelled;
    p.down = false;
    p.press.reset();
    p.pressed.reset();
    p.drag.reset();
    p.dragging = false;
    p.eligibleForClick = false;

    deliver<PointerUpHandler>(press.get(), "onPointerUp",
                              [&](PointerUpHandler& h) { h.onPointerUp(event); });
    // The click goes out only if the nearest click handler under the release is the object that
    // was pressed, so sliding off a button before lifting drops it. Testing press itself keeps two
    // nulls, no press and no handler, from counting as a match.
    if (click && press && press == handlerOf<PointerClickHandler>(hit))
        deliver<PointerClickHandler>(press.get(), "onPointerClick",
                                     [&](PointerClickHandler& h) { h.onPointerClick(event); });
    if (dragging)
        deliver<EndDragHandler>(drag.get(), "onEndDrag",
                                [&](EndDragHandler& h) { h.onEndDrag(event); });
    // A lifted finger leaves whatever it was on; the mouse goes on hovering.
    updateHover(p, p.id == kMouseId && !cancelled ? hit : nullptr, event);
}

}  // namespace bw
