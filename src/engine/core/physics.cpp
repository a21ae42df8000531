/*
 * Mirrors the scene's colliders as Box2D sensor bodies and turns Box2D's contact callbacks into
 * enter, exit and stay calls on handlers. A step runs in a fixed order: bodies are synced from
 * their objects, the world steps and queues contact events, the queue is delivered, then stays go
 * out for older overlaps. The id given to a body ties together its fixture, its record and its
 * reported pairs. Handlers run only after Box2D has returned, since they may destroy colliders.
 * Point queries sync bodies too, but leave resulting exits queued for the next delivery.
 */
#include "engine/core/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/core/guard.h"

namespace bw {

namespace {

constexpr float kMinExtent = 0.001f;  // metres; Box2D dislikes shapes of no size
constexpr float kPi = 3.14159265358979f;

b2Vec2 toMetres(Vec2 v) {
    return {v.x / Physics2D::kUnitsPerMetre, v.y / Physics2D::kUnitsPerMetre};
}

// Centre and angle are left out because place() applies them on each call. Only a change of kind
// or extent makes it rewrite the fixture's shape.
bool sameGeometry(const WorldShape& a, const WorldShape& b) {
    constexpr float kEps = 1e-4f;
    return a.kind == b.kind && std::abs(a.radius - b.radius) < kEps &&
           std::abs(a.halfSize.x - b.halfSize.x) < kEps &&
           std::abs(a.halfSize.y - b.halfSize.y) < kEps;
}

}  // namespace

// ---------------------------------------------------------------- colliders

int Collider2D::layerBit() const {
    // Layer 3 gives 8. Layer 31 gives the top bit, a negative int that still works with &. A
    // result of 0 matches no mask, so overlapPointAll() leaves such a collider out.
    int layer = gameObject().layer();
    return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0;
}

void Collider2D::onDestroy() {
    Engine* e = gameObject().engine();
    if (auto* physics = e ? e->subsystem<Physics2D>() : nullptr) physics->colliderDestroyed(*this);
}

// The offset passes through the whole matrix, so it turns and scales with the object. Radius 50
// under scale (2, 1) gives 100: a circle stays a circle, sized by the larger scale.
WorldShape CircleCollider2D::worldShape() const {
    Affine m = gameObject().worldMatrix();
    Vec2 s = m.scale();
    WorldShape shape;
    shape.kind = WorldShape::Kind::Circle;
    shape.center = m.apply(offset);
    shape.radius = std::abs(radius) * std::max(s.x, s.y);
    return shape;
}

// size is the full extent, halved here as Box2D expects: 100 x 100 under scale (2, 1) gives a half
// size of (100, 50). A negative size counts as its absolute value.
WorldShape BoxCollider2D::worldShape() const {
    Affine m = gameObject().worldMatrix();
    Vec2 s = m.scale();
    WorldShape shape;
    shape.kind = WorldShape::Kind::Box;
    shape.center = m.apply(offset);
    shape.halfSize = {std::abs(size.x) * s.x * 0.5f, std::abs(size.y) * s.y * 0.5f};
    shape.angleDegrees = m.rotationDegrees();
    return shape;
}

// ---------------------------------------------------------------- the world

struct Physics2D::Impl : b2ContactListener {
    using Id = std::uint64_t;
    using Pair = std::pair<Id, Id>;

    struct Body {
        Ref<Collider2D> collider;
        // The collider's address, kept so that destroy() can find the byCollider entry even when
        // the reference is empty. It is only compared, never dereferenced.
        const Collider2D* key = nullptr;
        b2Body* body = nullptr;  // owned by the world
        b2Fixture* fixture = nullptr;
        WorldShape shape;
    };
    // Holds references, not pointers, because a collider may be gone by the time the event is
    // delivered.
    struct Event {
        Pair pair;
        Ref<Collider2D> a;
        Ref<Collider2D> b;
        bool begin = false;
    };
    enum class Report { Enter, Exit, Stay };

    explicit Impl(Engine& e) : engine(e), world(b2Vec2(0.0f, 0.0f)) {
        world.SetContactListener(this);
    }
    // Members are destroyed in reverse order, so events and bodies go before the world. With the
    // listener unhooked first, no callback can reach them.
    ~Impl() override { world.SetContactListener(nullptr); }

