/*
 * Drains SDL's event queue and turns each event into pointer calls on the EventSystem, key calls
 * on the FocusSystem, or window requests and quits on the Engine. pollEvents hands events one at a
 * time to handleEvent, where pointer events and quits return inside the switch, while key, window
 * and unlisted events go on to windowHandler_. fingers_ carries the touches between events: a down
 * adds an entry, motion looks it up, and an up, a lost focus or a move to the background removes
 * it. postKey works from the other end, pushing key events onto the same queue.
 */
#include "engine/sdl/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/sdl/sdl_window.h"  // output pixels of mouse and touch positions
#include "engine/ui/focus.h"
#include "engine/ui/input.h"

namespace bw {

namespace {

constexpr int kMousePointer = -1;

std::optional<WindowRequest> keyRequest(const SDL_Keysym& key) {
    switch (key.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return WindowRequest::Back;
        case SDLK_F11:
            return WindowRequest::ToggleFullscreen;
        case SDLK_F4:
            // What the window manager would make a close request of, when it leaves it to us.
            if (key.mod & KMOD_ALT) return WindowRequest::Close;
            // F4 without Alt is no request, so sendKey passes it to the focus as Key::Other.
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

Key focusKey(const SDL_Keysym& key) {
    switch (key.sym) {
        case SDLK_TAB:
            return (key.mod & KMOD_SHIFT) ? Key::BackTab : Key::Tab;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        default:
            return Key::Other;
    }
}

// Keys to the focus. Held arrows and Tab repeat; a held Space or Return is one press (Space
// held paints). Keys that ask the window for something keep only that meaning.
void sendKey(Engine& engine, const SDL_KeyboardEvent& e) {
    auto* focus = engine.subsystem<FocusSystem>();
    if (!focus || keyRequest(e.keysym)) return;
    const Key key = focusKey(e.keysym);
    const bool repeats = key == Key::Tab || key == Key::BackTab || key == Key::Up ||
                         key == Key::Down || key == Key::Left || key == Key::Right;
    // A held Return sends its first press, its repeats stop here, and its release passes because
    // SDL marks no release as a repeat.
    if (e.repeat && !repeats) return;
    if (e.type == SDL_KEYDOWN)
        focus->keyDown(key);
    else
        focus->keyUp(key);
}

}  // namespace

bool postKeyPress(const std::string& name) {
    return postKey(name, true, true);
}

// Prefixes are stripped in one pass, so they must come in the order Alt, Ctrl, Shift.
// "Alt+Shift+Tab" loses both and leaves "Tab"; "Shift+Alt+F4" leaves "Alt+F4", which is no SDL key
// name, and the result is false.
bool postKey(const std::string& name, bool down, bool up) {
    std::string rest = name;
    Uint16 mod = KMOD_NONE;
    for (auto [prefix, bit] : {std::pair{"Alt+", KMOD_LALT}, std::pair{"Ctrl+", KMOD_LCTRL},
                               std::pair{"Shift+", KMOD_LSHIFT}}) {
        const std::string p = prefix;
        if (rest.rfind(p, 0) == 0) {
            mod |= bit;
            rest = rest.substr(p.size());
        }
    }
    const SDL_Keycode key = SDL_GetKeyFromName(rest.c_str());
    if (key == SDLK_UNKNOWN) return false;
    SDL_Event e{};
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.keysym.mod = mod;
    e.key.timestamp = SDL_GetTicks();
    bool queued = true;
    if (down) {
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        queued = SDL_PushEvent(&e) >= 0;
    }
    if (up) {
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        // The push stands before "&& queued" so that the release is tried even when the press was
        // refused, and an earlier failure still counts.
        queued = SDL_PushEvent(&e) >= 0 && queued;
    }
    // A refused push is only logged: false is kept for names SDL does not know.
    if (!queued) logWarning(std::string("Cannot queue the key ") + name + ": " + SDL_GetError());
    return true;
}

bool SdlInput::pollEvents(Engine& engine) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handleEvent(engine, event);
    // Asked after the queue is empty, so events queued behind a quit are still handled.
    return !engine.quitRequested();
}

// Matches the device and the finger together. The -1 for an unknown finger equals kMousePointer,
// so callers must test it before using it as a pointer number, or a stray touch would move the
// mouse pointer.
int SdlInput::fingerIndex(std::int64_t touch, std::int64_t finger) const {
    for (const Finger& f : fingers_)
        if (f.touch == touch && f.finger == finger) return f.index;
    return -1;
}

// Gives the lowest number not in use: with 0, 1 and 2 down and 1 lifted, the next finger gets 1. A
// finger already listed keeps its number and gets no second entry.
int SdlInput::addFinger(std::int64_t touch, std::int64_t finger) {
    if (int known = fingerIndex(touch, finger); known >= 0) return known;
    int index = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [index](const Finger& f) { return f.index == index; }))
        ++index;
    fingers_.push_back({touch, finger, index});
    return index;
}

