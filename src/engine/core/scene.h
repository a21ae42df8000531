/*
 * Holds a scene's root objects and the state of a scene load. Scene hands out references and keeps
 * ownership to itself; adopting and releasing roots is private, open to its friends Engine and
 * GameObject. SceneLoad shows its progress and takes the activation switch, and its other state is
 * for Engine.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace bw {

class Engine;

// A scene owns its root objects; their children are owned by them in turn.
class Scene {
  public:
    Scene(std::string name, Engine& engine) : name_(std::move(name)), engine_(&engine) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    Engine& engine() const { return *engine_; }
    GameObject& createObject(std::string name);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    bool building() const { return building_; }

  private:
    friend class Engine;
    friend class GameObject;

    void adopt(std::unique_ptr<GameObject> root);
    // Gives null when root is not one of roots_; objects are matched by address and children are
    // not searched.
    std::unique_ptr<GameObject> release(GameObject& root);

    std::string name_;
    Engine* engine_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    bool building_ = false;
};

using SceneBuilder = std::function<void(Scene&)>;

// Progress of a background scene load. Progress stops at 0.9 while activation is held back.
class SceneLoad {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allow_; }
    void setAllowSceneActivation(bool allow) { allow_ = allow; }
    const std::string& sceneName() const { return scene_; }

  private:
    friend class Engine;
    std::string scene_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool allow_ = true;
    std::size_t preloaded_ = 0;
    std::size_t preloadTotal_ = 0;
    // A shared_ptr<void> can keep an object of any type alive and still destroys it as its real
    // type.
    std::vector<std::shared_ptr<void>> held_;
};

}  // namespace bw
