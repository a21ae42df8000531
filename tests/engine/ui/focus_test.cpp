/*
 * Drives the focus system with keys, switches and taps in small scenes, and checks which object is
 * highlighted and which events reach it. Keys go straight to FocusSystem, and the presses they
 * cause come back as events of the keyboard's pointer, which Recorder components write to one
 * shared log. Those events arrive as frames are stepped, so a test steps before it reads the log
 * with taken(). World y grows upwards, so the top row has the highest y.
 */
#include "engine/ui/focus.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

using Lines = std::vector<std::string>;
using Log = std::shared_ptr<Lines>;

// Writes "<object> <event>" for the presses and drags it gets.
class Recorder : public ComponentOf<Recorder>,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public DragHandler {
  public:
    explicit Recorder(Log log) : log_(std::move(log)) {}
    void onPointerDown(const PointerEvent& e) override { note("down", e); }
    void onPointerUp(const PointerEvent& e) override { note("up", e); }
    void onPointerClick(const PointerEvent& e) override { note("click", e); }
    void onDrag(const PointerEvent& e) override { note("drag", e); }

  private:
    void note(const char* what, const PointerEvent& e) {
        // Only the keyboard's pointer matters here; the test's own taps say so in their name.
        log_->push_back(gameObject().name() + " " + what +
                        (e.pointerId == kKeyboardPointer ? "" : " pointer"));
    }
    Log log_;
};

GameObject& box(GameObject& o, Vec2 centre, Vec2 size) {
    o.makeRect();
    o.setSizeDelta(size);
    o.setPosition(centre);
    o.addComponent<Image>();
    return o;
}

class FocusTest : public testing::EngineTest {
  protected:
    FocusSystem& focus() { return *engine().subsystem<FocusSystem>(); }
    // Presses and releases before a frame is stepped, so the key is only tapped. Tests that hold a
    // key call keyDown and keyUp themselves, with frames in between.
    void key(Key k) {
        focus().keyDown(k);
        focus().keyUp(k);
        stepFrames(1);
    }
    std::string focusedName() { return focus().focused() ? focus().focused()->name() : "none"; }
    // Has no Button component: the Recorder's pointer handlers are enough to make the box a focus
    // target.
    GameObject& button(Scene& s, const std::string& name, Vec2 at) {
        GameObject& o = box(s.createObject(name), at, {200, 120});
        o.addComponent<Recorder>(log_);
        return o;
    }
    // Empties the log as it copies it, so each check sees just the events since the last call.
    Lines taken() {
        Lines out = *log_;
        log_->clear();
        return out;
    }
    // Shared with the Recorders because this member is destroyed before the EngineTest base: a
    // Recorder that lives longer still has a list to write to.
    Log log_ = std::make_shared<Lines>();
};

TEST_F(FocusTest, TabMovesInReadingOrderOverWhatAFingerCouldReach) {
    openScene("S", [&](Scene& s) {
        // Made out of order; the second row's first sits a little higher than its neighbour.
        button(s, "B2", {900, 300});
        button(s, "A2", {900, 800});
        button(s, "B1", {300, 320});
        button(s, "A1", {300, 800});
        button(s, "A3", {1500, 790});
        // None of the objects from here on may be a target: Hidden is inactive, OffScreen starts
        // at x 2400, Covered lies under the overlay, and NotTappable has an Image but no pointer
        // handler.
        button(s, "Hidden", {1500, 300}).setActive(false);
        button(s, "OffScreen", {2500, 300});
        button(s, "Covered", {1500, 100});
        GameObject& overlay = box(s.createObject("Overlay"), {1500, 100}, {400, 200});
        // The overlay spans x 1300 to 1700 and y 0 to 200, so it hides all of Covered (1400 to
        // 1600, 40 to 160) once this order puts it on top.
        overlay.addComponent<Canvas>().sortingOrder = 10;
        box(s.createObject("NotTappable"), {600, 550}, {100, 100});
    });
    Lines order;
    for (GameObject* o : focus().targets())
        order.push_back(o->name());
    EXPECT_EQ(order, (Lines{"A1", "A2", "A3", "B1", "B2"}));

    EXPECT_EQ(focusedName(), "none");
    key(Key::Tab);
    EXPECT_EQ(focusedName(), "A1");
    // Right and Down both go one step forward in the order, A1 to A2 to A3; Down does not jump to
    // B2 in the row below. Left and Up, further on, are the same steps backwards.
    key(Key::Right);
    key(Key::Down);
    EXPECT_EQ(focusedName(), "A3");
    key(Key::Tab);
    key(Key::Tab);
    EXPECT_EQ(focusedName(), "B2");
    key(Key::Tab);
    EXPECT_EQ(focusedName(), "A1") << "wraps round";
    key(Key::BackTab);
    EXPECT_EQ(focusedName(), "B2");
    key(Key::Left);
    key(Key::Up);
    EXPECT_EQ(focusedName(), "A3");
}

