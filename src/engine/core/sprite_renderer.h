#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/picture.h"

namespace bw {

// A picture in the world: drawn centred on its object's position with the object's world
// rotation and scale, in canvas units like the UI, in hierarchy order.
class SpriteRenderer : public ComponentOf<SpriteRenderer> {
  public:
    Sprite sprite;
    Color color = kWhite;
    Vec2 size{};  // world size; zero means the picture's natural size

    Vec2 drawnSize() const {
        if (size.x > 0 && size.y > 0) return size;
        return sprite ? sprite->size() : Vec2{};
    }
};

}  // namespace bw
