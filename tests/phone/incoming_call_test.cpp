#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "grownup/grownup_setup.h"
#include "grownup/parent_auth.h"
#include "grownup/parent_gate_builder.h"
#include "grownup/rating_control.h"
#include "grownup/settings_panel_builder.h"
#include "phone/incoming_call.h"
#include "shell/shell_fixture.h"

namespace bw {
namespace {

namespace names = incoming_call_names;

class IncomingCallTest : public testing::ShellTest {
  protected:
    // The whole app up to the home screen, on a later visit's timing (no intro).
    void boot() {
        registerGrownUp(engine());
        registerRating(engine());
        registerIncomingCall(engine());
        MainControl::isReadyToMainScene(engine()) = true;
        bootToHome();
    }

    // Tells only whether at least one call is pending; two armed calls look the same as one.
    bool armed() { return central().isInvoking(IncomingCall::kOpName); }
    GameObject& panel() { return *central().dialPanel; }
    // The accessors below depend on the order of the children: the card is the panel's first
    // child, and in the card come the picture's holder, the ringing view and the talking view.
    // Reordering them breaks these helpers.
    GameObject& card() { return *panel().child(0); }
    GameObject& ringingView() { return *card().child(1); }
    GameObject& talkingView() { return *card().child(2); }
    Image& picture() { return *card().child(0)->child(0)->getComponent<Image>(); }
    AudioSource& callSource() { return *central().dialPanelAudioSource; }
    bool shown() { return panel().activeInHierarchy(); }
    int plays() {
        // Counts log lines that equal this text exactly. The total covers the whole run, so tests
        // compare it with a count taken earlier.
        auto lines = logs().snapshot();
        return static_cast<int>(std::count(lines.begin(), lines.end(), "[info] play"));
    }