TEST_F(FocusTest, ReturnAndSpaceTapTheFocusedTargetAndTheRingShowsOnlyForKeys) {
    Button* ok = nullptr;
    int clicks = 0;
    openScene("S", [&](Scene& s) {
        GameObject& o = box(s.createObject("Ok"), {600, 500}, {300, 200});
        ok = &o.addComponent<Button>();
        ok->addListener([&clicks] { ++clicks; });
        button(s, "Other", {1300, 500});
    });
    stepFrames(1);
    EXPECT_FALSE(focus().ringShown());
    EXPECT_TRUE(!focus().ring() || !focus().ring()->activeInHierarchy());

    key(Key::Tab);
    ASSERT_TRUE(focus().ringShown());
    ASSERT_NE(focus().ring(), nullptr);
    EXPECT_TRUE(focus().ring()->activeInHierarchy());
    // Sized to the target: the dark inner band lines its edges, the bright one lies outside.
    auto corners = focus().ring()->child(4)->worldCorners();  // the inner band's bottom bar
    // Ok is 300 by 200 around (600, 500), so its left edge is 600 - 150 = 450, its right edge 750
    // and its bottom 500 - 100 = 400. Corner 0 is the bottom left, corner 2 the top right.
    EXPECT_NEAR(corners[0].x, 450.0f, 0.5f);
    EXPECT_NEAR(corners[0].y, 400.0f, 0.5f);
    EXPECT_NEAR(corners[2].x, 750.0f, 0.5f);
    auto outer = focus().ring()->child(0)->worldCorners();
    EXPECT_LT(outer[0].x, 450.0f - FocusSystem::kRingThickness + 0.5f);

    key(Key::Return);
    key(Key::Space);
    // key() steps one frame, which need not finish the press it starts; this extra one lets the
    // second click arrive before the count.
    stepFrames(1);
    EXPECT_EQ(clicks, 2);

    // A real pointer hides it, even a mouse only moving; the next key shows it again.
    move({100, 100});
    stepFrames(1);
    EXPECT_FALSE(focus().ringShown());
    EXPECT_FALSE(focus().ring()->activeInHierarchy());
    tap({1300, 500});
    EXPECT_EQ(taken(), (Lines{"Other down pointer", "Other up pointer", "Other click pointer"}));
    key(Key::Tab);
    EXPECT_TRUE(focus().ringShown());
    EXPECT_EQ(focusedName(), "Other");
    key(Key::Return);
    stepFrames(1);
    EXPECT_EQ(taken(), (Lines{"Other down", "Other up", "Other click"}));

    // A button that is not interactable is no choice.
    ok->interactable = false;
    key(Key::Tab);
    // With Ok out of the order, Other is the sole target and Tab comes back to it.
    EXPECT_EQ(focusedName(), "Other");
}

TEST_F(FocusTest, ADragIsPickThenChooseWhereThenPick) {
    openScene("S", [&](Scene& s) {
        GameObject& area = box(s.createObject("Area"), {960, 540}, {1920, 1080});
        area.getComponent<Image>()->color = kClear;
        area.addComponent<Recorder>(log_);
        // Keeps the area out of the Tab order, though its handlers would otherwise make it a
        // target.
        area.addComponent<FocusTarget>().role = FocusRole::Skip;
        // Under the touch area, as in the composer: one layer catches the finger.
        GameObject& note = area.addChild("Note");
        note.makeRect();
        note.setSizeDelta({100, 100});
        note.setPosition({300, 300});
        note.addComponent<FocusTarget>().role = FocusRole::Drag;
        GameObject& slot = area.addChild("Slot");
        slot.makeRect();
        slot.setSizeDelta({100, 100});
        slot.setPosition({1200, 700});
        slot.addComponent<FocusTarget>().dropOnly = true;
    });
    key(Key::Tab);
    EXPECT_EQ(focusedName(), "Note");
    key(Key::Tab);
    EXPECT_EQ(focusedName(), "Note") << "a drop place is no choice while nothing is carried";

    key(Key::Return);
    stepFrames(1);  // the keyboard's pointer goes down in the frame after the key
    EXPECT_TRUE(focus().carrying());
    EXPECT_EQ(taken(), (Lines{"Area down"}));
    key(Key::Tab);  // rows from the top: the slot comes first
    EXPECT_EQ(focusedName(), "Slot");
    stepFrames(1);
    EXPECT_EQ(taken(), (Lines{"Area drag"}));
    // The carried pointer follows the focus to the centre of the slot, and that move is the drag
    // logged above.
    EXPECT_EQ(engine().screenToWorld(engine().subsystem<EventSystem>()->primaryPosition()),
              (Vec2{1200, 700}));
    key(Key::Space);
    stepFrames(1);
    EXPECT_FALSE(focus().carrying());
    EXPECT_EQ(taken(), (Lines{"Area up", "Area click"}));
}

