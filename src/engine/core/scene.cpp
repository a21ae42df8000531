/*
 * Moves root objects in and out of a scene's ownership: adopt() binds them to the scene and its
 * engine, and release() hands ownership back to the caller.
 */
#include "engine/core/scene.h"

#include "engine/core/engine.h"

namespace bw {

Scene::~Scene() = default;

GameObject& Scene::createObject(std::string name) {
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *object;
    adopt(std::move(object));
    if (!building_) ref.wakeComponents();
    return ref;
}

void Scene::adopt(std::unique_ptr<GameObject> root) {
    root->parent_ = nullptr;
    root->bindTo(this, engine_);
    roots_.push_back(std::move(root));
}

std::unique_ptr<GameObject> Scene::release(GameObject& root) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it)
        if (it->get() == &root) {
            // Moved out before erase(), which would otherwise destroy the object.
            auto self = std::move(*it);
            roots_.erase(it);
            return self;
        }
    return nullptr;
}

}  // namespace bw
