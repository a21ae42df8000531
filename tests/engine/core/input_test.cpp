/*
 * Exercises pointer input from press to handler: scenes of simple boxes are built, pointers are
 * pressed, moved and released over them, and the handlers called or objects hit are compared.
 * Points are given in canvas units and converted with worldToScreen where the event system wants
 * screen positions. Recorder components share one log with the fixture, and taken() empties it, so
 * an expectation covers only what happened since the previous one. Pointer -1 is the mouse and
 * numbers from 0 are fingers. The last two tests feed SdlInput with SDL events, to check the
 * translation into those pointers and the handling of a quit.
 */
#include <gtest/gtest.h>

// The SDL backend's own test feeds it SDL events.
#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/canvas.h"
#include "engine/sdl/sdl_input.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "engine/ui/rect_mask.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

using Log = std::shared_ptr<std::vector<std::string>>;

// Writes every event it gets as "<object> <event> <pointer>".
class Recorder : public ComponentOf<Recorder>,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler,
                 public PointerEnterHandler,
                 public PointerExitHandler {
  public:
    // The log is shared with the fixture, not owned by one recorder, so events of several objects
    // would land in one list in the order they happen.
    explicit Recorder(Log log) : log_(std::move(log)) {}
    void onPointerDown(const PointerEvent& e) override { note("down", e); }
    void onPointerUp(const PointerEvent& e) override { note("up", e); }
    void onPointerClick(const PointerEvent& e) override { note("click", e); }
    void onBeginDrag(const PointerEvent& e) override { note("begin", e); }
    void onDrag(const PointerEvent& e) override { note("drag", e); }
    void onEndDrag(const PointerEvent& e) override { note("end", e); }
    void onPointerEnter(const PointerEvent& e) override { note("enter", e); }
    void onPointerExit(const PointerEvent& e) override { note("exit", e); }
    PointerEvent last;

  private:
    // Keeps a copy of the event besides the text line, because the drag test also checks the
    // position, delta and dragging flag of the latest one.
    void note(const char* what, const PointerEvent& e) {
        last = e;
        log_->push_back(gameObject().name() + " " + what + " " + std::to_string(e.pointerId));
    }
    Log log_;
};

// Only clicks, for routing tests.
class ClickCounter : public ComponentOf<ClickCounter>, public PointerClickHandler {
  public:
    void onPointerClick(const PointerEvent&) override { ++clicks; }
    int clicks = 0;
};

// A UI box centred on a canvas point.
GameObject& box(GameObject& o, Vec2 centre, Vec2 size, bool image = true) {
    // The centre is a canvas point even for a child, not an offset from its parent: a child at
    // 1300 under a parent at 1200 is centred on 1300. The Image is what a raycast hits, so a box
    // made without one needs another target, such as a Text.
    o.makeRect();
    o.setSizeDelta(size);
    o.setPosition(centre);
    if (image) o.addComponent<Image>();
    return o;
}

class InputTest : public testing::EngineTest {
  protected:
    EventSystem& events() { return *engine().subsystem<EventSystem>(); }
    Log log_ = std::make_shared<std::vector<std::string>>();
    // Clears the vector in place instead of replacing it, since the recorders hold a pointer to
    // the same one.
    std::vector<std::string> taken() {
        auto out = *log_;
        log_->clear();
        return out;
    }
};

using Lines = std::vector<std::string>;

