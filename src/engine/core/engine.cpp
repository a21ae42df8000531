/*
 * Drives the running app: owns the active and the persistent scene, replaces the active one, and
 * runs each frame in a fixed order of phases. Work that would pull objects from under a running
 * frame is only recorded: destroy() fills queues and loadScene() a pending name, and step()
 * carries them out after its last hook, destruction before scene loads. Scene walks skip inactive
 * and dying subtrees. Lists that outlive user code hold Refs, which read as null once their target
 * is gone. Most calls into user code are guarded, so that one throwing component does not end the
 * frame for the rest.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <limits>

#include "engine/core/assets.h"
#include "engine/core/canvas.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/core/tween.h"

namespace bw {

Engine::Engine(std::unique_ptr<Services> services)
    : services_(std::move(services)),
      assets_(std::make_unique<AssetLoader>()),
      tweens_(std::make_unique<TweenManager>()) {
    // Lives as long as the engine, unlike active_, which is null until the first scene is built.
    // That is why the walks below test their scene pointers.
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", *this);
}

Engine::~Engine() {
    // From here replaceScene does nothing, so an onDestroy that asks for a scene cannot build one
    // in a dying engine.
    tearingDown_ = true;
    // Objects first: their onDestroy may still reach subsystems and services.
    if (active_) {
        // All roots are marked before any is freed.
        for (auto& r : active_->roots_)
            r->markDestroyed();
        active_.reset();
    }
    for (auto& r : persistent_->roots_)
        r->markDestroyed();
    persistent_.reset();
    // Before the subsystems: a kept clip or picture must not outlive the device it plays on.
    states_.clear();
    invokes_.clear();
    tweens_.reset();
    subsystemsByType_.clear();  // a subsystem's end may look up the others again
    subsystems_.clear();
    // Drops whatever such a late lookup put back while the subsystems were ending.
    subsystemsByType_.clear();
    assets_.reset();
}

void Engine::setScreenSize(int widthPixels, int heightPixels) {
    // At least one pixel each way: a zero size would send the logarithm below to minus infinity
    // and make the scale 0, by which screenToWorld divides.
    screen_ = {static_cast<float>(std::max(1, widthPixels)),
               static_cast<float>(std::max(1, heightPixels))};
    // Match width and height half each (logarithmic average), so a 4:3 tablet and a 19.5:9
    // phone both keep the art at a sensible size and anchors keep edges at edges.
    float lw = std::log2(screen_.x / kReferenceResolution.x);
    float lh = std::log2(screen_.y / kReferenceResolution.y);
    // The same as the geometric mean of the two ratios. Twice the reference width at the reference
    // height gives 2^0.5, about 1.41; twice the width and half the height gives 2^0 = 1.
    scale_ = std::pow(2.0f, lerp(lw, lh, 0.5f));
}

Vec2 Engine::screenToWorld(Vec2 p) const {
    // Pixels count down from the top edge, world units up from the bottom, hence the flip. With
    // scale 2 on a screen 1080 high, pixel (100, 80) is world (50, 500); worldToScreen is the
    // exact inverse.
    return {p.x / scale_, (screen_.y - p.y) / scale_};
}
Vec2 Engine::worldToScreen(Vec2 w) const {
    return {w.x * scale_, screen_.y - w.y * scale_};
}

std::optional<PixelBuffer> Engine::decodePicture(const std::filesystem::path& file, int width,
                                                 int height) {
    std::shared_ptr<PictureDecoder> decoder;
    // If the time or the size cannot be read, the key stays empty: the cache is neither searched
    // nor filled, and the decoder is left to report what is wrong with the file.
    std::error_code ec;
    const auto stamp = std::filesystem::last_write_time(file, ec);
    const auto length = ec ? 0 : std::filesystem::file_size(file, ec);
    // A file written again (a photo's name taken anew) is a new picture.
    const std::string key =
        ec ? std::string()
           : file.string() + "\n" + std::to_string(width) + "x" + std::to_string(height) + "\n" +
                 std::to_string(stamp.time_since_epoch().count()) + "\n" + std::to_string(length);
    {
        // Held only for the lookup, not for the decoding, so a slow picture does not block other
        // callers. The copied shared_ptr keeps this decoder alive even if decoder_ is replaced
        // meanwhile.
        std::lock_guard lock(decodedMutex_);
        decoder = decoder_;
        // Returns a copy, made while the lock is still held, so a later change to the cache cannot
        // touch the caller's pixels.
        if (const PixelBuffer* kept = key.empty() ? nullptr : decoded_.find(key)) return *kept;
    }
    if (!decoder) {
        logError("Cannot decode " + file.string() + ": no picture decoder");
        return std::nullopt;
    }
    std::string error;
    auto pixels = decoder->decode(file, width, height, error);
    if (!pixels) {
        logWarning("Cannot decode picture: " + error);
    } else if (!key.empty()) {
        // Locked anew, since decoder_ may have changed during the decoding. A picture from a
        // replaced decoder still goes to the caller but is not kept. The last argument of put
        // counts the pixel bytes plus the struct itself.
        std::lock_guard lock(decodedMutex_);
        if (decoder == decoder_)
            decoded_.put(key, *pixels, pixels->rgba.size() + sizeof(PixelBuffer));
    }
    return pixels;
}

// ---------------------------------------------------------------- scenes

void Engine::registerScene(const std::string& name, SceneEntry entry) {
    // Registering a name again replaces its entry.
    catalogue_[name] = std::move(entry);
}

void Engine::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        logError("Scene '" + name + "' couldn't be loaded: it is not in the catalogue");
        return;
    }
    // One slot: of several requests in a frame the last wins. The change itself comes at the end
    // of step().
    pendingLoad_ = name;
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->scene_ = name;
    if (!hasScene(name)) {
        logError("Scene '" + name + "' couldn't be loaded: it is not in the catalogue");
        // The caller still gets an object to hold, but it never becomes asyncLoad_, so
        // updateAsyncLoad does not advance it.
        return load;
    }
    const auto& keys = catalogue_[name].preload;
    load->preloadTotal_ = keys.size();
    // The callbacks hold the load weakly, so a load that nobody wants any more can die while its
    // pictures are still arriving. The handles go into held_, which keeps them until the new scene
    // stands.
    std::weak_ptr<SceneLoad> weak = load;
    for (const auto& key : keys) {
        assets_->loadPictures(key, [weak](const AssetLoadHandle& h) {
            if (auto l = weak.lock()) {
                ++l->preloaded_;
                l->held_.push_back(h);
            }
        });
    }
    // There is one slot here too: a newer request takes it, and the earlier load is no longer
    // advanced.
    asyncLoad_ = load;
    return load;
}

void Engine::updateAsyncLoad() {
    if (!asyncLoad_) return;
    auto& l = *asyncLoad_;
    float ready = l.preloadTotal_ == 0
                      ? 1.0f
                      : static_cast<float>(l.preloaded_) / static_cast<float>(l.preloadTotal_);
    // Loading fills the first 0.9, the scene change the rest: 3 of 4 keys give 0.675, and a
    // finished preload waits at 0.9 until allow_ is set. The max keeps the value from ever
    // falling.
    l.progress_ = std::max(l.progress_, 0.9f * ready);
    if (ready >= 1.0f && l.allow_) {
        auto load = asyncLoad_;
        // Emptied before the scene is built, because its builder or an awake may ask for another
        // async load; clearing the slot afterwards would lose that one. The local pointer keeps
        // this load alive meanwhile.
        asyncLoad_.reset();
        replaceScene(load->scene_);
        load->progress_ = 1.0f;
        load->done_ = true;
        // Let go only now, so the preloaded pictures stay held while the builder and the awakes
        // run.
        load->held_.clear();
    }
}

void Engine::loadSceneNow(const std::string& name) {
    if (!hasScene(name)) {
        logError("Scene '" + name + "' couldn't be loaded: it is not in the catalogue");
        return;
    }
    // Inside a frame the frame is still walking the scene's components: wait for its end.
    if (inFrame_ || replacing_) {
        logDebug("Scene '" + name + "' replaces the active one at the end of the frame");
        pendingLoad_ = name;
        return;
    }
    replaceScene(name);
}

void Engine::replaceScene(const std::string& name) {
    // Callers must have checked hasScene(): the lookup in catalogue_ below would add an empty
    // entry for an unknown name.
    if (tearingDown_) return;
    replacing_ = true;
    eachSubsystem("sceneUnloading", [this](Subsystem& s) { s.sceneUnloading(*this); });
    if (active_) {
        // Index loop: the size is read anew each round, so a root added by an onDestroy is marked
        // as well.
        for (std::size_t i = 0; i < active_->roots_.size(); ++i)
            active_->roots_[i]->markDestroyed();
        active_.reset();
    }
    // Has to follow the reset above: the owners' Refs turn null only once the old scene's objects
    // are freed. Calls owned by persistent objects stay.
    std::erase_if(invokes_, [](const PendingInvoke& p) { return !p.owner; });
    tweens_->purge();
    active_ = std::make_unique<Scene>(name, *this);
    active_->building_ = true;
    const SceneBuilder& builder = catalogue_[name].builder;
    // If the builder throws, whatever it had built so far stays and is woken below.
    guarded("the builder of scene " + name, [&] { builder(*active_); });
    active_->building_ = false;
    ++sceneLoads_;
    // Wakes the objects only after the whole scene is built, so an awake can find those built
    // after its own. replacing_ is still set, so a loadSceneNow() from an awake waits instead of
    // nesting.
    wakeScene(*active_);
    replacing_ = false;
}

// Runs one hook on every subsystem in list order. An exception is reported under the subsystem's
// type and hook name and counted in faults_, and the remaining subsystems still get their turn.
template <class Hook>
void Engine::eachSubsystem(const char* hook, Hook&& run) {
    // Index loop: a hook may add a subsystem.
    for (std::size_t i = 0; i < subsystems_.size(); ++i) {
        // Refers to the subsystem itself, not to its slot in the vector, so it holds even when an
        // addition makes the vector grow.
        Subsystem& system = *subsystems_[i];
        try {
            run(system);
        } catch (...) {
            reportEscaped(typeName(typeid(system)) + "." + hook, std::current_exception(),
                          &faults_);
        }
    }
}

void Engine::wakeScene(Scene& scene) {
    // Index loop: an awake may move its object to the persistent scene or destroy it.
    std::vector<Ref<GameObject>> roots;
    // The list of roots is copied first, as Refs: one moved away is still woken, one that was
    // freed is skipped.
    for (auto& r : scene.roots_)
        roots.emplace_back(r.get());
    for (auto& r : roots)
        if (r) r->wakeComponents();
}

void Engine::dontDestroyOnLoad(GameObject& object) {
    // Always moves the whole tree: asked for a child, it takes the child's root with everything
    // below it.
    GameObject& root = object.root();
    if (root.scene_ == persistent_.get()) return;
    Scene* from = root.scene_;
    if (!from) return;
    // Ownership passes through self, so the tree is not freed between the two scenes.
    auto self = from->release(root);
    if (self) persistent_->adopt(std::move(self));
}

// ---------------------------------------------------------------- objects

std::vector<GameObject*> Engine::roots() const {
    std::vector<std::pair<int, GameObject*>> ordered;
    auto add = [&](const Scene* s, int base) {
        if (!s) return;
        for (auto& r : s->roots_) {
            auto* canvas = r->getComponent<Canvas>();
            ordered.emplace_back(base + (canvas ? canvas->sortingOrder : 0), r.get());
        }
    };
    add(active_.get(), 0);
    add(persistent_.get(), 0);
    // Stable, so on equal order the active scene's roots come before the persistent ones and are
    // drawn beneath them. A persistent canvas of order 3 still lies below an active one of order
    // 5.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<GameObject*> out;
    for (auto& [order, o] : ordered)
        out.push_back(o);
    return out;
}

namespace {
// Depth first, a parent before its children. An inactive or dying object hides its whole subtree,
// even children that are active themselves.
GameObject* findIn(GameObject* o, std::string_view name) {
    if (!o->activeSelf() || o->destroyPending()) return nullptr;
    if (o->name() == name) return o;
    for (auto& ch : o->children())
        if (auto* f = findIn(ch.get(), name)) return f;
    return nullptr;
}
// Goes on below a match, so objects of the same name nested in each other are all listed.
void findAllIn(GameObject* o, std::string_view name, std::vector<GameObject*>& out) {
    if (!o->activeSelf() || o->destroyPending()) return;
    if (o->name() == name) out.push_back(o);
    for (auto& ch : o->children())
        findAllIn(ch.get(), name, out);
}
}  // namespace

GameObject* Engine::find(std::string_view name) const {
    // The active scene is searched first, so its object wins over a persistent one of the same
    // name.
    for (const Scene* s : {active_.get(), persistent_.get()}) {
        if (!s) continue;
        for (auto& r : s->roots_)
            if (auto* f = findIn(r.get(), name)) return f;
    }
    return nullptr;
}

std::vector<GameObject*> Engine::findAll(std::string_view name) const {
    std::vector<GameObject*> out;
    for (const Scene* s : {active_.get(), persistent_.get()}) {
        if (!s) continue;
        for (auto& r : s->roots_)
            findAllIn(r.get(), name, out);
    }
    return out;
}

void Engine::destroy(GameObject& object) {
    // A second call for the same object changes nothing. The object stays in memory, skipped by
    // the walks, until flushDestroys().
    if (object.destroyPending_) return;
    destroyQueue_.emplace_back(&object);
    object.markDestroyed();
}

void Engine::destroy(Component& component) {
    // A component may be queued twice: the first entry frees it, and the second finds a null Ref.
    componentDestroyQueue_.emplace_back(&component);
}

void Engine::flushDestroys() {
    // Taken out first, so what an onDisable or onDestroy destroys goes into a fresh queue.
    // Components queued that way wait for the next flush; objects are still caught below, because
    // their queue is taken only after this loop.
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& ref : components) {
        Component* c = ref.get();
        if (!c || !c->owner_) continue;
        if (c->enabledCalled_) {
            // Cleared before the call, so a throwing onDisable leaves the component marked as
            // disabled already.
            c->enabledCalled_ = false;
            guarded(*c, "onDisable", [c] { c->onDisable(); });
        }
        // A component that never awoke has nothing to undo and gets no onDestroy.
        if (c->awoken_) guarded(*c, "onDestroy", [c] { c->onDestroy(); });
        cancelInvokes(*c, nullptr);
        if (c->lifetime_.watched())
            c->lifetime_.name("the " + typeName(typeid(*c)) + " on " + c->owner_->path());
        GameObject* owner = c->owner_;
        auto& list = owner->components_;
        // Looked up only after the hooks have run, since they may have changed the list.
        auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
        std::unique_ptr<Component> gone;
        if (it != list.end()) {
            gone = std::move(*it);
            list.erase(it);
        }
        owner->componentsChanged();
        gone.reset();  // its destructor finds its object's list without it
    }
    // An object whose parent was freed earlier in this loop went with it, and its Ref is null.
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& ref : objects) {
        GameObject* o = ref.get();
        if (!o) continue;
        o->nameWatchedLivesBelow();  // before detaching cuts the path short
        auto owned = o->detach();    // freed here, with its children
    }
    std::erase_if(invokes_, [](const PendingInvoke& p) { return !p.owner; });
}

// The order is also the order of updates: active scene before persistent, parent before children.
// The raw pointers hold only while nothing is freed, which inside a frame means until
// flushDestroys().
std::vector<Component*> Engine::liveComponents() const {
    std::vector<Component*> out;
    auto walk = [&out](auto&& self, GameObject* o) -> void {
        if (!o->activeSelf() || o->destroyPending()) return;
        for (auto& c : o->components_)
            if (c->enabled_) out.push_back(c.get());
        for (auto& ch : o->children_)
            self(self, ch.get());
    };
    for (const Scene* s : {active_.get(), persistent_.get()}) {
        if (!s) continue;
        for (auto& r : s->roots_)
            walk(walk, r.get());
    }
    return out;
}

// ---------------------------------------------------------------- timed calls

void Engine::scheduleInvoke(Component& owner, const std::string& name, double due) {
    // The Ref tells whether the owner still lives; the raw pointer is a key that is compared and
    // never followed. The sequence number keeps calls due at the same time in the order they were
    // made.
    invokes_.push_back({Ref<Component>(&owner), &owner, name, due, ++invokeSeq_});
}

void Engine::cancelInvokes(const Component& owner, const std::string* name) {
    // A null name cancels all of the owner's calls.
    std::erase_if(invokes_, [&](const PendingInvoke& p) {
        return p.key == &owner && (!name || p.name == *name);
    });
}

bool Engine::hasInvoke(const Component& owner, const std::string* name) const {
    // Asks for a living owner too: a new component may lie at the address of a freed one whose
    // call has not been swept out yet.
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const PendingInvoke& p) {
        return p.key == &owner && p.owner && (!name || p.name == *name);
    });
}

// The earliest game time at which something has to run, infinity when nothing is scheduled. With a
// call due at 12 and a routine waiting until 11.5 it gives 11.5. Routines that wait for anything
// but seconds have no such time and are covered by needsPolling().
double Engine::nextDueTime() const {
    double due = std::numeric_limits<double>::infinity();
    // A running tween needs every frame, so the answer is now.
    if (tweens_->activeCount() > 0) return clock_.time();
    for (const PendingInvoke& p : invokes_)
        if (p.owner) due = std::min(due, p.due);
    for (const auto& system : subsystems_)
        due = std::min(due, system->dueTime());
    for (const Component* c : liveComponents())
        for (const Routine& r : c->routines_)
            if (!r.done() && !r.cancelled() && r.promise().wait == WaitKind::Seconds)
                due = std::min(due, r.promise().untilTime);
    return due;
}

bool Engine::needsPolling() const {
    // Loads finish at no known time, so frames have to keep coming until they are done.
    if (loadingScene() || assets_->pendingCount() > 0) return true;
    for (const Component* c : liveComponents()) {
        if (c->wantsFrames()) return true;
        for (const Routine& r : c->routines_)
            if (!r.done() && !r.cancelled() && r.promise().wait != WaitKind::Seconds &&
                r.promise().wait != WaitKind::None)
                return true;
    }
    return false;
}

void Engine::runTimers() {
    // Forgives rounding in the summed clock: a call due at 2.0 runs at 1.999995 instead of a frame
    // late.
    constexpr double kEpsilon = 1e-5;
    double now = clock_.time();
    std::uint64_t horizon = invokeSeq_;  // calls made while running wait for the next frame
    // Searches afresh for the earliest call each round, because a call may add or cancel others.
    // The horizon makes this end: if invokeSeq_ was 7, a call that schedules itself again without
    // delay gets 8 and is passed over until the next frame.
    for (;;) {
        auto best = invokes_.end();
        for (auto it = invokes_.begin(); it != invokes_.end(); ++it) {
            if (it->seq > horizon || it->due > now + kEpsilon) continue;
            if (best == invokes_.end() || it->due < best->due ||
                (it->due == best->due && it->seq < best->seq))
                best = it;
        }
        if (best == invokes_.end()) break;
        // Moved out and erased before it runs, as the call may change invokes_ and so invalidate
        // the iterator. A call whose owner is dead or dying is used up without running.
        PendingInvoke call = std::move(*best);
        invokes_.erase(best);
        if (Component* c = call.owner.get()) {
            if (!c->owner_->destroyPending()) guarded(*c, call.name, [&] { c->callOp(call.name); });
        }
    }
}

void Engine::runRoutines(WaitKind phase) {
    // Read once, so all routines of this phase see the same time and frame.
    double now = clock_.time();
    long frame = clock_.frameCount();
    std::vector<Ref<Component>> owners;
    for (Component* c : liveComponents())
        if (c->hasRoutines()) owners.emplace_back(c);
    // Inactive-but-enabled components were already stopped on deactivation.
    for (auto& ref : owners)
        if (Component* c = ref.get()) c->resumeRoutines(phase, now, frame);
}

// ---------------------------------------------------------------- the frame

void Engine::step(double realSeconds) {
    // Makes loadSceneNow() wait. It stays set through the scene changes at the end, so a request
    // from a new scene's awake is also put off.
    inFrame_ = true;
    clock_.beginFrame(realSeconds);
    // With a fixed step every load lands on the frame after it was asked for, so a run
    // repeats exactly however fast the machine decodes.
    if (clock_.fixedStep()) assets_->waitIdle();
    guarded(
        "AssetLoader.deliverCompletions", [this] { assets_->deliverCompletions(); }, &faults_);
    eachSubsystem("beginFrame", [this](Subsystem& s) { s.beginFrame(*this); });
    // Before the updates, so they already see what a close, back or fullscreen request changed.
    deliverWindowRequests();
    eachSubsystem("physicsStep", [this](Subsystem& s) { s.physicsStep(*this); });

    // One walk serves starts, updates and late updates; what comes alive during the update
    // starts next frame, as it would anyway. Destruction waits for the frame's end, so the
    // pointers hold.
    const std::vector<Component*> live = liveComponents();
    // All starts run before the first update, so an update can rely on what others set up in their
    // start. started_ is set before the call, so a start that throws is not tried again every
    // frame.
    for (Component* c : live) {
        if (!c->started_ && c->awoken_ && !c->owner_->destroyPending() && c->isActiveAndEnabled()) {
            c->started_ = true;
            guarded(*c, "start", [c] { c->start(); });
        }
    }
    // The state is checked again for each component, since an earlier update may have disabled or
    // destroyed it.
    for (Component* c : live)
        if (c->started_ && !c->owner_->destroyPending() && c->isActiveAndEnabled())
            guarded(*c, "update", [c] { c->update(); });
    runTimers();
    runRoutines(WaitKind::None);
    guarded(
        "TweenManager.update", [this] { tweens_->update(clock_.deltaTime()); }, &faults_);
    eachSubsystem("afterUpdate", [this](Subsystem& s) { s.afterUpdate(*this); });
    // Runs after timers, routines and tweens, so a late update sees this frame's final positions.
    for (Component* c : live)
        if (c->started_ && !c->owner_->destroyPending() && c->isActiveAndEnabled())
            guarded(*c, "lateUpdate", [c] { c->lateUpdate(); });
    eachSubsystem("render", [this](Subsystem& s) { s.render(*this); });
    runRoutines(WaitKind::EndOfFrame);
    eachSubsystem("endFrame", [this](Subsystem& s) { s.endFrame(*this); });

    // Destroyed objects go before a scene change, so the old scene's queued ones are finished in
    // the ordinary way.
    flushDestroys();
    updateAsyncLoad();
    if (pendingLoad_) {
        std::string name = *pendingLoad_;
        // Cleared before the change, so a loadScene() from the new scene's awake is kept and
        // served at the end of the next frame. If an async load finished just above, this scene
        // replaces that one at once.
        pendingLoad_.reset();
        replaceScene(name);
    }
    inFrame_ = false;
}

// ---------------------------------------------------------------- window requests

template <class T>
std::vector<Ref<Component>> Engine::enabledListeners() const {
    std::vector<Ref<Component>> listeners;
    auto walk = [&listeners](auto&& self, GameObject* o) -> void {
        if (!o->activeSelf() || o->destroyPending()) return;
        // Tests the component's own enabled flag; the activity of its objects was settled on the
        // way down.
        for (const auto& m : o->componentsOfType<T>())
            if (m.component->enabled_) listeners.emplace_back(m.component);
        for (auto& ch : o->children_)
            self(self, ch.get());
    };
    // The persistent scene is drawn on top, so its overlays hear first.
    for (const Scene* s : {persistent_.get(), active_.get()}) {
        if (!s) continue;
        for (auto& r : s->roots_)
            walk(walk, r.get());
    }
    return listeners;
}

void Engine::notifyForeground() {
    for (auto& ref : enabledListeners<ForegroundListener>()) {
        Component* c = ref.get();
        // Casting a null pointer gives null, so this one test also skips a listener freed by an
        // earlier one.
        if (auto* listener = dynamic_cast<ForegroundListener*>(c))
            guarded(*c, "onForeground", [&] { listener->onForeground(); });
    }
}

bool Engine::offerWindowRequest(WindowRequest request) {
    std::vector<Ref<Component>> listeners = enabledListeners<WindowRequestListener>();
    // The first listener that takes the request ends the round; those after it never hear of it.
    for (auto& ref : listeners) {
        Component* c = ref.get();
        auto* listener = dynamic_cast<WindowRequestListener*>(c);
        if (!listener) continue;
        bool taken = false;
        // One that throws counts as having taken it: a broken child lock must not let a close
        // through.
        if (!guarded(*c, "onWindowRequest", [&] { taken = listener->onWindowRequest(request); }))
            return true;
        if (taken) return true;
    }
    return false;
}

void Engine::deliverWindowRequests() {
    std::vector<WindowRequest> requests;
    // Swapped out, so a request that arrives while these are handled waits for the next frame.
    requests.swap(windowRequests_);
    for (WindowRequest request : requests) {
        if (offerWindowRequest(request)) continue;
        switch (request) {
            case WindowRequest::Close:
                logInfo("The window was closed: quitting");
                requestQuit();
                break;
            case WindowRequest::ToggleFullscreen:
                // Without a window subsystem the request is dropped.
                if (auto* window = subsystem<AppWindow>())
                    window->setFullscreen(!window->fullscreen());
                break;
            // A back press that no listener takes does nothing; it does not quit.
            case WindowRequest::Back:
                break;
        }
    }
}

void Engine::stepFrames(int frames, double realStart) {
    // Each time is computed from realStart rather than summed up, so rounding errors do not build
    // up over a long run. The first frame is stepped at realStart itself.
    for (int i = 0; i < frames; ++i)
        step(realStart + i * Clock::kFixedStep);
}

}  // namespace bw