TEST_F(FocusTest, OnAPadTheArrowsMoveThePenAndSpaceHeldPresses) {
    openScene("S", [&](Scene& s) {
        GameObject& paper = box(s.createObject("Paper"), {960, 540}, {1000, 600});
        paper.addComponent<Recorder>(log_);
        paper.addComponent<FocusTarget>().role = FocusRole::Pad;
    });
    key(Key::Tab);
    EXPECT_EQ(focusedName(), "Paper");
    key(Key::Right);
    key(Key::Right);
    key(Key::Up);
    EXPECT_EQ(focusedName(), "Paper") << "the arrows move the pen, not the focus";
    EXPECT_TRUE(taken().empty());
    // No keyUp yet: the pen stays pressed while Space is held, so the Down key further on draws a
    // line.
    focus().keyDown(Key::Space);
    stepFrames(2);
    EXPECT_TRUE(focus().padPressed());
    auto* events = engine().subsystem<EventSystem>();
    // The pen starts at the paper's centre, (960, 540); two Rights and one Up have already moved
    // it while it was lifted, without any event.
    const Vec2 start{960 + 2 * FocusSystem::kPadStep, 540 + FocusSystem::kPadStep};
    EXPECT_EQ(engine().screenToWorld(events->primaryPosition()), start);
    EXPECT_TRUE(events->primaryDown());
    key(Key::Down);
    stepFrames(1);
    EXPECT_EQ(engine().screenToWorld(events->primaryPosition()),
              (Vec2{start.x, start.y - FocusSystem::kPadStep}));
    focus().keyUp(Key::Space);
    stepFrames(2);
    EXPECT_FALSE(events->primaryDown());
    EXPECT_EQ(taken(), (Lines{"Paper down", "Paper drag", "Paper up", "Paper click"}));
    // The pen stays on the paper however far it is pushed.
    for (int i = 0; i < 40; ++i)
        focus().keyDown(Key::Left);
    // Return taps where the pen is and needs no keyUp to finish, unlike Space. The log has no drag
    // because all the moves came before the press.
    focus().keyDown(Key::Return);
    stepFrames(2);
    EXPECT_EQ(taken(), (Lines{"Paper down", "Paper up", "Paper click"}));
    // The paper is 1000 wide around x 960, so the pen stops at its left edge, 960 - 500 = 460.
    EXPECT_EQ(engine().screenToWorld(events->primaryPosition()).x, 460.0f);
}

TEST_F(FocusTest, OneSwitchScansAtTheChosenSpeedAndAnyPressPicks) {
    GameObject* gate = nullptr;
    openScene("S", [&](Scene& s) {
        button(s, "A", {300, 500});
        button(s, "B", {900, 500});
        button(s, "C", {1500, 500});
        gate = &s.createObject("Gate");
        // Scanning pauses while an object with this component is active, so the gate stays
        // inactive until the last part of the test.
        gate->addComponent<ScanExempt>();
        gate->setActive(false);
    });
    focus().setSwitchMode(SwitchMode::OneSwitch, 2.0f);
    stepFrames(1);
    EXPECT_EQ(focusedName(), "A");
    EXPECT_TRUE(focus().ringShown());
    const double start = engine().clock().time();
    // An idle window sleeps until the engine's next due time: the next step is one.
    EXPECT_NEAR(engine().nextDueTime(), start + 2.0, 0.02);
    stepUntil([&] { return focusedName() != "A"; });
    EXPECT_NEAR(engine().clock().time() - start, 2.0, 0.02);
    EXPECT_EQ(focusedName(), "B");
    stepSeconds(2.0);
    EXPECT_EQ(focusedName(), "C");
    stepSeconds(2.0);
    EXPECT_EQ(focusedName(), "A") << "round again";

    // Any key or a tap anywhere picks what is highlighted, and the wait starts again.
    stepSeconds(1.0);
    focus().keyDown(Key::Other);
    stepFrames(2);
    EXPECT_EQ(taken(), (Lines{"A down", "A up", "A click"}));
    // The pick came 1.0 seconds into A's turn. Had the wait run on, the highlight would have moved
    // at 2.0, before this point at 2.5. Started again at the pick, it ends between 1.5 and 1.5 +
    // 0.6 = 2.1 seconds after it.
    stepSeconds(1.5);
    EXPECT_EQ(focusedName(), "A");
    stepSeconds(0.6);
    EXPECT_EQ(focusedName(), "B");
    tap({1500, 500});  // on C, but the tap is the switch: the highlighted B is picked
    stepFrames(2);
    EXPECT_EQ(taken(), (Lines{"B down", "B up", "B click"}));

    // The grown-up's gate is not scanned: the highlight waits and pointers are the screen's.
    gate->setActive(true);
    stepFrames(1);
    EXPECT_FALSE(focus().scanning());
    // A false result means the press was not taken as a pick and is left to the screen.
    EXPECT_FALSE(focus().pointerPressed());
    GameObject* before = focus().focused();
    stepSeconds(5.0);
    EXPECT_EQ(focus().focused(), before);
    // A paused scan has no next step, so it gives the engine no time to wake for.
    EXPECT_EQ(engine().nextDueTime(), std::numeric_limits<double>::infinity());
    gate->setActive(false);
    stepFrames(1);
    EXPECT_TRUE(focus().scanning());
}

