#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace bw {

class GameObject;

// The pointer that keyboard and switch presses tap and drag with (FocusSystem).
inline constexpr int kKeyboardPointer = -2;

// One pointer report. Mouse and touch both arrive as pointers: the mouse is id -1, fingers
// are 0, 1, 2... in the order they touch.
struct PointerEvent {
    int pointerId = -1;
    Vec2 position;                      // screen pixels, y down
    Vec2 delta;                         // since this pointer's previous report
    GameObject* pressObject = nullptr;  // the object that received the press, if any
    Vec2 pressPosition;                 // where the pointer went down
    GameObject* hitObject = nullptr;    // what the pointer is over now
    bool dragging = false;
};

// Components inherit the handlers of the events they want, next to Component.
class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEvent& event) = 0;
};
class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEvent& event) = 0;
};
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEvent& event) = 0;
};
// Sent to the drag receiver as soon as a pointer goes down on it, before any movement, so a
// gliding list can stop under the finger.
class InitializePotentialDragHandler {
  public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void onInitializePotentialDrag(const PointerEvent& event) = 0;
};
class BeginDragHandler {
  public:
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(const PointerEvent& event) = 0;
};
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void onDrag(const PointerEvent& event) = 0;
};
class EndDragHandler {
  public:
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(const PointerEvent& event) = 0;
};
class PointerEnterHandler {
  public:
    virtual ~PointerEnterHandler() = default;
    virtual void onPointerEnter(const PointerEvent& event) = 0;
};
class PointerExitHandler {
  public:
    virtual ~PointerExitHandler() = default;
    virtual void onPointerExit(const PointerEvent& event) = 0;
};

// Turns raw pointer reports into UI events. Reports are queued and handled at the start of the
// next frame, in the order they came.
//
// The receiver of an event is the first object from the hit graphic up through its parents
// with an active component handling that kind of event. Drags go to the object found that way
// for drags at the press, once the pointer moved more than the drag threshold; when that is not
// the pressed object, the pressed object gets its release at once and no click follows.
// Enter and exit go to every object of the hovered chain that gains or loses the pointer.
class EventSystem : public Subsystem {
  public:
    // Movement in reference pixels (scaled with the canvas) before a press becomes a drag.
    static constexpr float kDragThreshold = 10.0f;

    explicit EventSystem(Engine& engine) : engine_(engine) {}

    void pointerDown(int id, Vec2 screenPos);
    void pointerMove(int id, Vec2 screenPos);
    void pointerUp(int id, Vec2 screenPos);
    // Ends every press without clicks, as when the window loses focus mid-press.
    void cancelPointers();

    // Polling. The primary pointer is the one that went down while no other was down; a press
    // and release within one frame still reads as down for that frame.
    bool primaryDown() const { return primaryDown_; }
    Vec2 primaryPosition() const { return primaryPosition_; }
    bool anyPointerDown() const;
    bool isPointerDown(int id) const;
    int pointersDown() const;
    // Reports of real pointers (not the keyboard's) queued so far, ever.
    long realPointerReports() const { return realReports_; }

    // The object of the topmost raycast-target graphic under the screen point, or null.
    // Inactive objects and disabled graphics are skipped; a clear image still counts, as an
    // invisible tap area; children of a RectMask count only inside the mask.
    GameObject* raycast(Vec2 screenPos) const;

    void beginFrame(Engine& engine) override;

  private:
    enum class Kind { Down, Move, Up, Cancel };
    struct Report {
        Kind kind;
        int id;
        Vec2 position;
    };
    struct Pointer {
        int id = -1;
        Vec2 position;
        bool down = false;
        Vec2 pressPosition;
        Ref<GameObject> pressed;  // received the press
        Ref<GameObject> press;    // receives up and click; cleared when a drag takes over
        Ref<GameObject> drag;     // receives the drag events
        bool dragging = false;
        bool eligibleForClick = false;
        std::vector<Ref<GameObject>> hovered;  // the hit object and its parents
    };

    // While switch scanning a real pointer is the switch: its press picks, and the screen never
    // sees that pointer.
    bool takenBySwitch(int id, Kind kind);
    void handle(const Report& r);
    void press(Pointer& p, Vec2 at);
    void move(Pointer& p, Vec2 at);
    void release(Pointer& p, Vec2 at, bool cancelled);
    void updateHover(Pointer& p, GameObject* hit, PointerEvent& event);
    Pointer& pointer(int id);
    Pointer* findPointer(int id);
    PointerEvent eventFor(const Pointer& p, Vec2 previous, GameObject* hit) const;

    Engine& engine_;
    long realReports_ = 0;
    std::vector<Report> queue_;
    std::vector<Pointer> pointers_;
    int primaryId_ = -1000;
    bool primaryDown_ = false;
    Vec2 primaryPosition_;
};

// A canvas point (origin bottom left, y up) in screen pixels (origin top left, y down).
Vec2 canvasToScreen(const Engine& engine, Vec2 canvas);

}  // namespace bw
