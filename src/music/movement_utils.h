#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/physics.h"
#include "engine/core/ref.h"
#include "engine/ui/input.h"

namespace bw {

class IControlMoveUtils;

// The drag relay on the touch area: follows one finger at a time with the player, switches the
// player's trigger on only while that finger is down, and reports the press, its movement and
// its end to the receiver on the root object.
class MovementUtils : public ComponentOf<MovementUtils>,
                      public PointerDownHandler,
                      public DragHandler,
                      public PointerUpHandler,
                      public EndDragHandler {
  public:
    static constexpr int kNoTouch = -100;

    Ref<CircleCollider2D> playerCollid;
    int firstTouch = kNoTouch;
    bool isClick = false;
    bool isFirst = false;
    Ref<Component> gameControl;  // implements IControlMoveUtils, or none

    void awake() override;
    // The objects and components this one refers to, for its copies.
    template <class F>
    void forEachReference(F&& f) {
        f(playerCollid);
        f(gameControl);
    }

    void onPointerDown(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onEndDrag(const PointerEvent& event) override;

  private:
    Vec2 toWorld(Vec2 screen) const;
    void movePlayer(Vec2 world);
    void switchPlayer(bool on);
    void release(const PointerEvent& event);
    IControlMoveUtils* receiver() const;
};

}  // namespace bw