    Engine& engine;
    b2World world;
    std::map<Id, Body> bodies;  // ordered by creation, so reports and queries repeat exactly
    std::unordered_map<const Collider2D*, Id> byCollider;
    std::vector<Event> events;  // collected inside Box2D, delivered after it returns
    // Gates the reports: an enter needs a fresh insert, an exit needs a successful erase, and
    // stays go to the pairs still in here.
    std::set<Pair> reported;    // pairs whose enter was reported
    double accumulator = 0.0;
    // Raised before use and not reused, so ids start at 1 and a lower id means an older body.
    Id nextId = 0;
    bool delivering = false;

    static Id idOf(b2Fixture* f) { return f->GetBody()->GetUserData().pointer; }

    // Runs while Box2D has the world locked, so it only queues. The smaller id goes first, so
    // fixtures seen as (7, 3) and later as (3, 7) share one key and the end finds its begin.
    void record(b2Contact* contact, bool begin) {
        Id a = idOf(contact->GetFixtureA());
        Id b = idOf(contact->GetFixtureB());
        if (a > b) std::swap(a, b);
        auto ia = bodies.find(a);
        auto ib = bodies.find(b);
        if (ia == bodies.end() || ib == bodies.end()) return;
        events.push_back({{a, b}, ia->second.collider, ib->second.collider, begin});
    }
    void BeginContact(b2Contact* contact) override { record(contact, true); }
    void EndContact(b2Contact* contact) override { record(contact, false); }

    static bool live(const Collider2D& c) {
        return c.isActiveAndEnabled() && !c.gameObject().destroyPending();
    }

    void place(Body& b, const WorldShape& shape) {
        if (!sameGeometry(shape, b.shape)) {
            if (shape.kind == WorldShape::Kind::Circle) {
                b.fixture->GetShape()->m_radius =
                    std::max(kMinExtent, shape.radius / kUnitsPerMetre);
            } else {
                // Edited in place: a new fixture would end and begin every overlap.
                static_cast<b2PolygonShape*>(b.fixture->GetShape())
                    ->SetAsBox(std::max(kMinExtent, shape.halfSize.x / kUnitsPerMetre),
                               std::max(kMinExtent, shape.halfSize.y / kUnitsPerMetre));
            }
        }
        b.shape = shape;
        // Needed after an in-place shape edit even if nothing moved: it recomputes the fixture's
        // broad-phase box, which otherwise would still have the old extent.
        b.body->SetTransform(toMetres(shape.center), shape.angleDegrees * kPi / 180.0f);
    }

    // Expects a collider without a body, which sync() checks through byCollider. New overlaps are
    // found in the next world step, by which time the record is complete.
    void create(Collider2D& c) {
        Id id = ++nextId;
        WorldShape shape = c.worldShape();
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.gravityScale = 0.0f;
        def.fixedRotation = true;
        def.allowSleep = false;  // a sleeping pair would stop noticing the scene moving it
        def.position = toMetres(shape.center);
        def.angle = shape.angleDegrees * kPi / 180.0f;
        def.userData.pointer = id;
        b2Body* body = world.CreateBody(&def);

        // These can live on the stack because CreateFixture copies the shape.
        b2CircleShape circle;
        b2PolygonShape box;
        b2FixtureDef fixture;
        // A sensor reports overlaps without pushing the bodies apart, so positions stay where
        // place() put them.
        fixture.isSensor = true;
        fixture.density = 0.0f;
        if (shape.kind == WorldShape::Kind::Circle) {
            circle.m_radius = std::max(kMinExtent, shape.radius / kUnitsPerMetre);
            fixture.shape = &circle;
        } else {
            box.SetAsBox(std::max(kMinExtent, shape.halfSize.x / kUnitsPerMetre),
                         std::max(kMinExtent, shape.halfSize.y / kUnitsPerMetre));
            fixture.shape = &box;
        }
        Body& b = bodies[id];
        b.collider = Ref<Collider2D>(&c);
        b.key = &c;
        b.body = body;
        b.fixture = body->CreateFixture(&fixture);
        b.shape = shape;
        byCollider[&c] = id;
    }

    // Invalidates the iterator, so callers that loop take the next one first. The exits it causes
    // are only queued; the caller decides when to deliver them.
    void destroy(std::map<Id, Body>::iterator it) {
        // Box2D reports the end of each overlap from DestroyBody; the record must still exist.
        world.DestroyBody(it->second.body);
        auto k = byCollider.find(it->second.key);
        // Erased only while it still names this body, so an entry taken over by another body
        // survives.
        if (k != byCollider.end() && k->second == it->first) byCollider.erase(k);
        bodies.erase(it);
    }

