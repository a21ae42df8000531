#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace bw {

class Engine;
class GameObject;

// The centre of an object's world rectangle, where automation puts its finger.
Vec2 objectCentre(const GameObject& object);

// True when a pointer at the object's centre would reach it: the topmost graphic there is the
// object itself or one of its children.
bool reachableAtCentre(Engine& engine, const GameObject& object);

// The first active object of that name that would receive a pointer at its centre (its own
// graphic, a child's, or a parent's when it has none of its own).
GameObject* findTappable(Engine& engine, const std::string& name);

// Every active object with a tap handler (a button, a switch, anything taking a press or a
// click) that a pointer at its centre reaches, in hierarchy order, scene first.
std::vector<GameObject*> tappableObjects(Engine& engine);

// Every active object with a rectangle that takes drags, in hierarchy order, scene first.
std::vector<GameObject*> dragAreas(Engine& engine);

// Every active object with a rectangle and that tag, in hierarchy order, scene first.
std::vector<GameObject*> taggedObjects(Engine& engine, const std::string& tag);

// What a press at that screen point reaches: the topmost graphic's object or its nearest
// parent that takes taps or drags; null when nothing there takes either.
GameObject* receiverAt(Engine& engine, Vec2 screen);

// The names from the object's root down, joined by "/", as the dump writes them.
std::string objectPath(const GameObject& object);

}  // namespace bw