    // Steps until the call rings; the seconds that took, or a large number when it did not.
    double secondsUntilRing(double limit = 30.0) {
        double from = engine().clock().time();
        bool rang = stepUntil([&] { return shown(); }, static_cast<int>(limit * 60.0) + 2);
        // The large number fails both the upper bound in expectRingDelay() and the tests' check
        // against 30, so a missing ring cannot pass as a delay.
        return rang ? engine().clock().time() - from : 1e9;
    }
    // The delay of a ring armed in this frame lies within 20 to 25 s (one frame of slack, as a
    // timed call fires in the first frame at or after its moment).
    void expectRingDelay(double seconds) {
        EXPECT_GE(seconds, IncomingCall::kMinDelay - 1e-6);
        EXPECT_LE(seconds, IncomingCall::kMaxDelay + Clock::kFixedStep + 1e-6);
    }
    void expectRingingACaller() {
        // A failed ASSERT leaves only this helper, not the test that called it; here it keeps the
        // profile lookup below within its range.
        ASSERT_TRUE(shown());
        EXPECT_TRUE(ringingView().activeSelf());
        EXPECT_FALSE(talkingView().activeSelf());
        const auto& profiles = central().profiles;
        ASSERT_GE(central().randomIcon, 0);
        ASSERT_LT(central().randomIcon, static_cast<int>(profiles.size()));
        EXPECT_EQ(picture().sprite, profiles[static_cast<std::size_t>(central().randomIcon)]);
        EXPECT_NE(picture().sprite, nullptr);
        const auto& tones = central().dialRingtone;
        EXPECT_NE(std::find(tones.begin(), tones.end(), callSource().clip()), tones.end());
        EXPECT_TRUE(callSource().loop);
        EXPECT_TRUE(callSource().isPlaying());
        // The caller's name follows the caller.
        EXPECT_NE(ringingView().findDescendant("Friend" + std::to_string(central().randomIcon)),
                  nullptr);
    }
    void expectQuietAndRearmed() {
        EXPECT_FALSE(shown());
        EXPECT_EQ(callSource().clip(), nullptr);
        EXPECT_FALSE(callSource().loop);
        // Checked while the panel is hidden: the views must already be back to ringing, or the
        // next call would open on the talking view.
        EXPECT_TRUE(ringingView().activeSelf());
        EXPECT_FALSE(talkingView().activeSelf());
        EXPECT_TRUE(armed());
    }
    // The home screen arms the call once its icon pulse is over.
    void waitUntilArmed() {
        // Two seconds of frames for the pulse to finish.
        ASSERT_TRUE(stepUntil([&] { return armed(); }, 120));
    }
};

TEST_F(IncomingCallTest, TheHomeScreenArmsACallThatRingsTwentyToTwentyFiveSecondsLater) {
    boot();
    EXPECT_FALSE(shown());
    waitUntilArmed();
    const int before = plays();
    expectRingDelay(secondsUntilRing());
    expectRingingACaller();
    EXPECT_EQ(plays(), before + 1);
    EXPECT_FALSE(armed());  // a ringing call never stops by itself, nor calls again
    // Longer than the longest delay, so a call armed by the ringing itself would have played a
    // second time by now.
    stepSeconds(30.0);
    EXPECT_TRUE(shown());
    EXPECT_EQ(plays(), before + 1);
    EXPECT_EQ(engine().activeSceneName(), "MainScene");
}

TEST_F(IncomingCallTest, DecliningHidesTheCallAndTheNextRingsAfterAFreshDelay) {
    boot();
    waitUntilArmed();
    ASSERT_LT(secondsUntilRing(), 30.0);
    // Six rounds are collected and just two different values are asked for, as single draws may
    // well repeat, above all among the few callers.
    std::set<double> delays;
    std::set<int> callers;
    for (int round = 0; round < 6; ++round) {
        callers.insert(central().randomIcon);
        tapObject(names::kDecline);
        expectQuietAndRearmed();
        double delay = secondsUntilRing();
        expectRingDelay(delay);
        delays.insert(delay);
        expectRingingACaller();
    }
    EXPECT_GT(delays.size(), 1u) << "the delay is drawn anew for every call";
    EXPECT_GT(callers.size(), 1u) << "the caller is drawn anew for every call";
}

TEST_F(IncomingCallTest, AcceptingPlaysTheSameCallersChatterUntilHangingUp) {
    boot();
    waitUntilArmed();
    ASSERT_LT(secondsUntilRing(), 30.0);
    // Noted before accepting, to show that the answer keeps the caller and picture instead of
    // drawing again.
    const int caller = central().randomIcon;
    const auto shownPicture = picture().sprite;

    tapObject(names::kAccept);
    EXPECT_TRUE(shown());
    EXPECT_FALSE(ringingView().activeSelf());
    EXPECT_TRUE(talkingView().activeSelf());
    EXPECT_EQ(callSource().clip(), central().profileChatterSfx[static_cast<std::size_t>(caller)]);
    EXPECT_NE(callSource().clip(), nullptr);
    EXPECT_TRUE(callSource().loop);
    EXPECT_TRUE(callSource().isPlaying());
    EXPECT_EQ(picture().sprite, shownPicture);
    EXPECT_FALSE(armed());

    // The chatter loops on; nothing else rings meanwhile.
    stepSeconds(40.0);
    EXPECT_TRUE(talkingView().activeSelf());
    EXPECT_TRUE(callSource().isPlaying());
    EXPECT_EQ(central().randomIcon, caller);
    EXPECT_FALSE(armed());

    tapObject(names::kDecline);  // the talking view's hang-up
    expectQuietAndRearmed();
    expectRingDelay(secondsUntilRing());
}

TEST_F(IncomingCallTest, AnIconTapDisarmsTheCallSoNoneRingsInTheActivity) {
    boot();
    waitUntilArmed();
    // Ten seconds is under the shortest delay, so the call is still pending when the icon is
    // tapped. The 30 s waited in the activity then go past its latest moment.
    stepSeconds(10.0);
    tapObject("icon_pet");
    waitForScene("PetScene");
    EXPECT_FALSE(armed());
    stepSeconds(30.0);
    EXPECT_FALSE(shown());
    EXPECT_EQ(engine().activeSceneName(), "PetScene");
}

TEST_F(IncomingCallTest, ArmingTwiceLeavesTwoCallsAndOneDisarmCancelsBoth) {
    boot();
    waitUntilArmed();
    // Drops the call armed by the home screen, so that exactly the two armed below are counted.
    central().CancelDialPanel();
    EXPECT_FALSE(armed());
    central().CancelDialPanel();  // nothing pending: nothing happens

    const int before = plays();
    central().OpenDialPanel();
    central().OpenDialPanel();
    stepSeconds(IncomingCall::kMaxDelay + 0.1);
    EXPECT_EQ(plays(), before + 2);  // the second rang again over the first
    expectRingingACaller();

    tapObject(names::kDecline);
    // Declining has already armed a call, so this makes two again, and the single cancel that
    // follows must remove both.
    central().OpenDialPanel();
    central().CancelDialPanel();
    EXPECT_FALSE(armed());
    stepSeconds(IncomingCall::kMaxDelay + 0.1);
    EXPECT_FALSE(shown());
}

TEST_F(IncomingCallTest, ClosingTheGateInTheCameraArmsACallThatRingsOverIt) {
    boot();
    tapObject("icon_camera");
    waitForScene("CameraScene");
    EXPECT_FALSE(armed());

    auto& gate = dynamic_cast<ParentAuth&>(*CentralControl::Instance(engine())->ParentAuth());
    CentralControl::Instance(engine())->ParentAuth()->readyAuth(central(), true);
    ASSERT_TRUE(stepUntil([&] { return gate.isOpen() && !gate.locked(); }));
    EXPECT_FALSE(armed());
    tap(centreOf(*gate.popUp->find(gate_names::kClose)));
    EXPECT_TRUE(armed());

    expectRingDelay(secondsUntilRing());
    EXPECT_EQ(engine().activeSceneName(), "CameraScene");
    EXPECT_FALSE(gate.gameObject().activeSelf());
    expectRingingACaller();
    EXPECT_TRUE(urls().urls().empty());
}

// Settings tapped before the home screen has armed the call: neither the gate nor the settings
// panel is rung over, however long they stay open, and closing the settings arms a fresh call.
TEST_F(IncomingCallTest, NoCallRingsOverAGrownUpScreenOpenedRightAfterArrivingHome) {
    boot();
    ASSERT_FALSE(armed());
    tapObject("openSettingPanel");
    auto& gate = dynamic_cast<ParentAuth&>(*central().ParentAuth());
    ASSERT_TRUE(gate.locked());
    stepSeconds(30.0);  // the icon pulse ends meanwhile, and would arm the call
    EXPECT_FALSE(armed());
    EXPECT_FALSE(shown());

    GameObject* pad = gate.popUp->find(gate_names::kNumberPad);
    for (int index : std::vector<int>(gate.challenge()))
        tap(centreOf(*pad->child(index)));
    stepSeconds(0.6);
    ASSERT_FALSE(gate.gameObject().activeSelf());
    stepSeconds(30.0);
    EXPECT_FALSE(armed());
    EXPECT_FALSE(shown());

    tapObject(settings_names::kClose);
    EXPECT_TRUE(armed());
    expectRingDelay(secondsUntilRing());
    expectRingingACaller();
}

// A call already on its way when a grown-up screen opens without disarming it keeps quiet.
TEST_F(IncomingCallTest, ACallDueWhileTheGateIsOpenDoesNotRing) {
    boot();
    waitUntilArmed();
    auto& gate = dynamic_cast<ParentAuth&>(*central().ParentAuth());
    central().ParentAuth()->readyAuth(central(), true);
    stepSeconds(IncomingCall::kMaxDelay + 1.0);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(armed());
    tap(centreOf(*gate.popUp->find(gate_names::kClose)));
    EXPECT_TRUE(armed());
    expectRingDelay(secondsUntilRing());
}

}  // namespace
}  // namespace bw
