#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/guard.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace bw {

class Engine;
class GameObject;
class Scene;
class CloneMap;

// Maps objects and components of a template to their copies during GameObject::clone.
class CloneMap {
  public:
    GameObject* map(const GameObject* original) const;
    Component* map(const Component* original) const;
    template <class T>
    Ref<T> remap(const Ref<T>& ref) const {
        T* target = ref.get();
        if (!target) return ref;
        if constexpr (std::is_base_of_v<GameObject, T>) {
            if (auto* m = map(target)) return Ref<T>(static_cast<T*>(m));
        } else {
            if (auto* m = map(static_cast<const Component*>(target)))
                return Ref<T>(static_cast<T*>(m));
        }
        return ref;
    }

  private:
    friend class GameObject;
    std::unordered_map<const GameObject*, GameObject*> objects_;
    std::unordered_map<const Component*, Component*> components_;
};

// Base of every behaviour attached to an object. Lifecycle, in order: awake (when the object
// first becomes active), onEnable, start (before the first update), update each frame,
// onDisable, onDestroy.
class Component {
  public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    // Both throw MissingReferenceError before the component is on an object in a scene.
    GameObject& gameObject() const {
        if (!owner_) [[unlikely]]
            throwDetached();
        return *owner_;
    }
    bool attached() const { return owner_ != nullptr; }
    Engine& engine() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Whether the next frames would change what it shows without a timer, a routine or an
    // event (an animation under way): an idle window then keeps polling instead of sleeping.
    virtual bool wantsFrames() const { return false; }

    // Copies made by GameObject::clone, and their references pointed at the copies of what
    // they refer to inside the copied hierarchy. ComponentOf writes both.
    virtual std::unique_ptr<Component> clone() const = 0;
    virtual void remapReferences(const CloneMap&) {}

    // Timed calls of named operations.
    // A named operation is a member function of the component itself, so a copy made by
    // GameObject::clone calls its own: registerOp("PhoneDialCome", &CentralControl::PhoneDialCome).
    template <class T>
    void registerOp(std::string name, void (T::*method)()) {
        boundOps_.erase(name);
        ops_[std::move(name)] = [method](Component& self) { (static_cast<T&>(self).*method)(); };
    }
    // Another component's operation under this one's name (it is not copied with this one).
    void registerOp(std::string name, std::function<void()> op);
    bool hasOp(const std::string& name) const;
    void callOp(const std::string& name);
    void invoke(const std::string& name, float delaySeconds);
    void cancelInvoke(const std::string& name);
    void cancelInvoke();
    bool isInvoking(const std::string& name) const;
    bool isInvoking() const;

    // Deferred routines; they die with this component or when its object is deactivated.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();
    bool hasRoutines() const { return !routines_.empty(); }
    std::size_t routineCount() const { return routines_.size(); }

    Lifetime& lifetime() { return lifetime_; }
    const Lifetime& lifetime() const { return lifetime_; }
    ReportedFaults& faults() { return faults_; }

  private:
    friend class GameObject;
    friend class Engine;

    [[noreturn]] void throwDetached() const;
    void resumeRoutines(WaitKind phase, double now, long frame);
    void resume(RoutineId id, long frame, WaitKind phase);
    void sweepRoutines();

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    std::unordered_map<std::string, std::function<void(Component&)>> ops_;
    std::unordered_map<std::string, std::function<void()>> boundOps_;
    std::vector<Routine> routines_;
    ReportedFaults faults_;
    Lifetime lifetime_;
};

// A member that a copy of its component starts afresh with (its initial value), so the
// component's copy constructor can stay the compiler's: what belongs to the running instance
// alone, such as the pointers pressing a widget, a question being asked or a hook found at
// run time. Reads and assigns as a T: `FreshOnCopy<bool> animationLock = false;`.
template <class T>
class FreshOnCopy {
  public:
    FreshOnCopy() = default;
    FreshOnCopy(T initial) : value_(initial), initial_(std::move(initial)) {}
    FreshOnCopy(const FreshOnCopy& other) : value_(other.initial_), initial_(other.initial_) {}
    FreshOnCopy& operator=(const FreshOnCopy&) { return *this; }
    FreshOnCopy& operator=(T value) {
        value_ = std::move(value);
        return *this;
    }
    operator T&() { return value_; }
    operator const T&() const { return value_; }
    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }

  private:
    T value_{};
    T initial_{};
};

// A component that refers to objects or components names each reference once, to a visitor
// that takes a Ref<T>& (an element of a list of them counts as one):
//   template <class F> void forEachReference(F&& f) { f(panel); for (auto& l : labels) f(l); }
// Cloning copies them with the component; remapping points those into the copied hierarchy
// at the copies.
template <class T>
concept NamesReferences = requires(T& component) {
    component.forEachReference([](auto&) {});
};

// Every component type made through ComponentOf that the program can make, each once: the
// test that clones each type checks it knows them all.
const std::vector<const std::type_info*>& componentTypes();
bool listComponentType(const std::type_info& type);

// CRTP base that gives a component (derived from Base) its copy and its remapping.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
  public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        (void)kListed;
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    void remapReferences(const CloneMap& map) override {
        if constexpr (NamesReferences<Derived>)
            static_cast<Derived&>(*this).forEachReference(
                [&map](auto& ref) { ref = map.remap(ref); });
    }

  private:
    static inline const bool kListed = listComponentType(typeid(Derived));
};

enum class Axis { Horizontal, Vertical };

// UI placement of an object inside its parent's rectangle, in canvas units.
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100.0f, 100.0f};
};