TEST_F(FocusTest, AScannedPenGlidesTurningAtEachStepUntilTheNextPick) {
    openScene("S", [&](Scene& s) {
        GameObject& paper = box(s.createObject("Paper"), {960, 540}, {1600, 800});
        paper.addComponent<Recorder>(log_);
        paper.addComponent<FocusTarget>().role = FocusRole::Pad;
    });
    focus().setSwitchMode(SwitchMode::OneSwitch, 2.0f);
    stepFrames(1);
    ASSERT_EQ(focusedName(), "Paper");
    auto* events = engine().subsystem<EventSystem>();
    auto pen = [&] { return engine().screenToWorld(events->primaryPosition()); };
    focus().keyDown(Key::Other);
    stepFrames(2);
    EXPECT_TRUE(events->primaryDown());
    const Vec2 start = pen();
    stepSeconds(1.0);
    // Until the first scan step at 2.0 seconds the pen glides right at kPadGlide units a second,
    // so one second covers that distance, give or take five percent.
    EXPECT_NEAR(pen().x - start.x, FocusSystem::kPadGlide, FocusSystem::kPadGlide * 0.05f);
    EXPECT_NEAR(pen().y, start.y, 0.5f);
    stepSeconds(2.0);  // turned down at the scan step
    // Three seconds in, the pen has gone down for about one second since the turn; half of that
    // distance is enough to pass.
    EXPECT_LT(pen().y, start.y - FocusSystem::kPadGlide * 0.5f);
    // More than a query: this call is the next pick, and it lifts the pen within the two frames
    // below.
    EXPECT_TRUE(focus().pointerPressed());
    stepFrames(2);
    EXPECT_FALSE(events->primaryDown());
    const Lines log = taken();
    // The number of drags depends on the frames stepped, so only the ends of the log are checked;
    // this size keeps both lookups in range.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front(), "Paper down");
    EXPECT_EQ(log[log.size() - 2], "Paper up");
}

TEST_F(FocusTest, TwoSwitchesStepWithOneAndPickWithTheOther) {
    openScene("S", [&](Scene& s) {
        button(s, "A", {300, 500});
        button(s, "B", {900, 500});
    });
    focus().setSwitchMode(SwitchMode::TwoSwitches, 1.0f);
    stepSeconds(3.0);
    EXPECT_EQ(focusedName(), "none") << "nothing moves by itself";
    // Space moves the highlight and Return picks it. With nothing highlighted yet, the first step
    // lands on the first target.
    key(Key::Space);
    EXPECT_EQ(focusedName(), "A");
    key(Key::Space);
    EXPECT_EQ(focusedName(), "B");
    key(Key::Return);
    stepFrames(1);
    EXPECT_EQ(taken(), (Lines{"B down", "B up", "B click"}));
}

TEST_F(FocusTest, AScanSpeedOutsideOneToFiveSecondsIsRefused) {
    focus().setSwitchMode(SwitchMode::OneSwitch, 3.0f);
    // NaN compares false with every number, so a check for below one or above five would let it
    // through; it has to be refused as well.
    for (float bad : {0.5f, 5.5f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        focus().setSwitchMode(SwitchMode::OneSwitch, bad);
        EXPECT_EQ(focus().scanSeconds(), 3.0f) << bad;
    }
    EXPECT_TRUE(logs().contains("Scan speed"));
    // The upper limit itself is accepted, and the speed is stored even when the mode turns
    // scanning off.
    focus().setSwitchMode(SwitchMode::Off, 5.0f);
    EXPECT_EQ(focus().scanSeconds(), 5.0f);
    EXPECT_FALSE(focus().scanning());
}

}  // namespace
}  // namespace bw
