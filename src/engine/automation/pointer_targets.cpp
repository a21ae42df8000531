/*
 * Finds what a pointer could press or drag right now. Handler checks and the event system's
 * raycast act as filters over a walk from the active scene's roots to the persistent ones, while
 * receiverAt goes the other way, from a screen point up to a handler. Nothing is cached, and the
 * raw pointers handed out own nothing.
 */
#include "engine/automation/pointer_targets.h"

#include "engine/core/engine.h"
#include "engine/ui/input.h"

namespace bw {

namespace {

template <class... Handlers>
bool hasEnabled(const GameObject& object) {
    // A handler counts only while its component is enabled, so an object whose one button is
    // switched off is no target.
    auto any = [](const auto& found) {
        for (const auto& m : found)
            if (m.component->enabled()) return true;
        return false;
    };
    return (any(object.componentsOfType<Handlers>()) || ...);
}

bool takesTaps(const GameObject& object) {
    return hasEnabled<PointerClickHandler, PointerDownHandler>(object);
}

bool takesDrags(const GameObject& object) {
    return hasEnabled<BeginDragHandler, DragHandler, InitializePotentialDragHandler>(object);
}

template <typename Keep>
void collect(GameObject& object, const Keep& keep, std::vector<GameObject*>& out) {
    // An inactive or dying object ends the walk for its whole subtree. Testing activeSelf is
    // enough, because each parent has already passed on the way down.
    if (!object.activeSelf() || object.destroyPending()) return;
    // An object without a rectangle is left out, yet its children are still visited.
    if (object.hasRect() && keep(object)) out.push_back(&object);
    for (const auto& child : object.children())
        collect(*child, keep, out);
}

template <typename Keep>
std::vector<GameObject*> collectAll(Engine& engine, const Keep& keep) {
    std::vector<GameObject*> out;
    if (Scene* scene = engine.activeScene())
        for (const auto& r : scene->roots())
            collect(*r, keep, out);
    for (const auto& r : engine.persistentScene().roots())
        collect(*r, keep, out);
    return out;
}

}  // namespace

Vec2 objectCentre(const GameObject& object) {
    auto c = object.worldCorners();
    // The midpoint of two opposite corners is the centre even when the rectangle is rotated: (10,
    // 20) and (110, 60) give (60, 40).
    return (c[0] + c[2]) * 0.5f;
}

bool reachableAtCentre(Engine& engine, const GameObject& object) {
    EventSystem* events = engine.subsystem<EventSystem>();
    // With no event system nothing can cover the object, so it counts as reachable; receiverAt
    // answers null in the same case.
    if (!events) return true;
    GameObject* hit = events->raycast(engine.worldToScreen(objectCentre(object)));
    return hit && (hit == &object || hit->isChildOf(object));
}

GameObject* findTappable(Engine& engine, const std::string& name) {
    EventSystem* events = engine.subsystem<EventSystem>();
    for (GameObject* o : engine.findAll(name)) {
        if (!o->activeInHierarchy()) continue;
        if (!events) return o;
        // A parent hit counts too: an object without a graphic of its own is tapped through it.
        GameObject* hit = events->raycast(engine.worldToScreen(objectCentre(*o)));
        if (hit && (hit == o || hit->isChildOf(*o) || o->isChildOf(*hit))) return o;
    }
    return nullptr;
}

std::vector<GameObject*> tappableObjects(Engine& engine) {
    // The handler test comes first, so a raycast is spent only on objects that take taps.
    return collectAll(
        engine, [&](const GameObject& o) { return takesTaps(o) && reachableAtCentre(engine, o); });
}

std::vector<GameObject*> dragAreas(Engine& engine) {
    // No raycast here: an area covered at its centre is still listed.
    return collectAll(engine, [](const GameObject& o) { return takesDrags(o); });
}

std::vector<GameObject*> taggedObjects(Engine& engine, const std::string& tag) {
    return collectAll(engine, [&](const GameObject& o) { return o.tag() == tag; });
}

GameObject* receiverAt(Engine& engine, Vec2 screen) {
    EventSystem* events = engine.subsystem<EventSystem>();
    if (!events) return nullptr;
    for (GameObject* o = events->raycast(screen); o; o = o->parent())
        if (takesTaps(*o) || takesDrags(*o)) return o;
    return nullptr;
}

std::string objectPath(const GameObject& object) {
    std::string path = object.name();
    for (const GameObject* p = object.parent(); p; p = p->parent())
        path = p->name() + "/" + path;
    return path;
}

}  // namespace bw