class GameObject {
  public:
    explicit GameObject(std::string name = "GameObject");
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    // Hierarchy. Children are owned by their parent; roots by their scene.
    GameObject* parent() const { return parent_; }
    GameObject& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int index) const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // An object with neither parent nor scene has no siblings: index 0, and moving it does
    // nothing but log.
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling();
    // By child path, "CentralBGM/CrossSceneAudio"; null for an empty path or any part that
    // names no child.
    GameObject* find(std::string_view path) const;
    GameObject* findDescendant(std::string_view name) const;
    bool isChildOf(const GameObject& ancestor) const;
    GameObject& addChild(std::string name);
    GameObject& addChild(std::unique_ptr<GameObject> child);
    // Moves this object under newParent (or to its scene's roots when null).
    void setParent(GameObject* newParent, bool worldPositionStays = false);
    Scene* scene() const { return scene_; }
    // Names from the root down, "Canvas/Panel/Title", for log lines.
    std::string path() const;

    // Copies this object with all its children and components under parent.
    GameObject& clone(GameObject& parent) const;

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        const auto& found = componentsOfType<T>();
        return found.empty() ? nullptr : typed<T>(found.front());
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const TypedComponent& m : componentsOfType<T>())
            out.push_back(typed<T>(m));
        return out;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // A component matching a type (a class or an interface it implements), with the pointer
    // of that type; typed<T>() turns it back into one.
    struct TypedComponent {
        Component* component = nullptr;
        void* typed = nullptr;
    };
    // The components that are a T, in order. Looked up once per type and kept until the
    // object's components change, so the per-frame walks (layout, hit tests, input) cast
    // nothing. The list is the object's own: copy it before calling into components.
    template <class T>
    const std::vector<TypedComponent>& componentsOfType() const {
        for (const TypeIndex& entry : byType_)
            if (*entry.type == typeid(T)) return entry.matches;
        TypeIndex entry{&typeid(T), {}};
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                entry.matches.push_back({c.get(), const_cast<void*>(static_cast<const void*>(t))});
        byType_.push_back(std::move(entry));
        return byType_.back().matches;
    }
    template <class T>
    static T* typed(const TypedComponent& m) {
        return static_cast<T*>(m.typed);
    }
    void destroyComponent(Component& component);

    // Transform. Rotation is Euler degrees; the 2D view uses z.
    Vec3 localPosition() const;
    void setLocalPosition(Vec3 p);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 localEulerAngles() const { return localRotation_; }
    void setLocalEulerAngles(Vec3 r) { localRotation_ = r; }
    Vec3 position() const;  // world
    void setPosition(Vec3 world);
    Affine localMatrix() const;
    Affine worldMatrix() const;

    // UI rectangle. An object has one once makeRect() was called.
    bool hasRect() const { return hasRect_; }
    RectTransform& makeRect();
    RectTransform& rectTransform() { return rect_; }
    const RectTransform& rectTransform() const { return rect_; }
    Vec2 anchoredPosition() const { return rect_.anchoredPosition; }
    void setAnchoredPosition(Vec2 p) { rect_.anchoredPosition = p; }
    Vec2 sizeDelta() const { return rect_.sizeDelta; }
    void setSizeDelta(Vec2 s) { rect_.sizeDelta = s; }
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);
    void setAnchors(Vec2 min, Vec2 max) {
        rect_.anchorMin = min;
        rect_.anchorMax = max;
    }
    void setPivot(Vec2 p) { rect_.pivot = p; }
    // The object's rectangle in its own local space (origin at its pivot).
    Rect rect() const;
    Vec2 rectSize() const;
    void setSizeWithCurrentAnchors(Axis axis, float size);
    // The four world corners of the rectangle: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> worldCorners() const;

    Lifetime& lifetime() { return lifetime_; }
    bool destroyPending() const { return destroyPending_; }
    bool persistent() const;
    Engine* engine() const { return engine_; }
    // The engine of the scene the object is in; throws MissingReferenceError while in none.
    Engine& boundEngine() const;

  private:
    friend class Component;
    friend class Engine;
    friend class Scene;
    friend class CloneMap;

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const TypedComponent& m : componentsOfType<T>())
            out.push_back(typed<T>(m));
        for (auto& ch : children_)
            ch->collectInChildren<T>(out, includeInactive);
    }
    void attach(std::unique_ptr<Component> component);
    std::vector<std::unique_ptr<GameObject>>* siblings() const;
    std::optional<std::size_t> placeAmongSiblings() const;
    void bindTo(Scene* scene, Engine* engine);
    void propagateActivation(bool nowActive);
    void wakeComponents();
    std::unique_ptr<GameObject> detach();
    Vec2 parentRectSize() const;
    Vec2 parentRectMin() const;
    Vec2 anchorReference() const;
    std::unique_ptr<GameObject> cloneInto(CloneMap& map) const;
    void markDestroyed();
    // Names, while the path is whole, what Refs will find gone.
    void nameWatchedLives();
    void nameWatchedLivesBelow();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool destroyPending_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    Engine* engine_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // What componentsOfType found, per type asked for; emptied whenever components_ changes.
    struct TypeIndex {
        const std::type_info* type = nullptr;
        std::vector<TypedComponent> matches;
    };
    mutable std::vector<TypeIndex> byType_;
    void componentsChanged() { byType_.clear(); }
    Vec3 localPosition_{};
    Vec3 localScale_{1, 1, 1};
    Vec3 localRotation_{};
    bool hasRect_ = false;
    RectTransform rect_;
    Lifetime lifetime_;
};

}  // namespace bw
