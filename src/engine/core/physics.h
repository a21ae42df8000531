#pragma once

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace bw {

class Collider2D;

// Mixed into components that want overlap reports. Every such component on either object of
// an overlap hears of it, each with the other object's collider. Reports come from the
// physics step on the main thread, in frame order.
class TriggerHandler {
  public:
    virtual ~TriggerHandler() = default;
    virtual void onTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void onTriggerExit2D(Collider2D& /*other*/) {}
    virtual void onTriggerStay2D(Collider2D& /*other*/) {}
};

// A collider's shape in world units, after its object's position, rotation and scale.
struct WorldShape {
    enum class Kind { Circle, Box };
    Kind kind = Kind::Circle;
    Vec2 center;
    float radius = 0.0f;        // circle
    Vec2 halfSize;              // box
    float angleDegrees = 0.0f;  // box
};

// A 2D body that follows its object. There is no rigid-body motion: scenes place the objects
// and the physics reports overlaps. An overlap is reported when at least one of the two is a
// trigger. A disabled collider, or one on an inactive object, has no body and ends its
// overlaps with exit reports.
class Collider2D : public Component {
  public:
    bool isTrigger = true;
    Vec2 offset;  // from the object's origin, in its local units

    virtual WorldShape worldShape() const = 0;
    // 1 << the object's layer; 0 for a layer outside 0..31.
    int layerBit() const;

    void onDestroy() override;
};

class CircleCollider2D : public ComponentOf<CircleCollider2D, Collider2D> {
  public:
    float radius = 50.0f;  // local units; the larger of the object's two scales applies

    WorldShape worldShape() const override;
};

class BoxCollider2D : public ComponentOf<BoxCollider2D, Collider2D> {
  public:
    Vec2 size{100.0f, 100.0f};  // local units

    WorldShape worldShape() const override;
};

// Box2D 2.4 behind the colliders. In 2.4 a contact needs a dynamic body, so every collider is a
// dynamic sensor body without gravity, placed from its object before each step. World units
// are canvas units; Box2D sees metres of 100 units.
class Physics2D : public Subsystem {
  public:
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr float kUnitsPerMetre = 100.0f;

    explicit Physics2D(Engine& engine);
    ~Physics2D() override;
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    void physicsStep(Engine&) override;
    void sceneUnloading(Engine&) override;

    // Colliders overlapping a world point whose object's layer is in layerMask, oldest first.
    // Bodies are brought up to date with their objects first.
    Collider2D* overlapPoint(Vec2 worldPoint, int layerMask = ~0);
    std::vector<Collider2D*> overlapPointAll(Vec2 worldPoint, int layerMask = ~0);

    int bodyCount() const;

    // A collider about to be freed: its overlaps end now, while it can still be named.
    void colliderDestroyed(Collider2D& collider);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bw
