#pragma once

#include "engine/core/object.h"
#include "engine/ui/input.h"

namespace bw {

// A scroll view: dragging moves its content inside the viewport, which clips it (give the
// viewport a RectMask). After a release the content glides on and slows down; past the ends
// it springs back (Elastic) or stops hard (Clamped). Drags that reach it from children that do
// not handle drags themselves, such as buttons in a list, scroll it too.
class ScrollRect : public ComponentOf<ScrollRect>,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<GameObject> content;
    Ref<GameObject> viewport;  // when empty, this object's own rectangle
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring takes, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // part of the speed left after one second

    // 0 is the bottom (left), 1 the top (right) of the content.
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float value);
    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float value);

    Vec2 velocity() const { return motion_->velocity; }  // canvas units per second
    void stopMovement() { motion_->velocity = {}; }
    bool dragging() const { return motion_->dragging; }

    void onInitializePotentialDrag(const PointerEvent& event) override;
    void onBeginDrag(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onEndDrag(const PointerEvent& event) override;
    void lateUpdate() override;
    void onDisable() override;
    template <class F>
    void forEachReference(F&& f) {
        f(content);
        f(viewport);
    }

  private:
    // Boxes in the space of the content's parent, where its anchored position lives.
    struct Box {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
    };
    struct Bounds {
        Box view, content;
    };

    bool ready() const;
    GameObject& view() const;
    Bounds bounds() const;
    Vec2 offsetFor(const Bounds& b, Vec2 delta) const;
    Vec2 toParentSpace(Vec2 screen) const;
    void moveContentTo(Vec2 anchored);
    float normalized(int axis) const;
    void setNormalized(int axis, float value);
    void arrangeContent() const;

    // A drag or a glide belongs to the list the finger moved; a copy starts still.
    struct Motion {
        Vec2 velocity;
        bool dragging = false;
        int dragPointer = 0;
        Vec2 pointerStart;
        Vec2 contentStart;
        Vec2 previous;
        bool havePrevious = false;
    };
    FreshOnCopy<Motion> motion_;
    bool warned_ = false;
};

}  // namespace bw
