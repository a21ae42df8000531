#pragma once

namespace bw {

// What the desktop asks of the app beside touches: the window's close button (or Alt+F4), the
// back key (Escape, Android's back button) and the full-screen key (F11).
enum class WindowRequest { Close, Back, ToggleFullscreen };

const char* toString(WindowRequest request);

// A component that may take a window request before the default does. The persistent scene's
// listeners are asked first (it is drawn on top), then the active scene's, each in hierarchy
// order; the first that returns true took it. Untaken: Close quits, ToggleFullscreen toggles the
// window, Back does nothing.
class WindowRequestListener {
  public:
    virtual ~WindowRequestListener() = default;
    virtual bool onWindowRequest(WindowRequest request) = 0;
};

// A component told when the app comes back from the background (the window shown again after
// it was minimised or hidden). No game time passes out there, so timers wait on: what shows
// the time of day refreshes here. Heard in the same order as window requests.
class ForegroundListener {
  public:
    virtual ~ForegroundListener() = default;
    virtual void onForeground() = 0;
};

// The app's window, for the parts of the app that change it; the video subsystem is one. A run
// without a window has none.
class AppWindow {
  public:
    virtual ~AppWindow() = default;
    virtual bool fullscreen() const = 0;
    virtual void setFullscreen(bool on) = 0;
    // While on and full screen, the desktop's own shortcuts (Alt+Tab, the Super key) reach the
    // app instead of the desktop, where the window system allows it.
    virtual void setKeyboardGrab(bool on) = 0;
};

}  // namespace bw