    // Bodies for every live collider, none for the rest, all placed from their objects.
    void sync() {
        std::vector<Collider2D*> current;
        for (GameObject* root : engine.roots())
            for (Collider2D* c : root->getComponentsInChildren<Collider2D>(false))
                if (live(*c)) current.push_back(c);
        std::unordered_set<const Collider2D*> liveSet(current.begin(), current.end());
        // Removal comes before creation. Otherwise a new collider at a freed one's address would
        // find the old entry in byCollider and be given the old body.
        for (auto it = bodies.begin(); it != bodies.end();) {
            auto next = std::next(it);
            Collider2D* c = it->second.collider.get();
            if (!c || !liveSet.count(c)) destroy(it);
            it = next;
        }
        for (Collider2D* c : current) {
            auto found = byCollider.find(c);
            if (found == byCollider.end())
                create(*c);
            else
                place(bodies.at(found->second), c->worldShape());
        }
    }

    static void tell(Collider2D& to, Collider2D& other, Report report) {
        GameObject& object = to.gameObject();
        if (object.destroyPending() || !object.activeInHierarchy()) return;
        // Collected before any call, because a handler may add or remove components. Each
        // reference is then tested just before its handler is used.
        std::vector<std::pair<Ref<Component>, TriggerHandler*>> handlers;
        for (const auto& m : object.componentsOfType<TriggerHandler>())
            handlers.emplace_back(m.component, GameObject::typed<TriggerHandler>(m));
        Ref<Collider2D> otherRef(&other);
        for (auto& [ref, handler] : handlers) {
            Component* c = ref.get();
            TriggerHandler* h = handler;  // clang 14 cannot capture a structured binding
            // An earlier handler may have destroyed the other collider, in which case the
            // remaining handlers hear nothing.
            if (!c || !c->enabled() || !otherRef) continue;
            if (report == Report::Enter)
                guarded(*c, "onTriggerEnter2D", [&] { h->onTriggerEnter2D(other); });
            else if (report == Report::Exit)
                guarded(*c, "onTriggerExit2D", [&] { h->onTriggerExit2D(other); });
            else
                guarded(*c, "onTriggerStay2D", [&] { h->onTriggerStay2D(other); });
        }
    }

    // accept filters the listener, not the collider it hears about; null accepts both sides. The
    // references are tested again for the second call because handlers in the first may have
    // destroyed either one.
    static void tellBoth(const Ref<Collider2D>& a, const Ref<Collider2D>& b, Report report,
                         bool (*accept)(const GameObject&)) {
        if (a && b && (!accept || accept(a->gameObject()))) tell(*a, *b, report);
        if (a && b && (!accept || accept(b->gameObject()))) tell(*b, *a, report);
    }

    // Handlers may move, switch or destroy anything, including colliders (which can deliver
    // again from inside): work from a copy and re-check every reference.
    void deliver(bool (*accept)(const GameObject&) = nullptr, std::set<Pair>* entered = nullptr) {
        // A report that destroys a collider queues its exits behind the reports already
        // under way, so nobody hears an exit before the matching enter.
        if (delivering) return;
        delivering = true;
        // Handlers can queue more events while a batch is worked through. Swapping leaves them a
        // separate vector to grow, and the outer loop picks them up in the next batch.
        while (!events.empty()) {
            std::vector<Event> batch;
            batch.swap(events);
            for (auto& e : batch) {
                if (e.begin) {
                    // Either side may have been disabled or destroyed since the step. A begin
                    // dropped here never enters reported, so its later end stays silent too.
                    if (!e.a || !e.b || !live(*e.a) || !live(*e.b)) continue;
                    if (!e.a->isTrigger && !e.b->isTrigger) continue;
                    if (!reported.insert(e.pair).second) continue;
                    if (entered) entered->insert(e.pair);
                    tellBoth(e.a, e.b, Report::Enter, accept);
                } else if (reported.erase(e.pair)) {
                    // Unlike an enter, an exit asks for neither a live collider nor a trigger, so
                    // disabling a collider or clearing isTrigger still closes a reported overlap.
                    if (entered) entered->erase(e.pair);
                    tellBoth(e.a, e.b, Report::Exit, accept);
                }
            }
        }
        delivering = false;
    }

