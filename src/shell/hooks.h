#pragma once

#include <memory>

#include "engine/core/audio_clip.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

// The seams where the grown-up area and the incoming call plug into the shell. The shell only
// knows these interfaces; the components that implement them live in the later layers and are
// added to the persistent hierarchy or the home scene through the extension registries.
namespace bw {

// A screen that asks for a grown-up action and performs it once the gate was passed.
class IControlParent {
  public:
    virtual ~IControlParent() = default;
    virtual void updateActionParent() = 0;
};

// The parental gate. The requester is called back through updateActionParent after a correct
// answer; value says whether the spoken request for a grown-up plays.
class ParentGate {
  public:
    virtual ~ParentGate() = default;
    virtual void readyAuth(IControlParent& requester, bool value) = 0;
    // True for a while after too many wrong answers in a row: openings are refused, and the
    // button that asked shakes instead.
    virtual bool isShut() const = 0;
};

// The pretend incoming call: arm and disarm.
class IncomingCallHooks {
  public:
    virtual ~IncomingCallHooks() = default;
    virtual void OpenDialPanel() = 0;
    virtual void CancelDialPanel() = 0;
};

// Rating and review: the check run on every home visit while the app version is new, and the
// central controller's own grown-up callback.
class ReviewHooks {
  public:
    virtual ~ReviewHooks() = default;
    virtual void CallInAppReview() = 0;
    virtual void updateActionParent() = 0;
};

// Told after the central controller has translated its labels (the gate reloads its heading).
class TranslationListener {
  public:
    virtual ~TranslationListener() = default;
    virtual void onTranslationUpdated() = 0;
};

// The home screen as the grown-up area sees it: the settings panel it hosts.
class HomeScreen {
  public:
    virtual ~HomeScreen() = default;
    // The settings panel, built hidden over the screen, and the music it plays while shown.
    virtual void setSettingPanel(GameObject& panel, std::shared_ptr<AudioClip> music) = 0;
    // Shows the panel, its music taking over.
    virtual void showSettingPanel() = 0;
    // Hides it: the main music again, the title in the language now chosen.
    virtual void closeSettingPanel() = 0;
};

// What the home screen does after the gate: 1 shows the settings panel, 0 opens the other
// app's store page. Put on the home scene's objects by a home extension.
class HomeGrownUpActions {
  public:
    virtual ~HomeGrownUpActions() = default;
    virtual void onGrownUpPassed(HomeScreen& home, int currentState) = 0;
};

// Told when the home screen's icon pulse has ended (the rating decision runs then). Put on the
// home scene's objects by a home extension.
class HomePulseListener {
  public:
    virtual ~HomePulseListener() = default;
    virtual void onIconPulseEnded() = 0;
};

// A reference to a component through one of its interfaces: reads as empty once the component
// is gone, like Ref.
template <class I>
class InterfaceRef {
  public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}
    // Empty when the component does not implement I.
    explicit InterfaceRef(Component* component) {
        if (auto* i = dynamic_cast<I*>(component)) {
            component_ = component;
            interface_ = i;
        }
    }
    template <class C>
    static InterfaceRef of(C& component) {
        return InterfaceRef(static_cast<Component*>(&component));
    }

    I* get() const { return component_ ? interface_ : nullptr; }
    I* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    Component* component() const { return component_.get(); }

  private:
    Ref<Component> component_;
    I* interface_ = nullptr;
};

// The first component in object's hierarchy (inactive objects included) implementing I.
template <class I>
InterfaceRef<I> findInterface(const GameObject& object) {
    for (auto& c : object.components())
        if (dynamic_cast<I*>(c.get())) return InterfaceRef<I>(c.get());
    for (auto& child : object.children())
        if (auto found = findInterface<I>(*child)) return found;
    return {};
}

}  // namespace bw
