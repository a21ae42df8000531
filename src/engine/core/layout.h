#pragma once

#include <functional>

#include "engine/core/math.h"

namespace bw {

class Engine;
class GameObject;

// Where an object ends up this frame: its world matrix and its rectangle in its own space.
struct LayoutInfo {
    Affine world;
    Rect rect;  // origin at the pivot; zero-sized for objects without a rectangle
};

// The axis-aligned bounds of a local rectangle once placed by world.
Rect worldBounds(const Affine& world, const Rect& local);

// Visits every active object of every loaded scene top-down in drawing order, computing the
// layout in one pass (each object's from its parent's), so a frame costs O(objects).
// Returning false from the visitor skips the object's children.
void walkLayout(const Engine& engine,
                const std::function<bool(GameObject&, const LayoutInfo&)>& visit);

}  // namespace bw
