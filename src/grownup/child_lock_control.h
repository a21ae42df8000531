#pragma once

#include <array>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/picture.h"
#include "engine/core/ref.h"
#include "engine/core/window.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle.h"
#include "shell/hooks.h"

namespace bw {

class Engine;
class ParentAuth;

// The child lock of the desktop app. While it is on the app runs full screen, and the window's
// close button, Alt+F4, Escape and F11 open the parental gate instead of acting; past the gate
// the grown-up may quit or leave full screen. While it is off, closing the window quits at once
// and Escape goes home. It lives on the persistent central object, so it serves every scene.
class ChildLockControl : public ComponentOf<ChildLockControl>,
                         public IControlParent,
                         public WindowRequestListener {
  public:
    // The stored setting: 1 on, 0 (the default) off.
    static constexpr const char* kSettingKey = "ChildLock";

    ChildLockControl() = default;
    ChildLockControl(const ChildLockControl& other) = default;

    // --kiosk: on for this run whatever is stored.
    bool kiosk = false;
    // The offers after the gate, hidden until then.
    Ref<GameObject> exitPanel;
    // The window button's two labels: "leave full screen" while full screen, else "full
    // screen"; one of them shows.
    Ref<GameObject> leaveFullScreenLabel;
    Ref<GameObject> fullScreenLabel;

    // The run's lock: the stored setting, or --kiosk.
    void awake() override;
    // Full screen and the keyboard kept from the desktop while on.
    void start() override;
    // The objects and components this one refers to, for its copies.
    template <class F>
    void forEachReference(F&& f) {
        f(exitPanel);
        f(leaveFullScreenLabel);
        f(fullScreenLabel);
    }

    bool isOn() const { return on_; }
    // The settings panel's switch: stored, and the window follows at once.
    void setOn(bool on);

    bool onWindowRequest(WindowRequest request) override;
    // The gate was passed: the offers.
    void updateActionParent() override;

    // The offers' buttons, and the settings panel's quit.
    void quitApp();
    void leaveFullScreen();
    void closeExitPanel();

    // The one of the running app (on the central controller's object), if any.
    static ChildLockControl* find(Engine& engine);

  private:
    void apply();
    void showWindowLabel();
    ParentAuth* gate() const;

    bool on_ = false;
};

// The settings panel's child lock switch: shows the lock's state (background picture, handle
// on the left for off, mirrored for on) and turns it on and off.
class ChildLockSwitch : public ComponentOf<ChildLockSwitch> {
  public:
    Ref<Toggle> toggle;
    std::array<Sprite, 2> backgroundColor;  // [0] on, [1] off
    Ref<Image> background;
    Ref<Image> handle;
    Vec2 handleOffPosition;

    void awake() override;
    // The objects and components this one refers to, for its copies.
    template <class F>
    void forEachReference(F&& f) {
        f(toggle);
        f(background);
        f(handle);
    }
    void ChildLockToggle(bool on);
    // The switch as the lock is now, without telling anyone.
    void showState(bool on);
};

}  // namespace bw
