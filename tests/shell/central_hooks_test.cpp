/*
 * Checks how the controller and the home screen call the layers that plug into them: the parental
 * gate, the incoming call, the review check and the home actions. Small recording components take
 * the place of those layers and count the calls they get. They are registered as extensions before
 * the boot and attached while the controller and the home canvas are built. The tests then tap
 * buttons or change scenes and compare the counters.
 */
#include <gtest/gtest.h>

#include "shell/central_control.h"
#include "shell/hooks.h"
#include "shell/main_control.h"
#include "shell/shell_fixture.h"

namespace bw {
namespace {

// Stand-ins for the grown-up area and the incoming call, as those layers plug in.
class RecordingGate : public ComponentOf<RecordingGate>, public ParentGate {
  public:
    void readyAuth(IControlParent& requester, bool value) override {
        ++opened;
        lastRequester = &requester;
        lastValue = value;
    }
    bool isShut() const override { return false; }
    int opened = 0;
    IControlParent* lastRequester = nullptr;
    bool lastValue = false;
};

class RecordingCall : public ComponentOf<RecordingCall>, public IncomingCallHooks {
  public:
    void OpenDialPanel() override { ++armed; }
    void CancelDialPanel() override { ++disarmed; }
    int armed = 0;
    int disarmed = 0;
};

class RecordingReview : public ComponentOf<RecordingReview>, public ReviewHooks {
  public:
    void CallInAppReview() override { ++checks; }
    void updateActionParent() override { ++callbacks; }
    int checks = 0;
    int callbacks = 0;
};

class RecordingHomeActions : public ComponentOf<RecordingHomeActions>, public HomeGrownUpActions {
  public:
    void onGrownUpPassed(HomeScreen&, int state) override { states.push_back(state); }
    std::vector<int> states;
};

class CentralHooksTest : public testing::ShellTest {
  protected:
    // Call this before bootToHome. The callbacks run when the objects are built, and until then
    // the four pointers are null. The game objects own the components, so the pointers are valid
    // only as long as those objects live.
    void plugIn() {
        addCentralExtension(engine(), "test layers", [this](GameObject& root) {
            gate = &root.find("ParentAuth")->addComponent<RecordingGate>();
            call = &root.find("DialPanel")->addComponent<RecordingCall>();
            review = &root.addComponent<RecordingReview>();
        });
        addHomeExtension(engine(), "test actions", [this](GameObject& canvas, HomeScreen&) {
            actions = &canvas.addComponent<RecordingHomeActions>();
        });
    }
    RecordingGate* gate = nullptr;
    RecordingCall* call = nullptr;
    RecordingReview* review = nullptr;
    RecordingHomeActions* actions = nullptr;
};

TEST_F(CentralHooksTest, ToolButtonsHandTheRequestToTheGateAfterDisarmingTheCall) {
    plugIn();
    // Skips the two seconds in which a first visit ignores taps.
    MainControl::isReadyToMainScene(engine()) = true;
    bootToHome();
    ASSERT_EQ(central().ParentAuth(), gate);
    tapObject("openSettingPanel");
    EXPECT_EQ(gate->opened, 1);
    EXPECT_EQ(gate->lastRequester, static_cast<IControlParent*>(&home()));
    EXPECT_TRUE(gate->lastValue);
    // The state tells which button made the request: 1 for the settings, 0 for the other apps. It
    // has to be set before the gate answers, because the callback passes it on.
    EXPECT_EQ(home().currentState, 1);
    EXPECT_EQ(call->disarmed, 1);
    tapObject("GoMoreApps");
    EXPECT_EQ(home().currentState, 0);
    EXPECT_EQ(gate->opened, 2);

    // The gate's callback reaches the home screen's actions with the state asked for.
    home().updateActionParent();
    // Only the latest request counts: the settings state 1 was overwritten by the second tap, so
    // the single callback delivers 0.
    EXPECT_EQ(actions->states, std::vector<int>{0});
    // The central controller's own callback goes to the rating layer.
    central().updateActionParent();
    EXPECT_EQ(review->callbacks, 1);
}

TEST_F(CentralHooksTest, WithoutAGateTheToolButtonsLogOnceAndDoNothing) {
    MainControl::isReadyToMainScene(engine()) = true;
    bootToHome();
    logs().clear();
    tapObject("openSettingPanel");
    EXPECT_EQ(logs().count("No parental gate"), 1);
    // Without a gate the state stays at its initial 0; a request for the settings would have made
    // it 1.
    EXPECT_EQ(home().currentState, 0);
    EXPECT_EQ(engine().activeSceneName(), "MainScene");
}

TEST_F(CentralHooksTest, HomeVisitsRunTheReviewCheckWhileTheVersionIsNew) {
    plugIn();
    bootToHome();  // first run: no version stored, so new
    EXPECT_TRUE(central().GetisNewUpdate());
    EXPECT_EQ(review->checks, 1);
    // Leaving and coming back makes a second home visit, which has to run the check once more.
    engine().loadScene("PetScene");
    waitForScene("PetScene");
    engine().loadScene("MainScene");
    waitForScene("MainScene");
    EXPECT_EQ(review->checks, 2);
    // The controller lives on across scenes, so clearing its flag is enough to stop the check on
    // the next visit.
    central().isNewUpdate = false;
    engine().loadScene("PetScene");
    waitForScene("PetScene");
    engine().loadScene("MainScene");
    waitForScene("MainScene");
    EXPECT_EQ(review->checks, 2);
}

TEST_F(CentralHooksTest, IconTapsDisarmTheCallAndClosingTheSettingsRearmsIt) {
    plugIn();
    MainControl::isReadyToMainScene(engine()) = true;
    bootToHome();
    tapObject("icon_camera");
    EXPECT_EQ(call->disarmed, 1);
    waitForScene("CameraScene");

    engine().loadScene("MainScene");
    waitForScene("MainScene");
    // Takes the main music away first, so that isMainMusic below can be true only if closing the
    // settings put it back.
    central().CentralBGM()->insertClip(nullptr);
    home().closeSettingPanel();
    // One arming in total, so neither of the two home visits armed the call by itself.
    EXPECT_EQ(call->armed, 1);
    EXPECT_TRUE(central().CentralBGM()->isMainMusic());
}

}  // namespace
}  // namespace bw
