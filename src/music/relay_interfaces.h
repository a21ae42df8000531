#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace bw {

class Collider2D;

// What the drag relay reports to its receiver. Points are world points.
class IControlMoveUtils {
  public:
    virtual ~IControlMoveUtils() = default;
    virtual void updateStartMove(Vec2 click) = 0;
    virtual void updateStayMove(Vec2 click) = 0;
    // isDrag: a drag movement was seen since the press; false for a plain tap.
    virtual void updateEndMove(Vec2 click, bool isDrag) = 0;
};

// What the trigger relay reports to its receiver: the player's trigger began (isEnter) or
// stopped overlapping a body tagged "HitZone" or "ActiveZone".
class IControlCollidUtils {
  public:
    virtual ~IControlCollidUtils() = default;
    virtual void updateHitCollider(Collider2D& collision, bool isEnter) = 0;
    virtual void updateActiveCollider(Collider2D& collision, bool isEnter) = 0;
};

// The first component of the topmost ancestor of object that implements Interface, or null.
template <class Interface>
Component* receiverOnRoot(GameObject& object) {
    for (const auto& c : object.root().components())
        if (dynamic_cast<Interface*>(c.get())) return c.get();
    return nullptr;
}

}  // namespace bw
