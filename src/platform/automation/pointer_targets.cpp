/*
 * Finds objects a tap would land on, by casting the event system's ray through an object's centre
 * and looking at what comes back. The search by name and the listing of the loaded scenes differ
 * in strictness: the listing wants an enabled pointer handler, the search does not. Without an
 * EventSystem the ray test is skipped and the object passes.
 */
#include "platform/automation/pointer_targets.h"

#include "platform/engine.h"
#include "platform/ui/input.h"

namespace bw {

namespace {

bool takesTaps(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (dynamic_cast<const PointerClickHandler*>(c.get()) ||
            dynamic_cast<const PointerDownHandler*>(c.get()))
            return true;
    }
    return false;
}

void collectTappable(Engine& engine, GameObject& object, std::vector<GameObject*>& out) {
    // An inactive or dying object ends the walk for its whole subtree, not just for itself.
    if (!object.activeSelf() || object.destroyPending()) return;
    if (object.hasRect() && takesTaps(object) && reachableAtCentre(engine, object))
        out.push_back(&object);
    for (const auto& child : object.children())
        collectTappable(engine, *child, out);
}

}  // namespace

Vec2 objectCentre(const GameObject& object) {
    // Corners 0 and 2 are diagonal opposites, so their mean is the centre even of a turned
    // rectangle.
    auto c = object.worldCorners();
    return (c[0] + c[2]) * 0.5f;
}

bool reachableAtCentre(Engine& engine, const GameObject& object) {
    EventSystem* events = engine.subsystem<EventSystem>();
    if (!events) return true;
    GameObject* hit = events->raycast(engine.worldToScreen(objectCentre(object)));
    // A child in front counts as the object, as with a label lying on its button.
    return hit && (hit == &object || hit->isChildOf(object));
}

GameObject* findTappable(Engine& engine, const std::string& name) {
    EventSystem* events = engine.subsystem<EventSystem>();
    // Several objects can share the name; a covered or inactive one is passed over for the next.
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
    std::vector<GameObject*> out;
    if (Scene* scene = engine.activeScene())
        for (const auto& r : scene->roots())
            collectTappable(engine, *r, out);
    for (const auto& r : engine.persistentScene().roots())
        collectTappable(engine, *r, out);
    return out;
}

}  // namespace bw
