/*
 * Drives the child lock through posted window requests and checks who ends up acting on them: the
 * activity, the app, or the parental gate that the lock opens. Each test builds the central object
 * with gate and lock, then posts a request and steps the engine so that it is delivered. With the
 * lock off, requests reach the activity first and the app only if the activity is inactive. With
 * it on, they open the gate, and passing that shows the offers to quit or switch full screen.
 * Results are read back from the fake window's flags, the activity's list and the engine's quit
 * flag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/audio.h"
#include "engine/core/window.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/ui/button.h"
#include "grownup/child_lock_builder.h"
#include "grownup/child_lock_control.h"
#include "grownup/parent_auth.h"
#include "grownup/parent_gate_builder.h"
#include "shell/central_control.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

// The window as the lock sees it.
class FakeWindow : public Subsystem, public AppWindow {
  public:
    bool full = false;
    bool grab = false;
    bool fullscreen() const override { return full; }
    void setFullscreen(bool on) override { full = on; }
    void setKeyboardGrab(bool on) override { grab = on; }
};

// Stands for the activity on the screen: hears what the lock lets through.
class SceneListener : public ComponentOf<SceneListener>, public WindowRequestListener {
  public:
    std::vector<WindowRequest> heard;
    // True marks the request as taken, so the app's own handling never runs. Tests that want that
    // handling deactivate this object first.
    bool onWindowRequest(WindowRequest request) override {
        heard.push_back(request);
        return true;
    }
};

class ChildLockTest : public testing::EngineTest {
  protected:
    // Both subsystems must exist before build(), because a lock that starts on sets the window's
    // flags while building. The engine owns the window; the fixture keeps only a pointer to it.
    void SetUp() override {
        engine().addSubsystem(std::make_unique<AudioSystem>(engine(), makeSdlAudioBackend()));
        window = &static_cast<FakeWindow&>(engine().addSubsystem(std::make_unique<FakeWindow>()));
    }

    // Anything the lock reads at its start, such as the stored setting, has to be written before
    // this call. The gate, lock and activity pointers are null until it has run.
    void build(bool kiosk = false) {
        openScene("LockScene", [this, kiosk](Scene& s) {
            GameObject& root = buildCentralControl(s);
            gate = &buildParentGate(root);
            lock = &buildChildLock(root, kiosk);
            activity = &s.createObject("Activity").addComponent<SceneListener>();
        });
        stepFrames(1);
        settleAssets();
    }

    // Posting only queues the request; the frame stepped here delivers it, so callers can check
    // the outcome straight away.
    void request(WindowRequest r) {
        engine().postWindowRequest(r);
        stepFrames(1);
    }
    // True from the moment the gate is asked for until it has slid out, not only while it takes
    // taps.
    bool gateOpening() const { return gate->gameObject().activeSelf(); }
    // Needs a gate that is already opening. A failed ASSERT leaves only this helper, and the
    // calling test carries on.
    void passGate() {
        ASSERT_TRUE(stepUntil([&] { return gate->isOpen() && !gate->locked(); }, 100));
        stepSeconds(1.5);  // a grown-up reads the words
        GameObject* pad = gate->popUp->find(gate_names::kNumberPad);
        // The challenge holds zero-based child indices: {2, 0, 7} clicks the buttons named 3, 1
        // and 8, in that order.
        for (int k : gate->challenge())
            pad->child(k)->getComponent<Button>()->click();
        // The gate checks the answer half a second after the third number, so 0.6 s covers the
        // wait and the closing.
        stepSeconds(0.6);
        ASSERT_FALSE(gateOpening());
    }
    GameObject& offers() const { return *lock->exitPanel; }
    void click(const char* name) {
        std::vector<GameObject*> found = engine().findAll(name);
        // Stops before front() when nothing matches, and refuses a name that would make the click
        // ambiguous.
        ASSERT_EQ(found.size(), 1u) << name;
        GameObject* button = found.front();
        button->getComponent<Button>()->click();
        stepFrames(1);
    }

    FakeWindow* window = nullptr;
    ParentAuth* gate = nullptr;
    ChildLockControl* lock = nullptr;
    SceneListener* activity = nullptr;
};

TEST_F(ChildLockTest, OffLeavesEveryRequestToTheAppAndAClosedWindowQuits) {
    build();
    EXPECT_FALSE(lock->isOn());
    EXPECT_FALSE(window->full);
    request(WindowRequest::Back);
    request(WindowRequest::ToggleFullscreen);
    EXPECT_EQ(activity->heard, (std::vector{WindowRequest::Back, WindowRequest::ToggleFullscreen}));
    EXPECT_FALSE(gateOpening());

    // Nobody takes a close: it quits.
    activity->gameObject().setActive(false);
    request(WindowRequest::Close);
    EXPECT_TRUE(engine().quitRequested());
}

// One start: the lock is expected on if either the stored value or the kiosk flag says so. With
// {0, true, true} it runs locked while the setting stays 0.
struct StartCase {
    int stored;
    bool kiosk;
    bool on;
};
class ChildLockStartTest : public ChildLockTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ChildLockStartTest, OnFromTheSettingOrForTheRunOnly) {
    const StartCase c = GetParam();
    settings().setInt(ChildLockControl::kSettingKey, c.stored);
    build(c.kiosk);
    EXPECT_EQ(lock->isOn(), c.on);
    EXPECT_EQ(window->full, c.on);
    EXPECT_EQ(window->grab, c.on);
    // --kiosk is never written down.
    EXPECT_EQ(settings().getInt(ChildLockControl::kSettingKey), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Starts, ChildLockStartTest,
                         ::testing::Values(StartCase{0, false, false}, StartCase{1, false, true},
                                           StartCase{0, true, true}, StartCase{1, true, true}));

class ChildLockRequestTest : public ChildLockTest,
                             public ::testing::WithParamInterface<WindowRequest> {};

TEST_P(ChildLockRequestTest, OpensTheGateInsteadOfActing) {
    build(true);
    request(GetParam());
    EXPECT_TRUE(gateOpening());
    // A second request while the gate is up changes nothing.
    request(WindowRequest::Close);
    EXPECT_FALSE(engine().quitRequested());
    EXPECT_TRUE(window->full);
    EXPECT_TRUE(activity->heard.empty());
    EXPECT_FALSE(offers().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Requests, ChildLockRequestTest,
                         ::testing::Values(WindowRequest::Close, WindowRequest::Back,
                                           WindowRequest::ToggleFullscreen),
                         [](const auto& info) {
                             // The returned text becomes part of the test's name, so it must be
                             // unique and made of letters, digits or underscores.
                             switch (info.param) {
                                 case WindowRequest::Close:
                                     return std::string("Close");
                                 case WindowRequest::Back:
                                     return std::string("Back");
                                 case WindowRequest::ToggleFullscreen:
                                     return std::string("FullScreen");
                             }
                             return std::string("Other");
                         });

TEST_F(ChildLockTest, PastTheGateQuitOrLeaveFullScreen) {
    build(true);
    request(WindowRequest::Close);
    passGate();
    ASSERT_TRUE(offers().activeSelf());
    // The label follows the window's present state: kiosk started it in full screen, so leaving is
    // what is offered.
    EXPECT_TRUE(lock->leaveFullScreenLabel->activeSelf());
    EXPECT_FALSE(lock->fullScreenLabel->activeSelf());
    // While the offers are up, requests go nowhere; Escape takes the offers away.
    request(WindowRequest::Close);
    EXPECT_FALSE(engine().quitRequested());
    EXPECT_FALSE(gateOpening());
    request(WindowRequest::Back);
    EXPECT_FALSE(offers().activeSelf());

    // Dismissing the offers used up the earlier pass, so this request has to go through the gate
    // again.
    request(WindowRequest::ToggleFullscreen);
    passGate();
    click(child_lock_names::kWindow);
    EXPECT_FALSE(window->full);
    EXPECT_FALSE(offers().activeSelf());
    // Leaving full screen changes the window only; the lock stays on.
    EXPECT_TRUE(lock->isOn());

    // Out of full screen the same button goes back into it; the lock still asks first.
    request(WindowRequest::Close);
    EXPECT_FALSE(engine().quitRequested());
    passGate();
    EXPECT_TRUE(lock->fullScreenLabel->activeSelf());
    click(child_lock_names::kQuit);
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_TRUE(activity->heard.empty());
}

TEST_F(ChildLockTest, TheSwitchIsStoredAndTheWindowFollowsAtOnce) {
    build();
    lock->setOn(true);
    EXPECT_EQ(settings().getInt(ChildLockControl::kSettingKey), 1);
    EXPECT_TRUE(window->full);
    EXPECT_TRUE(window->grab);
    request(WindowRequest::ToggleFullscreen);
    EXPECT_TRUE(gateOpening());
    EXPECT_TRUE(window->full);

    // The close button is ignored while the gate is moving, so the test waits for it to settle.
    // The slide out takes about 60 frames, well within the 200 allowed.
    ASSERT_TRUE(stepUntil([&] { return gate->isOpen() && !gate->locked(); }, 100));
    gate->popOutButton();
    ASSERT_TRUE(stepUntil([&] { return !gateOpening(); }, 200));
    lock->setOn(false);
    EXPECT_EQ(settings().getInt(ChildLockControl::kSettingKey), 0);
    // Off leaves the window full screen, and F11 is the app's again.
    EXPECT_TRUE(window->full);
    EXPECT_FALSE(window->grab);
    // With the activity out of the way the toggle reaches the app, which turns full from true to
    // false.
    activity->gameObject().setActive(false);
    request(WindowRequest::ToggleFullscreen);
    EXPECT_FALSE(window->full);
}

TEST_F(ChildLockTest, EscapeClosesAnOpenGateAsItsCloseButton) {
    build();
    activity->gameObject().setActive(false);
    // The cast picks the overload for requesters that can be called back; false leaves out the
    // spoken request.
    gate->readyAuth(static_cast<IControlParent&>(*lock), false);
    ASSERT_TRUE(stepUntil([&] { return gate->isOpen() && !gate->locked(); }, 100));
    request(WindowRequest::Back);
    ASSERT_TRUE(stepUntil([&] { return !gateOpening(); }, 200));
    // Closing the gate is not passing it: the lock gets no callback, so no offers appear.
    EXPECT_FALSE(offers().activeSelf());
    EXPECT_FALSE(engine().quitRequested());
}

}  // namespace
}  // namespace bw