TEST_F(InputTest, ClickNeedsReleaseOverThePressedObject) {
    GameObject* a = nullptr;
    openScene("S", [&](Scene& s) {
        a = &box(s.createObject("A"), {500, 500}, {200, 200});
        a->addComponent<Recorder>(log_);
        // Has an Image but no Recorder, so it can be pressed without adding lines to the log.
        box(s.createObject("Empty"), {1500, 500}, {200, 200});
    });

    // A finger: it enters what it touches and leaves when lifted.
    tap({500, 500}, 0);
    EXPECT_EQ(taken(), (Lines{"A enter 0", "A down 0", "A up 0", "A click 0", "A exit 0"}));

    // Leaving before the release: up goes to the pressed object, no click.
    press({500, 500}, 0);
    move({1500, 500}, 0);
    release({1500, 500}, 0);
    // One long move gives exit, begin and drag in that order. On release, up comes before end.
    EXPECT_EQ(taken(), (Lines{"A enter 0", "A down 0", "A exit 0", "A begin 0", "A drag 0",
                              "A up 0", "A end 0"}));

    // Pressed elsewhere, released over it: no click either.
    press({1500, 500}, 0);
    release({500, 500}, 0);
    // Not even an enter is logged: the finger reached A without a move, and releasing there does
    // not count as touching it.
    EXPECT_EQ(taken(), (Lines{}));

    // The mouse goes on hovering after its release.
    tap({500, 500});
    // Unlike the finger's tap above, this list has no exit at the end.
    EXPECT_EQ(taken(), (Lines{"A enter -1", "A down -1", "A up -1", "A click -1"}));
}

TEST_F(InputTest, EventsBubbleToTheFirstParentThatHandlesThem) {
    ClickCounter* counter = nullptr;
    GameObject* label = nullptr;
    openScene("S", [&](Scene& s) {
        GameObject& button = box(s.createObject("Button"), {500, 500}, {300, 100});
        counter = &button.addComponent<ClickCounter>();
        // Made without an Image, so that the Text added next is what the raycast finds.
        label = &box(button.addChild("Label"), {500, 500}, {300, 100}, false);
        label->addComponent<Text>().raycastTarget = true;
    });
    // Makes sure the label, which has no click handler, is what lies under the pointer. The click
    // counted below can then only have reached the button by going up from the child.
    EXPECT_EQ(events().raycast(engine().worldToScreen({500, 500})), label);
    tap({500, 500});
    EXPECT_EQ(counter->clicks, 1);
}

TEST_F(InputTest, RaycastFindsTheTopmostVisibleTarget) {
    GameObject *under = nullptr, *over = nullptr, *hidden = nullptr, *late = nullptr,
               *sorted = nullptr, *noTarget = nullptr;
    openScene("S", [&](Scene& s) {
        GameObject& high = box(s.createObject("High"), {1500, 300}, {200, 200});
        high.addComponent<Canvas>().sortingOrder = 5;
        sorted = &high;
        GameObject& root = box(s.createObject("Root"), {500, 500}, {400, 400});
        under = &box(root.addChild("Under"), {500, 500}, {200, 200});
        over = &box(root.addChild("Over"), {550, 500}, {200, 200});
        hidden = &box(root.addChild("Hidden"), {500, 500}, {200, 200});
        hidden->setActive(false);
        noTarget = &box(root.addChild("NoTarget"), {500, 500}, {200, 200});
        // The box stays active and visible but lets pointers through to what lies beneath.
        noTarget->getComponent<Image>()->raycastTarget = false;
        late = &box(s.createObject("Late"), {1500, 300}, {200, 200});
    });
    auto hit = [&](Vec2 canvas) { return events().raycast(engine().worldToScreen(canvas)); };
    // Under, Over, Hidden and NoTarget all cover this point. Later siblings lie on top, so
    // NoTarget or Hidden would win if it were not skipped, and Over is the next one down.
    EXPECT_EQ(hit({520, 500}), over);
    // Over starts at x = 550 - 100 = 450, so only Under is left here.
    EXPECT_EQ(hit({420, 500}), under);
    // Outside the children, which end at y = 600, but within Root, which reaches 700 both ways.
    EXPECT_EQ(hit({680, 650}), engine().find("Root"));
    EXPECT_EQ(hit({100, 100}), nullptr);
    // A later root lies on top, unless an earlier one sorts higher.
    EXPECT_EQ(hit({1500, 300}), sorted);
    // With equal sorting orders the order of creation decides again, and Late was created after
    // High.
    sorted->getComponent<Canvas>()->sortingOrder = 0;
    EXPECT_EQ(hit({1500, 300}), late);

    // A destroyed object stops receiving at once.
    engine().destroy(*over);
    // No frame is stepped after the destroy, so the raycast itself has to pass over the dying
    // object.
    EXPECT_EQ(hit({520, 500}), under);
}