Vec2 SdlInput::mousePixels(Engine& engine, int x, int y) const {
    Vec2 p{static_cast<float>(x), static_cast<float>(y)};
    auto* video = engine.subsystem<SdlVideo>();
    return video ? video->windowToPixels(p) : p;
}

// SDL gives finger positions as fractions of the window, so without an SdlVideo they are scaled by
// the engine's screen size.
Vec2 SdlInput::touchPixels(Engine& engine, float x, float y) const {
    if (auto* video = engine.subsystem<SdlVideo>()) return video->touchToPixels({x, y});
    return scaled({x, y}, engine.screenSize());
}

void SdlInput::handleEvent(Engine& engine, const SDL_Event& event) {
    EventSystem* events = engine.subsystem<EventSystem>();
    const bool fingerEvent = event.type == SDL_FINGERDOWN || event.type == SDL_FINGERMOTION ||
                             event.type == SDL_FINGERUP;
    // The touches SDL makes up from the mouse: the mouse itself is already a pointer.
    if (fingerEvent && event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            // A signal, the session ending or the system closing the app: nobody to ask.
            logInfo("Asked to quit by the system");
            engine.requestQuit();
            return;
        case SDL_KEYDOWN:
            // Repeats post nothing; otherwise a held F11 would keep toggling fullscreen.
            if (event.key.repeat == 0)
                if (auto request = keyRequest(event.key.keysym)) engine.postWindowRequest(*request);
            sendKey(engine, event.key);
            break;
        case SDL_KEYUP:
            sendKey(engine, event.key);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Without the first test one touch would press twice, as its finger's number and as
            // the mouse.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return;
            if (events) {
                Vec2 p = mousePixels(engine, event.button.x, event.button.y);
                if (event.type == SDL_MOUSEBUTTONDOWN)
                    events->pointerDown(kMousePointer, p);
                else
                    events->pointerUp(kMousePointer, p);
            }
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            if (events)
                events->pointerMove(kMousePointer,
                                    mousePixels(engine, event.motion.x, event.motion.y));
            return;
        case SDL_FINGERDOWN: {
            // Registered even when there is no EventSystem, so that later motion and release find
            // the finger.
            int index = addFinger(event.tfinger.touchId, event.tfinger.fingerId);
            if (events)
                events->pointerDown(index, touchPixels(engine, event.tfinger.x, event.tfinger.y));
            return;
        }
        case SDL_FINGERMOTION: {
            int index = fingerIndex(event.tfinger.touchId, event.tfinger.fingerId);
            if (index >= 0 && events)
                events->pointerMove(index, touchPixels(engine, event.tfinger.x, event.tfinger.y));
            return;
        }
        case SDL_FINGERUP: {
            int index = fingerIndex(event.tfinger.touchId, event.tfinger.fingerId);
            if (index < 0) return;  // a finger that touched before the window saw it
            // The entry goes before the release is reported; index is a copy and stays valid for
            // pointerUp.
            std::erase_if(fingers_, [&](const Finger& f) { return f.index == index; });
            if (events)
                events->pointerUp(index, touchPixels(engine, event.tfinger.x, event.tfinger.y));
            return;
        }
        case SDL_APP_WILLENTERBACKGROUND:
            // Presses in progress never see their release once the app is put away.
            fingers_.clear();
            if (events) events->cancelPointers();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                engine.postWindowRequest(WindowRequest::Close);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // A release that arrives later finds no entry and is dropped, so a cancelled
                // pointer is not released as well.
                fingers_.clear();
                if (events) events->cancelPointers();
            }
            break;
        default:
            break;
    }
    if (windowHandler_) windowHandler_(event);
}

}  // namespace bw
