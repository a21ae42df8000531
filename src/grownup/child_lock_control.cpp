/*
 * Holds window requests back until a grown-up has passed the parental gate, and keeps the window
 * full screen with the keyboard grabbed while the lock is on. onWindowRequest sends a request to
 * the gate; updateActionParent then shows the offers, and quitApp, leaveFullScreen or
 * closeExitPanel carries out the choice. ChildLockSwitch is the settings side: it passes its
 * toggle to setOn and then draws the state the lock reports.
 */
#include "grownup/child_lock_control.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "grownup/parent_auth.h"
#include "shell/central_control.h"

namespace bw {

// ---------------------------------------------------------------- the lock

void ChildLockControl::awake() {
    // Kiosk mode turns the lock on whatever is stored, and leaves the stored value alone.
    // Otherwise only a stored 1 means on; a missing setting reads as 0.
    on_ = kiosk || engine().services().settings->getInt(kSettingKey, 0) == 1;
    if (GameObject* panel = exitPanel.get()) panel->setActive(false);
}

void ChildLockControl::start() {
    if (on_) logInfo(kiosk ? "Child lock on (--kiosk)" : "Child lock on");
    apply();
}

void ChildLockControl::setOn(bool on) {
    // Stored before the early return, since on_ and the setting can differ: in kiosk mode on_ is
    // true while 0 may be stored, and switching on must still save the 1.
    engine().services().settings->setInt(kSettingKey, on ? 1 : 0);
    if (on == on_) return;
    on_ = on;
    logInfo(on ? "Child lock switched on" : "Child lock switched off");
    apply();
}

void ChildLockControl::apply() {
    AppWindow* window = engine().subsystem<AppWindow>();
    if (!window) return;
    // Switching the lock off leaves the window as it is: F11 works again.
    if (on_) window->setFullscreen(true);
    // Unlike full screen, the grab follows the lock both ways, so switching off releases the
    // keyboard.
    window->setKeyboardGrab(on_);
}

ChildLockControl* ChildLockControl::find(Engine& engine) {
    CentralControl* central = CentralControl::Instance(engine).get();
    if (!central) return nullptr;
    GameObject& root = central->gameObject();
    // Direct children come first, as buildChildLock puts the lock on one; then the root itself.
    // Deeper objects are not searched. Null means no central controller or no lock.
    for (auto& child : root.children())
        if (auto* lock = child->getComponent<ChildLockControl>()) return lock;
    return root.getComponent<ChildLockControl>();
}

ParentAuth* ChildLockControl::gate() const {
    CentralControl* central = CentralControl::Instance(engine()).get();
    // Null as well when the controller's gate is of another type, which callers treat as having no
    // gate.
    return central ? dynamic_cast<ParentAuth*>(central->ParentAuth()) : nullptr;
}

// ---------------------------------------------------------------- the window's requests

bool ChildLockControl::onWindowRequest(WindowRequest request) {
    // True means the request was dealt with here, false that the lock has no objection. While the
    // offers show, each request is held, even with the lock off.
    if (GameObject* panel = exitPanel.get(); panel && panel->activeSelf()) {
        // The grown-up is choosing; Escape takes the offers away again.
        if (request == WindowRequest::Back) closeExitPanel();
        return true;
    }
    ParentAuth* auth = gate();
    const bool gateUp = auth && (auth->isOpen() || auth->locked());
    // Back closes an open gate whether or not the child lock is on, but not while the gate itself
    // is locked.
    if (request == WindowRequest::Back && auth && auth->isOpen() && !auth->locked()) {
        auth->popOutButton();  // as its close button
        return true;
    }
    if (!on_) return false;
    // A gate already up is not opened a second time. With no gate at all nobody could prove to be
    // a grown-up, so the request is refused, not let through.
    if (gateUp || !auth) {
        if (!auth)
            logWarning("Child lock: no parental gate; the " + std::string(toString(request)) +
                       " request is refused");
        return true;
    }
    logInfo(std::string("Child lock: the ") + toString(request) + " request waits for a grown-up");
    // Takes the pretend call away before the gate appears; closeExitPanel brings it back.
    if (CentralControl* central = CentralControl::Instance(engine()).get())
        central->CancelDialPanel();
    auth->readyAuth(static_cast<IControlParent&>(*this), true);
    return true;
}

// ---------------------------------------------------------------- past the gate

void ChildLockControl::updateActionParent() {
    GameObject* panel = exitPanel.get();
    if (!panel) return;
    // Chosen anew at each opening, as the window may have changed since the last one.
    showWindowLabel();
    panel->setActive(true);
}

void ChildLockControl::showWindowLabel() {
    AppWindow* window = engine().subsystem<AppWindow>();
    // Without a window this is false, so the label offering full screen is shown.
    const bool full = window && window->fullscreen();
    if (GameObject* leave = leaveFullScreenLabel.get()) leave->setActive(full);
    if (GameObject* enter = fullScreenLabel.get()) enter->setActive(!full);
}

void ChildLockControl::quitApp() {
    logInfo("Quit by a grown-up");
    engine().requestQuit();
}

void ChildLockControl::leaveFullScreen() {
    if (AppWindow* window = engine().subsystem<AppWindow>())
        window->setFullscreen(!window->fullscreen());
    else
        logWarning("Child lock: no window to leave full screen");
    closeExitPanel();
}

void ChildLockControl::closeExitPanel() {
    if (GameObject* panel = exitPanel.get()) panel->setActive(false);
    // The pretend call was held back while the grown-up was here.
    if (CentralControl* central = CentralControl::Instance(engine()).get())
        central->OpenDialPanel();
}

// ---------------------------------------------------------------- the settings switch

void ChildLockSwitch::awake() {
    if (Toggle* widget = toggle.get())
        widget->addValueChangedListener([self = Ref<ChildLockSwitch>(this)](bool on) {
            if (self) self->ChildLockToggle(on);
        });
    ChildLockControl* lock = ChildLockControl::find(engine());
    showState(lock && lock->isOn());
}

void ChildLockSwitch::ChildLockToggle(bool on) {
    ChildLockControl* lock = ChildLockControl::find(engine());
    if (lock)
        lock->setOn(on);
    else
        logWarning("Child lock: not in this app; the switch does nothing");
    // Reads the state back from the lock, so without one the switch jumps back to off.
    showState(lock && lock->isOn());
}

void ChildLockSwitch::showState(bool on) {
    // Must not notify: ChildLockToggle calls this method, and a notification would call
    // ChildLockToggle again.
    if (Toggle* widget = toggle.get()) widget->setIsOnWithoutNotify(on);
    if (Image* image = background.get()) image->sprite = backgroundColor[on ? 0 : 1];
    if (Image* knob = handle.get())
        knob->gameObject().setAnchoredPosition(on ? -handleOffPosition : handleOffPosition);
}

}  // namespace bw
