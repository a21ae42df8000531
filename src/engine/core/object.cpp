/*
 * Runs the object tree: ownership, lifecycle callbacks, routines, cloning and transforms. A
 * GameObject owns its children and components, while parent_, owner_, scene_ and engine_ are plain
 * back pointers that must be set again whenever something moves. Activation calls awake once and
 * then onEnable; deactivation calls onDisable and ends routines; markDestroyed adds onDestroy.
 * awoken_ and enabledCalled_ record what has run, so that callbacks come in pairs. Those callbacks
 * may change the tree or the routine list while it is being walked, hence the loops by index or
 * id.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace bw {

// ---------------------------------------------------------------- Component

namespace {
// Built on first call, so types can be listed during static initialisation, whatever order the
// files are initialised in.
std::vector<const std::type_info*>& listedTypes() {
    static std::vector<const std::type_info*> types;
    return types;
}
}  // namespace

const std::vector<const std::type_info*>& componentTypes() {
    return listedTypes();
}

bool listComponentType(const std::type_info& type) {
    auto& types = listedTypes();
    // Compares the type_info objects by value, not by address, since one type may have several of
    // them across shared libraries.
    if (std::none_of(types.begin(), types.end(), [&](const auto* t) { return *t == type; }))
        types.push_back(&type);
    return true;
}

// Member-function operations are copied; bound ones capture another object and are not.
Component::Component(const Component& other) : enabled_(other.enabled_), ops_(other.ops_) {}

Component::~Component() = default;

// For code that cannot go on without an engine. Methods such as invoke and startRoutine test
// owner_->engine_ themselves and return quietly instead.
Engine& Component::engine() const {
    Engine* e = gameObject().engine_;
    if (!e) [[unlikely]]
        throw MissingReferenceError(typeName(typeid(*this)) + " on " + owner_->path() +
                                    " has no engine: its object is in no scene");
    return *e;
}

Engine& GameObject::boundEngine() const {
    if (!engine_) [[unlikely]]
        throw MissingReferenceError(path() + " has no engine: it is in no scene");
    return *engine_;
}

void Component::throwDetached() const {
    throw MissingReferenceError(typeName(typeid(*this)) + " is on no object");
}

// The flag is stored in every case, but callbacks run only for an active object with an engine
// whose scene is not being built. Otherwise propagateActivation catches up later from enabled_ and
// enabledCalled_.
void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_ || !owner_->engine_ || !owner_->activeInHierarchy()) return;
    if (owner_->scene_ && owner_->scene_->building()) return;
    // onEnable must not come before awake, so a component that has not woken is left to
    // propagateActivation. enabledCalled_ is set before the call: an onEnable that disables its
    // own component then still gets the matching onDisable.
    if (enabled && awoken_ && !enabledCalled_) {
        enabledCalled_ = true;
        guarded(*this, "onEnable", [this] { onEnable(); });
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        guarded(*this, "onDisable", [this] { onDisable(); });
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::registerOp(std::string name, std::function<void()> op) {
    // callOp looks in ops_ first, so an entry left there would hide the new one. As copies take
    // over ops_ but not boundOps_, a copied component lacks this name until it is registered
    // again.
    ops_.erase(name);
    boundOps_[std::move(name)] = std::move(op);
}

bool Component::hasOp(const std::string& name) const {
    return ops_.count(name) != 0 || boundOps_.count(name) != 0;
}

void Component::callOp(const std::string& name) {
    // Copies: an operation may replace itself while it runs.
    if (auto it = ops_.find(name); it != ops_.end()) {
        auto op = it->second;
        op(*this);
    } else if (auto bound = boundOps_.find(name); bound != boundOps_.end()) {
        auto op = bound->second;
        op();
    } else {
        logWarning("No operation named " + name + " on " + (owner_ ? owner_->name() : "?"));
    }
}

// The name is checked now, so a wrong one is reported at the call and not after the delay. A
// negative delay counts as 0, and without an engine there is no clock to schedule by, so nothing
// happens.
void Component::invoke(const std::string& name, float delaySeconds) {
    if (!owner_ || !owner_->engine_) return;
    if (!hasOp(name)) {
        logWarning("Cannot invoke " + name + ": no such operation on " + owner_->name());
        return;
    }
    Engine& e = *owner_->engine_;
    e.scheduleInvoke(*this, name, e.clock().time() + std::max(0.0f, delaySeconds));
}

void Component::cancelInvoke(const std::string& name) {
    if (owner_ && owner_->engine_) owner_->engine_->cancelInvokes(*this, &name);
}

void Component::cancelInvoke() {
    // A null name, where the overload above passes one, asks for every pending call of this
    // component.
    if (owner_ && owner_->engine_) owner_->engine_->cancelInvokes(*this, nullptr);
}

bool Component::isInvoking(const std::string& name) const {
    return owner_ && owner_->engine_ && owner_->engine_->hasInvoke(*this, &name);
}

bool Component::isInvoking() const {
    return owner_ && owner_->engine_ && owner_->engine_->hasInvoke(*this, nullptr);
}

// Returns 0 when nothing was started: the routine is already done, there is no engine, or the
// object is inactive.
RoutineId Component::startRoutine(Routine routine) {
    if (routine.done() || !owner_ || !owner_->engine_) return 0;
    if (!owner_->activeInHierarchy()) {
        logWarning("Routine not started: " + owner_->name() + " is inactive");
        return 0;
    }
    Engine& e = *owner_->engine_;
    RoutineId id = e.nextRoutineId();
    routine.setId(id);
    // The clock and the id must be in place before resume, which runs the body straight away.
    routine.promise().clock = &e.clock();
    routines_.push_back(std::move(routine));
    resume(id, e.clock().frameCount(),
           WaitKind::None);  // runs up to its first wait, as a call would
    // A routine that finished without waiting is removed here. Its id is still returned, and
    // stopRoutine simply finds nothing for it.
    sweepRoutines();
    return id;
}

void Component::resume(RoutineId id, long frame, WaitKind phase) {
    // Found again after the resume: routines it starts may move the list.
    auto find = [this, id] {
        return std::find_if(routines_.begin(), routines_.end(),
                            [id](const Routine& r) { return r.id() == id; });
    };
    auto it = find();
    if (it == routines_.end()) return;
    // The handle is copied out because the iterator may be invalid once the body has run.
    auto handle = it->handle();
    // While this is set, sweepRoutines leaves the routine alone. A routine that stops itself is
    // therefore only marked, and its coroutine is not destroyed while it is still executing.
    it->setRunning(true);
    handle.resume();
    it = find();
    if (it == routines_.end()) return;
    it->setRunning(false);
    auto& p = it->promise();
    // Records the pass in which the routine stopped, so that resumeRoutines does not resume it
    // again in the same one. Only two passes per frame are told apart: EndOfFrame and everything
    // else, stored as None.
    p.suspendFrame = frame;
    p.suspendPhase = phase == WaitKind::EndOfFrame ? WaitKind::EndOfFrame : WaitKind::None;
    // The exchange empties p.error, so an exception is reported once.
    if (auto error = std::exchange(p.error, nullptr)) reportEscaped(*this, "routine", error);
    // A finished routine is marked as cancelled, because that is what sweepRoutines looks for.
    if (it->done()) it->cancel();
}

void Component::stopRoutine(RoutineId id) {
    for (auto& r : routines_)
        if (r.id() == id) r.cancel();
    // Removes what was just marked, except a routine that is running now; that one goes at a later
    // sweep, once resume has cleared its flag.
    sweepRoutines();
}

void Component::stopAllRoutines() {
    for (auto& r : routines_)
        r.cancel();
    sweepRoutines();
}

void Component::sweepRoutines() {
    std::erase_if(routines_, [](const Routine& r) { return r.cancelled() && !r.running(); });
}

void Component::resumeRoutines(WaitKind phase, double now, long frame) {
    // Lets a timed wait end in this frame when rounding leaves the clock a hair short: with
    // untilTime 2.0 and now 1.999995, the sum is 2.000005 and the wait is over.
    constexpr double kEpsilon = 1e-5;
    // Routines started while this runs join the list; walk by id so none is resumed twice.
    std::vector<RoutineId> ids;
    ids.reserve(routines_.size());
    for (auto& r : routines_)
        ids.push_back(r.id());
    for (RoutineId id : ids) {
        auto it = std::find_if(routines_.begin(), routines_.end(),
                               [id](const Routine& r) { return r.id() == id; });
        // Checked for each id, since a routine resumed earlier in this loop may have stopped or
        // removed this one.
        if (it == routines_.end() || it->cancelled() || it->done()) continue;
        auto& p = it->promise();
        // A routine that stopped in frame 7's ordinary pass to wait for EndOfFrame goes on in
        // frame 7's end pass, as the passes differ. One that waits for EndOfFrame again from
        // within the end pass has to wait for frame 8.
        bool samePass = p.suspendFrame == frame &&
                        (phase == WaitKind::EndOfFrame) == (p.suspendPhase == WaitKind::EndOfFrame);
        if (samePass) continue;
        bool due = false;
        bool threw = false;
        switch (p.wait) {
            case WaitKind::Seconds:
                due = phase != WaitKind::EndOfFrame && now + kEpsilon >= p.untilTime;
                break;
            case WaitKind::NextFrame:
                due = phase != WaitKind::EndOfFrame;
                break;
            case WaitKind::EndOfFrame:
                due = phase == WaitKind::EndOfFrame;
                break;
            case WaitKind::Until:
                // The condition is outside code and may change routines_, so neither it nor p is
                // used after the call; the steps below go by id.
                if (phase != WaitKind::EndOfFrame && p.condition)
                    threw = !guarded(*this, "routine condition", [&] { due = p.condition(); });
                break;
            case WaitKind::None:
                due = true;
                break;
        }
        if (threw) {  // a condition that throws ends its routine
            stopRoutine(id);
            continue;
        }
        if (due) resume(id, frame, phase);
    }
    sweepRoutines();
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // Names are given first, while path() can still walk up through the parents.
    nameWatchedLives();
    lifetime_.end();
    // Children first, then components, so a component's destructor still sees its object.
    children_.clear();
    // Every component's life ends before the first one is destroyed, so no destructor runs while a
    // sibling still counts as alive.
    for (auto& c : components_)
        c->lifetime_.end();
    componentsChanged();
    components_.clear();
}

void GameObject::nameWatchedLives() {
    // Only for lives a Ref still watches: an error then says what it pointed at.
    std::string where;
    auto name = [&](Lifetime& life) {
        if (!life.watched() || life.named()) return;
        // The path is built at most once, and only if some life needs it, since it walks all the
        // ancestors.
        if (where.empty()) where = path();
        life.name(where);
    };
    name(lifetime_);
    for (auto& c : components_)
        name(c->lifetime_);
}

// Names a whole subtree while it still hangs in its place. The destructors call nameWatchedLives
// again later, but lives that already have a name keep it.
void GameObject::nameWatchedLivesBelow() {
    nameWatchedLives();
    for (auto& ch : children_)
        ch->nameWatchedLivesBelow();
}

// Collects the names from this object up to the root and joins them in reverse, as in
// "Canvas/Panel/Button".
std::string GameObject::path() const {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = this; o; o = o->parent_)
        chain.push_back(o);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->name_;
    }
    return out;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    bool was = activeInHierarchy();
    active_ = active;
    bool now = activeInHierarchy();
    // Compares the effective state, not the flag: under an inactive parent only active_ changes,
    // and no callback runs until the parent is activated.
    if (was != now && engine_ && !(scene_ && scene_->building())) propagateActivation(now);
}

void GameObject::propagateActivation(bool nowActive) {
    // Index loops: callbacks may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        // The pointer stays good if a callback makes components_ grow, because the vector moves
        // the unique_ptrs and not the components.
        Component* c = components_[i].get();
        if (nowActive) {
            // awake runs once per component, even for a disabled one, and its flag is set first so
            // that a nested activation does not repeat it.
            if (!c->awoken_) {
                c->awoken_ = true;
                guarded(*c, "awake", [c] { c->awake(); });
            }
            // Activity is tested again because awake may have just switched the object off.
            if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy()) {
                c->enabledCalled_ = true;
                guarded(*c, "onEnable", [c] { c->onEnable(); });
            }
        } else {
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                guarded(*c, "onDisable", [c] { c->onDisable(); });
            }
            // Routines end for good here, including those of disabled components; activating the
            // object again does not bring them back.
            c->stopAllRoutines();
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        GameObject* ch = children_[i].get();
        // A child whose own flag is off was inactive before and stays so, and its subtree is
        // skipped with it.
        if (ch->active_) ch->propagateActivation(nowActive);
    }
}

void GameObject::wakeComponents() {
    if (!activeInHierarchy()) return;
    propagateActivation(true);
}

GameObject& GameObject::root() {
    GameObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return *o;
}

GameObject* GameObject::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

// The list that owns this object: the parent's children, or the scene's roots for a top-level
// object. Null when it has neither, as for one that was just created.
std::vector<std::unique_ptr<GameObject>>* GameObject::siblings() const {
    if (parent_) return &parent_->children_;
    if (scene_) return &scene_->roots_;
    return nullptr;
}

std::optional<std::size_t> GameObject::placeAmongSiblings() const {
    if (auto* list = siblings())
        for (std::size_t i = 0; i < list->size(); ++i)
            if ((*list)[i].get() == this) return i;
    return std::nullopt;
}

int GameObject::siblingIndex() const {
    auto at = placeAmongSiblings();
    if (!at) {
        logWarning("Sibling index of " + name_ + ": it is in no scene and has no parent");
        return 0;
    }
    return static_cast<int>(*at);
}

void GameObject::setSiblingIndex(int index) {
    auto at = placeAmongSiblings();
    if (!at) {
        logWarning("Cannot move " + name_ + " among siblings: it is in no scene and has no parent");
        return;
    }
    auto& list = *siblings();
    auto self = std::move(list[*at]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(*at));
    // The index counts places after the object has been taken out: in A, B, C, moving A to 1 gives
    // B, A, C. Values out of range go to the nearest end.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(self));
}

void GameObject::setAsLastSibling() {
    // Larger than any real list; setSiblingIndex clamps it to the end.
    setSiblingIndex(1 << 30);
}
void GameObject::setAsFirstSibling() {
    setSiblingIndex(0);
}

// Follows the names one level at a time, and the first child with a matching name wins. There is
// no going back: with two children "Panel" of which only the second has a "Button", "Panel/Button"
// gives null. An empty path also gives null, not this object.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& ch : at->children_)
            if (ch->name_ == part) {
                next = ch.get();
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at == this ? nullptr : at);
}

// Searches depth first, so a match deep under the first child is found before a direct second
// child of that name.
GameObject* GameObject::findDescendant(std::string_view name) const {
    for (auto& ch : children_) {
        if (ch->name_ == name) return ch.get();
        if (auto* found = ch->findDescendant(name)) return found;
    }
    return nullptr;
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

GameObject& GameObject::addChild(std::string name) {
    return addChild(std::make_unique<GameObject>(std::move(name)));
}

GameObject& GameObject::addChild(std::unique_ptr<GameObject> child) {
    if (!child) [[unlikely]]
        throw MissingReferenceError("No object to add under " + path());
    GameObject& ref = *child;
    child->parent_ = this;
    children_.push_back(std::move(child));
    // The whole subtree needs its scene and engine before it wakes, because awake and onEnable may
    // ask for them.
    ref.bindTo(scene_, engine_);
    if (engine_ && !(scene_ && scene_->building())) ref.wakeComponents();
    return ref;
}

// Keeps a subtree consistent: every object below gets the same scene and engine as its top.
void GameObject::bindTo(Scene* scene, Engine* engine) {
    scene_ = scene;
    engine_ = engine;
    for (auto& ch : children_)
        ch->bindTo(scene, engine);
}

// Hands ownership to the caller, so dropping the result destroys the object. A child loses its
// parent_ but keeps scene_ and engine_ until it is bound again; null means that no owner was
// found.
std::unique_ptr<GameObject> GameObject::detach() {
    if (parent_) {
        auto& list = parent_->children_;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == this) {
                auto self = std::move(*it);
                list.erase(it);
                parent_ = nullptr;
                return self;
            }
        return nullptr;
    }
    if (scene_) return scene_->release(*this);
    return nullptr;
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
    // Moving an object under itself or one of its descendants would close a loop that owns itself,
    // and every walk up parent_ would run forever.
    if (newParent == parent_ || newParent == this || (newParent && newParent->isChildOf(*this)))
        return;
    // The position, the activity and the target scene depend on the present parent, so they are
    // read before detach.
    Vec3 world = position();
    bool was = activeInHierarchy();
    Scene* targetScene = newParent ? newParent->scene_ : scene_;
    auto self = detach();
    if (!self) return;
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
        bindTo(newParent->scene_, newParent->engine_);
    } else if (targetScene) {
        targetScene->adopt(std::move(self));
    }
    // Only the position is kept; rotation and scale stay local and may look different under the
    // new parent. This comes before the callbacks, which then see the final place.
    if (worldPositionStays) setPosition(world);
    bool now = activeInHierarchy();
    if (was != now && engine_) propagateActivation(now);
}

// Takes ownership and, on an active object, does at once for this component what
// propagateActivation does for all. On an inactive object or in a scene being built, the component
// stays asleep until activation.
void GameObject::attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = this;
    components_.push_back(std::move(component));
    componentsChanged();
    if (engine_ && !(scene_ && scene_->building()) && activeInHierarchy()) {
        c->awoken_ = true;
        guarded(*c, "awake", [c] { c->awake(); });
        if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy()) {
            c->enabledCalled_ = true;
            guarded(*c, "onEnable", [c] { c->onEnable(); });
        }
    }
}

void GameObject::destroyComponent(Component& component) {
    if (engine_) engine_->destroy(component);
}

bool GameObject::persistent() const {
    return engine_ && scene_ == &engine_->persistentScene();
}

// Runs the farewell callbacks but frees nothing. The flag makes a second call harmless, also when
// it comes from a callback. onDisable precedes onDestroy, a component that never woke gets no
// onDestroy, and an object's own components come before its children.
void GameObject::markDestroyed() {
    if (destroyPending_) return;
    destroyPending_ = true;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            guarded(*c, "onDisable", [c] { c->onDisable(); });
        }
        if (c->awoken_) guarded(*c, "onDestroy", [c] { c->onDestroy(); });
        c->stopAllRoutines();
        if (engine_) engine_->cancelInvokes(*c, nullptr);
    }
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->markDestroyed();
}

// Copies a subtree without a scene, an engine or any callback, noting in map which copy belongs to
// which original. Components are pushed directly rather than through attach, so they wake only
// when the finished copy is added to a parent.
std::unique_ptr<GameObject> GameObject::cloneInto(CloneMap& map) const {
    auto copy = std::make_unique<GameObject>(name_);
    map.objects_[this] = copy.get();
    copy->tag_ = tag_;
    copy->layer_ = layer_;
    copy->active_ = active_;
    copy->localPosition_ = localPosition_;
    copy->localScale_ = localScale_;
    copy->localRotation_ = localRotation_;
    copy->hasRect_ = hasRect_;
    copy->rect_ = rect_;
    for (auto& c : components_) {
        auto cc = c->clone();
        map.components_[c.get()] = cc.get();
        cc->owner_ = copy.get();
        copy->components_.push_back(std::move(cc));
        copy->componentsChanged();
    }
    for (auto& ch : children_) {
        auto cch = ch->cloneInto(map);
        cch->parent_ = copy.get();
        copy->children_.push_back(std::move(cch));
    }
    return copy;
}

GameObject& GameObject::clone(GameObject& parent) const {
    CloneMap map;
    auto copy = cloneInto(map);
    // Needs the whole subtree to be copied first, as a component may refer to an object that comes
    // later in the walk. It also has to precede addChild, whose awake calls would otherwise see
    // references to the originals.
    for (auto& [original, made] : map.components_)
        made->remapReferences(map);
    return parent.addChild(std::move(copy));
}

// Null for anything outside the copied subtree, which lets a caller tell references to redirect
// from those that point elsewhere.
GameObject* CloneMap::map(const GameObject* original) const {
    auto it = objects_.find(original);
    return it == objects_.end() ? nullptr : it->second;
}

Component* CloneMap::map(const Component* original) const {
    auto it = components_.find(original);
    return it == components_.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- transforms

RectTransform& GameObject::makeRect() {
    hasRect_ = true;
    return rect_;
}

// A top-level object is laid out against the canvas. Under a parent without a rectangle the size
// is zero, so the anchors have no effect and sizeDelta alone gives the size.
Vec2 GameObject::parentRectSize() const {
    if (parent_) return parent_->hasRect_ ? parent_->rectSize() : Vec2{};
    return engine_ ? engine_->canvasSize() : Engine::kReferenceResolution;
}

Vec2 GameObject::parentRectMin() const {
    if (parent_) return parent_->hasRect_ ? parent_->rect().min() : Vec2{};
    return {};
}

// The point in the parent's space from which anchoredPosition is measured. Where the anchors are
// apart, the pivot picks the place between them: anchors 0 and 1 with pivot 0.5 give the middle of
// the parent.
Vec2 GameObject::anchorReference() const {
    Vec2 size = parentRectSize();
    Vec2 anchor{lerp(rect_.anchorMin.x, rect_.anchorMax.x, rect_.pivot.x),
                lerp(rect_.anchorMin.y, rect_.anchorMax.y, rect_.pivot.y)};
    return parentRectMin() + scaled(size, anchor);
}

Vec2 GameObject::rectSize() const {
    if (!hasRect_) return {};
    Vec2 parentSize = parentRectSize();
    // The anchors take a share of the parent and sizeDelta adjusts it: in a parent 100 wide,
    // anchors 0 and 1 with a sizeDelta of -20 give a width of 80. parentRectSize calls back here
    // for the parent, so the cost grows with depth.
    return scaled(parentSize, rect_.anchorMax - rect_.anchorMin) + rect_.sizeDelta;
}

Rect GameObject::rect() const {
    Vec2 s = rectSize();
    return {-rect_.pivot.x * s.x, -rect_.pivot.y * s.y, s.x, s.y};
}

// How far the lower left corner lies from the lower left anchor. With sizeDelta -20, pivot 0.5 and
// anchoredPosition 0 on an axis, offsetMin is 10 and offsetMax is -10, a margin of 10 on both
// sides.
Vec2 GameObject::offsetMin() const {
    return rect_.anchoredPosition - scaled(rect_.sizeDelta, rect_.pivot);
}

Vec2 GameObject::offsetMax() const {
    return rect_.anchoredPosition + scaled(rect_.sizeDelta, Vec2{1, 1} - rect_.pivot);
}

void GameObject::setOffsetMin(Vec2 v) {
    // Moves one corner and leaves offsetMax as it was. Taking offsetMin from 10 to 30 in the case
    // above makes sizeDelta -40 and anchoredPosition 10, so offsetMax is still 10 - 20 = -10.
    Vec2 offset = v - offsetMin();
    rect_.sizeDelta -= offset;
    rect_.anchoredPosition += scaled(offset, Vec2{1, 1} - rect_.pivot);
}

void GameObject::setOffsetMax(Vec2 v) {
    Vec2 offset = v - offsetMax();
    rect_.sizeDelta += offset;
    rect_.anchoredPosition += scaled(offset, rect_.pivot);
}

// Solves rectSize for sizeDelta: a width of 80 with anchors 0 and 1 in a parent 100 wide needs 80
// - 100 = -20. The result holds for the parent's present size.
void GameObject::setSizeWithCurrentAnchors(Axis axis, float size) {
    Vec2 parentSize = parentRectSize();
    if (axis == Axis::Horizontal)
        rect_.sizeDelta.x = size - parentSize.x * (rect_.anchorMax.x - rect_.anchorMin.x);
    else
        rect_.sizeDelta.y = size - parentSize.y * (rect_.anchorMax.y - rect_.anchorMin.y);
}

Vec3 GameObject::localPosition() const {
    if (!hasRect_) return localPosition_;
    // With a rectangle, x and y are worked out from the anchors on every call and follow the
    // parent's size; only z comes from localPosition_. setLocalPosition reverses the same sum.
    Vec2 p = anchorReference() + rect_.anchoredPosition;
    return {p.x, p.y, localPosition_.z};
}

void GameObject::setLocalPosition(Vec3 p) {
    if (hasRect_) {
        rect_.anchoredPosition = p.xy() - anchorReference();
        localPosition_.z = p.z;
    } else {
        localPosition_ = p;
    }
}

Affine GameObject::localMatrix() const {
    Vec3 p = localPosition();
    return Affine::trs(p.xy(), localRotation_.z, localScale_.xy());
}

// Puts each ancestor's matrix on the left, from the nearest up to the root, so the local transform
// acts first on a point.
Affine GameObject::worldMatrix() const {
    Affine m = localMatrix();
    for (const GameObject* o = parent_; o; o = o->parent_)
        m = o->localMatrix() * m;
    return m;
}

Vec3 GameObject::position() const {
    Vec3 local = localPosition();
    Vec2 w = parent_ ? parent_->worldMatrix().apply(local.xy()) : local.xy();
    // Only x and y go through the parents; z is the local value, and setPosition stores it back
    // the same way.
    return {w.x, w.y, local.z};
}

void GameObject::setPosition(Vec3 world) {
    // If a parent's scale is 0, inverse() returns the identity and the world position is taken as
    // the local one.
    Vec2 local = parent_ ? parent_->worldMatrix().inverse().apply(world.xy()) : world.xy();
    setLocalPosition({local.x, local.y, world.z});
}

// Clockwise from the lower left: lower left, upper left, upper right, lower right. Without a
// rectangle the size is zero and all four fall on the object's position.
std::array<Vec2, 4> GameObject::worldCorners() const {
    Rect r = rect();
    Affine m = worldMatrix();
    return {m.apply({r.x, r.y}), m.apply({r.x, r.y + r.height}),
            m.apply({r.x + r.width, r.y + r.height}), m.apply({r.x + r.width, r.y})};
}

}  // namespace bw