TEST_F(InputTest, HitTestHonoursRotationAndMasks) {
    GameObject *bar = nullptr, *inside = nullptr, *mask = nullptr;
    openScene("S", [&](Scene& s) {
        bar = &box(s.createObject("Bar"), {500, 500}, {400, 40});
        // Turned by 90 degrees, the 400 x 40 bar covers x from 480 to 520 and y from 300 to 700.
        // The two points checked below would give the opposite results if the rotation were
        // ignored.
        bar->setLocalEulerAngles({0, 0, 90});
        mask = &box(s.createObject("Mask"), {1200, 500}, {200, 200});
        mask->addComponent<RectMask>();
        // The child covers x from 1200 to 1400 and the mask from 1100 to 1300. Their overlap
        // therefore holds 1250 but not 1380.
        inside = &box(mask->addChild("Child"), {1300, 500}, {200, 200});
    });
    auto hit = [&](Vec2 canvas) { return events().raycast(engine().worldToScreen(canvas)); };
    EXPECT_EQ(hit({500, 680}), bar);  // upright now
    EXPECT_EQ(hit({680, 500}), nullptr);
    EXPECT_EQ(hit({1250, 500}), inside);
    EXPECT_EQ(hit({1380, 500}), nullptr);  // outside the mask: clipped away
    // A disabled mask no longer clips, so the child can be hit over its full width again.
    mask->getComponent<RectMask>()->setEnabled(false);
    EXPECT_EQ(hit({1380, 500}), inside);
}

TEST_F(InputTest, DragStartsPastTheThresholdAndStaysWithThePressedObject) {
    Recorder* rec = nullptr;
    openScene("S", [&](Scene& s) {
        GameObject& area = box(s.createObject("Area"), {500, 500}, {400, 400});
        rec = &area.addComponent<Recorder>(log_);
        box(s.createObject("Other"), {1500, 500}, {400, 400});
    });
    press({500, 500});
    move({505, 500});  // within the threshold
    EXPECT_EQ(taken(), (Lines{"Area enter -1", "Area down -1"}));
    // 30 units from the press. The first move past the threshold gives both a begin and a drag.
    move({530, 500});
    EXPECT_EQ(taken(), (Lines{"Area begin -1", "Area drag -1"}));
    EXPECT_TRUE(rec->last.dragging);
    // Still the point of the press, not the point where the drag began.
    EXPECT_EQ(rec->last.pressPosition, engine().worldToScreen({500, 500}));
    move({1500, 500});  // over another object: still dragged here
    EXPECT_EQ(taken(), (Lines{"Area exit -1", "Area drag -1"}));
    // The delta is counted from the previous move, 1500 - 530 = 970, and not from the press, which
    // would give 1000.
    EXPECT_EQ(rec->last.delta, Vec2(970, 0));
    release({1500, 500});
    // No click follows a drag.
    EXPECT_EQ(taken(), (Lines{"Area up -1", "Area end -1"}));
}

TEST_F(InputTest, DragTakenByAParentEndsThePressWithoutClick) {
    Button* item = nullptr;
    int clicks = 0;
    openScene("S", [&](Scene& s) {
        GameObject& list = box(s.createObject("List"), {500, 500}, {400, 400});
        // The list handles drags and the button inside it does not, so a press on the item starts
        // at the button while a drag goes up to the list.
        list.addComponent<Recorder>(log_);
        item = &box(list.addChild("Item"), {500, 500}, {200, 100}).addComponent<Button>();
    });
    item->addListener([&] { ++clicks; });
    press({500, 500});
    EXPECT_TRUE(item->isPressed());
    move({500, 550});
    EXPECT_FALSE(item->isPressed());  // let go as the list took the drag
    move({500, 500});
    // The pointer is back over the item it pressed, which would normally make a click. The drag
    // has already ended that press, so none is counted.
    release({500, 500});
    EXPECT_EQ(clicks, 0);
    // There is no down or up for the list, since the button took the press. The enter does reach
    // the list, although the pointer is over its child.
    EXPECT_EQ(taken(), (Lines{"List enter -1", "List begin -1", "List drag -1", "List drag -1",
                              "List end -1"}));
}