    // Pairs that entered in this step are skipped, so a stay comes one step after its enter at the
    // earliest. The rest are copied out first, since a handler that destroys a collider changes
    // reported and bodies at once.
    void stays(const std::set<Pair>& entered) {
        std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> touching;
        for (const Pair& p : reported) {
            if (entered.count(p)) continue;
            auto a = bodies.find(p.first);
            auto b = bodies.find(p.second);
            if (a != bodies.end() && b != bodies.end())
                touching.emplace_back(a->second.collider, b->second.collider);
        }
        for (auto& [a, b] : touching)
            tellBoth(a, b, Report::Stay, nullptr);
    }
};

Physics2D::Physics2D(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

Physics2D::~Physics2D() = default;

void Physics2D::physicsStep(Engine& engine) {
    auto& s = *impl_;
    s.accumulator += engine.clock().deltaTime();
    constexpr double kSlack = 1e-6;  // a float frame delta of 1/60 lands a hair short
    // With frames of 0.010 s the first returns here without reports; the second reaches 0.020 s,
    // runs one step and carries about 0.0033 s over.
    if (s.accumulator + kSlack < kStep) return;
    // Bodies are placed, not simulated, so further steps in one frame would see the same
    // placement; one step consumes the whole backlog.
    s.accumulator = std::fmod(s.accumulator + kSlack, kStep);
    s.sync();
    // Contacts begin and end in here, which fills events through the listener. One iteration of
    // each kind is enough as sensors have no collisions to solve.
    s.world.Step(static_cast<float>(kStep), 1, 1);
    std::set<Impl::Pair> entered;
    s.deliver(nullptr, &entered);
    s.stays(entered);
}

void Physics2D::sceneUnloading(Engine&) {
    auto& s = *impl_;
    for (auto it = s.bodies.begin(); it != s.bodies.end();) {
        auto next = std::next(it);
        Collider2D* c = it->second.collider.get();
        // A body whose reference is already empty goes too, as it cannot be shown to persist.
        if (!c || !c->gameObject().persistent()) s.destroy(it);
        it = next;
    }
    // Only what survives the load hears that the old scene's colliders are gone.
    s.deliver([](const GameObject& o) { return o.persistent(); });
}

// Oldest goes by body: a collider that lost its body and got a new one counts as new.
Collider2D* Physics2D::overlapPoint(Vec2 worldPoint, int layerMask) {
    auto all = overlapPointAll(worldPoint, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::overlapPointAll(Vec2 worldPoint, int layerMask) {
    auto& s = *impl_;
    s.sync();
    b2Vec2 p = toMetres(worldPoint);
    struct Query : b2QueryCallback {
        b2Vec2 point;
        std::vector<Impl::Id> hits;
        bool ReportFixture(b2Fixture* f) override {
            // The box query only finds candidates by their bounding boxes; this tests the real
            // shape, so a point in the corner of a circle's box is no hit.
            if (f->TestPoint(point)) hits.push_back(Impl::idOf(f));
            return true;
        }
    } query;
    query.point = p;
    b2AABB box;
    box.lowerBound = p - b2Vec2(b2_epsilon, b2_epsilon);
    box.upperBound = p + b2Vec2(b2_epsilon, b2_epsilon);
    s.world.QueryAABB(&query, box);
    // The query visits fixtures in tree order. Sorting by id gives oldest first and the same
    // answer for the same scene.
    std::sort(query.hits.begin(), query.hits.end());
    std::vector<Collider2D*> out;
    for (Impl::Id id : query.hits) {
        auto it = s.bodies.find(id);
        if (it == s.bodies.end()) continue;
        Collider2D* c = it->second.collider.get();
        if (c && (c->layerBit() & layerMask) != 0) out.push_back(c);
    }
    return out;
}

// Counts the bodies as they stand, without a sync, so colliders added since the last one are
// missing.
int Physics2D::bodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}

void Physics2D::colliderDestroyed(Collider2D& collider) {
    auto& s = *impl_;
    auto found = s.byCollider.find(&collider);
    if (found == s.byCollider.end()) return;
    auto it = s.bodies.find(found->second);
    // Guards against an entry whose body belongs to some other collider at this address.
    if (it == s.bodies.end() || it->second.collider.get() != &collider) return;
    s.destroy(it);
    // Must follow destroy(), which queues the exits. Called from inside a handler it returns at
    // once, and the delivery already running takes them.
    s.deliver();
}

}  // namespace bw
