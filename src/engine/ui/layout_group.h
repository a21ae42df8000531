#pragma once

#include "engine/core/object.h"

namespace bw {

// Stacks the active children of its object from top to bottom (or left to right) with
// padding and spacing, and can grow the object to fit them, as a chat's content container.
class StackLayout : public ComponentOf<StackLayout> {
  public:
    enum class Direction { Vertical, Horizontal };
    Direction direction = Direction::Vertical;
    float spacing = 0.0f;
    float paddingStart = 0.0f;  // top, or left
    float paddingEnd = 0.0f;    // bottom, or right
    bool fitContent = false;    // resize the object along the stacking axis

    void lateUpdate() override { arrange(); }
    // Places the children now, so a caller can read positions in the same frame.
    void arrange();
};

}  // namespace bw