TEST_F(InputTest, FingersArePointersOfTheirOwn) {
    Button *left = nullptr, *right = nullptr;
    int leftClicks = 0, rightClicks = 0;
    openScene("S", [&](Scene& s) {
        left = &box(s.createObject("L"), {400, 500}, {200, 200}).addComponent<Button>();
        right = &box(s.createObject("R"), {1400, 500}, {200, 200}).addComponent<Button>();
    });
    left->addListener([&] { ++leftClicks; });
    right->addListener([&] { ++rightClicks; });
    press({400, 500}, 0);
    press({1400, 500}, 1);
    EXPECT_EQ(events().pointersDown(), 2);
    // Released in the opposite order to the presses, so a click depends on matching the pointer
    // number and not on which finger came first or last.
    release({1400, 500}, 1);
    release({400, 500}, 0);
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(rightClicks, 1);
    EXPECT_FALSE(events().anyPointerDown());
}

TEST_F(InputTest, PrimaryPointerPolling) {
    openScene("S", [](Scene&) {});
    EXPECT_FALSE(events().primaryDown());
    press({100, 200}, 0);
    EXPECT_TRUE(events().primaryDown());
    // Polling gives screen positions; screenToWorld brings them back to canvas units, as the next
    // line checks.
    EXPECT_EQ(events().primaryPosition(), engine().worldToScreen({100, 200}));
    EXPECT_EQ(engine().screenToWorld(events().primaryPosition()), Vec2(100, 200));

    // A second finger neither takes over nor moves the primary position.
    press({900, 900}, 1);
    move({950, 900}, 1);
    EXPECT_EQ(events().primaryPosition(), engine().worldToScreen({100, 200}));
    release({100, 200}, 0);
    // The primary role does not pass to the second finger, although that one is still down.
    EXPECT_FALSE(events().primaryDown());
    EXPECT_TRUE(events().anyPointerDown());
    press({500, 500}, 0);  // a new finger given the old number is not the primary
    EXPECT_FALSE(events().primaryDown());
    EXPECT_EQ(events().primaryPosition(), engine().worldToScreen({100, 200}));
    // With both fingers lifted, the next press can become the primary one, as the mouse tap below
    // does.
    release({500, 500}, 0);
    release({950, 900}, 1);

    // A tap inside one frame still reads as down for that frame.
    events().pointerDown(-1, engine().worldToScreen({300, 300}));
    // Both calls come before the frame is stepped, so the pointer is already up when the frame
    // runs. Code that polls once a frame would otherwise miss such a tap.
    events().pointerUp(-1, engine().worldToScreen({300, 300}));
    stepFrames(1);
    EXPECT_TRUE(events().primaryDown());
    stepFrames(1);
    EXPECT_FALSE(events().primaryDown());
}

