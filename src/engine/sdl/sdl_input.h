#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"

union SDL_Event;

namespace bw {

class Engine;

// Turns SDL's mouse and touch events into pointers of the engine's EventSystem: the left mouse
// button is pointer -1, fingers are 0, 1, 2... by the order they touch (a lifted finger's
// number is given to the next one). The mouse events SDL makes up from touches are dropped.
// The window's close button, Alt+F4, Escape (and Android's back) and F11 become window requests
// of the engine (platform/window.h); a quit from the system quits at once.
class SdlInput {
  public:
    // Pumps every waiting SDL event. False once the app should quit.
    bool pollEvents(Engine& engine);
    // One event. What is not pointer input (window, key and renderer events) goes on to the
    // window event handler, normally SdlVideo::handleEvent.
    void handleEvent(Engine& engine, const SDL_Event& event);
    void setWindowEventHandler(std::function<void(const SDL_Event&)> handler) {
        windowHandler_ = std::move(handler);
    }

  private:
    struct Finger {
        std::int64_t touch;
        std::int64_t finger;
        int index;
    };
    int fingerIndex(std::int64_t touch, std::int64_t finger) const;
    int addFinger(std::int64_t touch, std::int64_t finger);
    Vec2 mousePixels(Engine& engine, int x, int y) const;
    Vec2 touchPixels(Engine& engine, float x, float y) const;

    std::vector<Finger> fingers_;
    std::function<void(const SDL_Event&)> windowHandler_;
};

// Queues a press and release of a key as the keyboard would: an SDL key name ("Escape", "F11",
// "Return") after any of the modifiers "Alt+", "Ctrl+", "Shift+". False for a name SDL does
// not know.
bool postKeyPress(const std::string& name);
// Only the press (down) or only the release (up), or both, of such a key.
bool postKey(const std::string& name, bool down, bool up);

}  // namespace bw
