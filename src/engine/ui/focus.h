#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace bw {

// The keys the focus understands; the backend maps its own key codes onto these.
enum class Key { Tab, BackTab, Up, Down, Left, Right, Return, Space, PageUp, PageDown, Other };

// Gets the keys the focus does not use itself (Page Up and Page Down, for one). Every live one
// in the loaded scenes hears them until one returns true.
class KeyHandler {
  public:
    virtual ~KeyHandler() = default;
    virtual bool onKey(Key key) = 0;
};

// How the focus treats an object. Without this component, every object that handles a tap or
// a press is a tap target.
enum class FocusRole {
    Tap,   // pressed as one tap at its centre
    Drag,  // pressed to pick up at its centre; the next press puts it down where the focus is
    Pad,   // a surface: the arrows move a pen over it, Space held presses it
    Skip,  // never focused (a large touch area whose choices are marked on their own)
};

class FocusTarget : public ComponentOf<FocusTarget> {
  public:
    FocusRole role = FocusRole::Tap;
    // Only a place to put down what is carried, not a choice of its own.
    bool dropOnly = false;
};

// A choice with no tappable picture of its own (a page's dot): a press of the keyboard or the
// switch calls this instead of tapping.
class FocusPressHandler {
  public:
    virtual ~FocusPressHandler() = default;
    virtual void onFocusPress() = 0;
};

// While an active object holds one, switch scanning waits and pointers reach the screen as
// usual: the parental gate stays a grown-up's task.
class ScanExempt : public ComponentOf<ScanExempt> {};

enum class SwitchMode { Off, OneSwitch, TwoSwitches };

// Keyboard and switch access. The targets are what can be tapped, in reading order (rows top
// to bottom, each left to right); only those really under their own centre count, so
// anything hidden or covered by an overlay is left out. A thick ring, pulsing gently, marks the
// focused target: it shows at the first key and hides once a real pointer is used again.
// Presses become taps of the keyboard pointer (kKeyboardPointer) at the target, so every
// screen gets them exactly as it gets a finger.
//
// Switch scanning: with one switch the focus steps on by itself every scanSeconds and any
// key, click or tap picks; with two, Space (or Tab) steps and any other key, click or tap
// picks. A picked surface puts the pen down and glides it, turning a quarter at every scan
// step (right, down, left, up), until the next pick lifts it.
class FocusSystem : public Subsystem {
  public:
    static constexpr float kRingThickness = 12.0f;  // canvas units, outer band and inner band
    static constexpr float kPadStep = 30.0f;        // canvas units an arrow moves the pen
    static constexpr float kPadGlide = 240.0f;      // canvas units a second, a scanned pen
    static constexpr float kMinScanSeconds = 1.0f;
    static constexpr float kMaxScanSeconds = 5.0f;

    explicit FocusSystem(Engine& engine) : engine_(&engine) {}

    void keyDown(Key key);
    void keyUp(Key key);
    // A real pointer went down. While scanning it is a switch press, and true says it was
    // taken (the screen must not get it).
    bool pointerPressed();

    void setSwitchMode(SwitchMode mode, float scanSeconds);
    SwitchMode switchMode() const { return mode_; }
    float scanSeconds() const { return scanSeconds_; }
    // Scanning now (a mode is on and nothing exempt is showing).
    bool scanning() const;
    // A window asleep must wake for the next scan step, and every frame while a pen glides.
    double dueTime() const override;

    GameObject* focused() const { return focused_.get(); }
    bool ringShown() const { return ringShown_; }
    bool carrying() const { return carrying_; }
    bool padPressed() const { return padDown_; }
    // The targets now, in reading order.
    std::vector<GameObject*> targets() const;
    // The ring's object, made on first use (persistent, drawn above everything).
    GameObject* ring() const { return ring_.get(); }

    void beginFrame(Engine& engine) override;
    void afterUpdate(Engine& engine) override;
    void sceneUnloading(Engine& engine) override;

  private:
    struct Found {
        GameObject* object;
        Rect world;  // bounding box in canvas units
        FocusRole role;
        bool dropOnly;
    };
    std::vector<Found> find() const;
    std::optional<Found> current() const;
    void handleKey(Key key, bool down);
    void move(int direction);
    void press();
    void tapAt(Vec2 world);
    void pointerTo(Vec2 world);
    void showRing();
    void placeRing(const Rect& world, float time);
    void makeRing();
    void offerKey(Key key);
    void restartScan();
    void glidePen(double now);

    Engine* engine_;
    Ref<GameObject> focused_;
    Ref<GameObject> ring_;
    struct Pending {
        Key key;
        bool down;
    };
    std::vector<Pending> keys_;
    bool ringShown_ = false;
    bool carrying_ = false;
    bool padDown_ = false;
    std::optional<Vec2> pen_;
    int glideTurn_ = -1;  // the scanned pen's direction (0 right, 1 down, 2 left, 3 up); -1 none
    double lastGlide_ = 0.0;  // the pad's pen, canvas units; reset when the focus moves
    long pointerReports_ = 0;
    bool pickQueued_ = false;
    SwitchMode mode_ = SwitchMode::Off;
    float scanSeconds_ = 2.0f;
    double nextScan_ = -1.0;
};

}  // namespace bw