TEST_F(InputTest, StrangeSequencesAreLoggedAndSurvived) {
    ClickCounter* counter = nullptr;
    openScene("S", [&](Scene& s) {
        counter = &box(s.createObject("A"), {500, 500}, {200, 200}).addComponent<ClickCounter>();
    });
    release({500, 500}, 3);
    // Counts of exactly one show that the odd event was logged once and not repeated.
    EXPECT_EQ(logs().count("released without a press"), 1);
    move({500, 500}, 4);
    EXPECT_EQ(logs().count("moved without a press"), 1);
    press({500, 500}, 3);
    press({500, 500}, 3);
    EXPECT_EQ(logs().count("pressed again without a release"), 1);
    release({500, 500}, 3);
    // Two presses and one release make a single click: the repeated press neither adds one nor
    // spoils it.
    EXPECT_EQ(counter->clicks, 1);

    // Focus lost mid-press: the press ends without a click.
    press({500, 500});
    // The release that still arrives later finds no press to finish, so the count stays at 1.
    events().cancelPointers();
    stepFrames(1);
    EXPECT_FALSE(events().anyPointerDown());
    release({500, 500});
    EXPECT_EQ(counter->clicks, 1);

    // The pressed object destroyed before the release.
    press({500, 500});
    // The counter belongs to A, so it is not read from here on. What matters is that the release
    // does not need the object and that the pointer no longer counts as down.
    engine().destroy(*engine().find("A"));
    release({500, 500});
    EXPECT_FALSE(events().anyPointerDown());
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels. The touch
// device is a parameter so that a test can pass SDL_MOUSE_TOUCHID, which marks touches made up
// from the mouse.
SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Mouse positions are in pixels, unlike those of fingers. SDL sets which to SDL_TOUCH_MOUSEID on
// mouse events that it makes from touches.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

TEST_F(InputTest, SdlTouchAndMouseBecomePointers) {
    openScene("S", [](Scene&) {});
    SdlInput input;
    // Fingers get the lowest free number, whatever SDL calls them.
    input.handleEvent(engine(), fingerEvent(SDL_FINGERDOWN, 9001, 0.25f, 0.5f));
    input.handleEvent(engine(), fingerEvent(SDL_FINGERDOWN, 42, 0.75f, 0.5f));
    // SDL's mouse copies of touches and touch copies of the mouse are dropped.
    input.handleEvent(engine(), mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
    input.handleEvent(engine(), fingerEvent(SDL_FINGERDOWN, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
    stepFrames(1);
    EXPECT_TRUE(events().isPointerDown(0));
    EXPECT_TRUE(events().isPointerDown(1));
    EXPECT_FALSE(events().isPointerDown(-1));
    EXPECT_EQ(events().pointersDown(), 2);
    // The first finger is the primary pointer: 0.25 x 1920 = 480 and 0.5 x 1080 = 540.
    EXPECT_EQ(events().primaryPosition(), Vec2(480, 540));

    input.handleEvent(engine(), fingerEvent(SDL_FINGERUP, 9001, 0.25f, 0.5f));
    // Finger 9001 held number 0 and has just been lifted, so finger 5 gets 0 and not 2, while
    // finger 42 keeps 1.
    input.handleEvent(engine(), fingerEvent(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    input.handleEvent(engine(), fingerEvent(SDL_FINGERUP, 77, 0.5f, 0.5f));  // unknown: ignored
    stepFrames(1);
    EXPECT_TRUE(events().isPointerDown(0));  // finger 5 took the free number
    EXPECT_EQ(events().pointersDown(), 2);

    input.handleEvent(engine(), mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
    stepFrames(1);
    EXPECT_TRUE(events().isPointerDown(-1));
    // Shows that the lift of unknown finger 77 was dropped before it reached the event system,
    // which logs a release that has no press.
    EXPECT_EQ(logs().count("released without"), 0);
}

TEST_F(InputTest, SdlQuitEndsThePump) {
    openScene("S", [](Scene&) {});
    // SDL's event queue has to be running before SDL_PushEvent can put anything in it. The
    // matching SDL_QuitSubSystem is at the end.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SdlInput input;
    int seen = 0;
    // Counts only key presses, so other events that SDL may queue do not disturb the number.
    input.setWindowEventHandler([&](const SDL_Event& e) { seen += e.type == SDL_KEYDOWN; });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    SDL_PushEvent(&key);
    EXPECT_TRUE(input.pollEvents(engine()));
    EXPECT_EQ(seen, 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // A quit is reported twice over: the pump returns false, and the engine remembers the request.
    EXPECT_FALSE(input.pollEvents(engine()));
    EXPECT_TRUE(engine().quitRequested());
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace bw
