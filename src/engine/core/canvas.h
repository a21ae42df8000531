#pragma once

#include "engine/core/object.h"

namespace bw {

// Marks the root of a UI tree. Roots draw in ascending sortingOrder, so the persistent
// overlays (gate, prompts, incoming call) can stand above every scene.
class Canvas : public ComponentOf<Canvas> {
  public:
    int sortingOrder = 0;
};

}  // namespace bw
