/*
 * These tests run the camera screen from its opening to the preview, the placeholder or the way
 * home. They judge it by the status text, the panels shown and what the permission, camera,
 * gallery and log fakes recorded. Cameras, held permissions and prepared answers are set before
 * open(), and frames are then stepped while objects are tapped by name. The status texts serve as
 * milestones, so most tests wait for one before checking the rest. Tests that loop over cases set
 * up again and reopen the screen in each pass.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "camera/camera_control.h"
#include "camera_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/ratio_fitter.h"
#include "grownup/gate_answer.h"
#include "grownup/parent_auth.h"
#include "grownup/parent_gate_builder.h"

namespace bw {
namespace {

using namespace analytics;

// Permissions whose answers come when the test says, as a grown-up who takes their time.
class SlowPermissions : public Permissions {
  public:
    // The lookup adds an unknown name as false, so a permission that was never answered reads as
    // not granted.
    bool hasPermission(const std::string& name) override { return granted[name]; }
    void requestPermission(const std::string& name, Callbacks callbacks) override {
        // The callbacks are stored and none is called here, so the caller gets no answer before
        // requestPermission returns.
        pending.push_back({name, std::move(callbacks)});
    }
    // Answers every waiting request.
    void answer(bool grant) {
        // The queue is emptied before any callback runs. A request made from inside a callback
        // then lands in the fresh list and waits for the next answer(), instead of growing the
        // vector being looped over.
        auto waiting = std::move(pending);
        pending.clear();
        for (auto& [name, callbacks] : waiting) {
            // Recorded before the callback, so a handler that asks hasPermission at once already
            // sees the new answer.
            granted[name] = grant;
            if (grant && callbacks.granted) callbacks.granted(name);
            if (!grant && callbacks.denied) callbacks.denied(name);
        }
    }
    std::map<std::string, bool> granted;
    std::vector<std::pair<std::string, Callbacks>> pending;
};

class CameraStartTest : public testing::PassesTheGate<testing::CameraTest> {
  protected:
    AspectRatioFitter& fitter() {
        return *object("DeviceCamera").getComponent<AspectRatioFitter>();
    }
    bool dialogue(int n) { return shown(n == 1 ? "AskPermissionPanel1" : "AskPermissionPanel2"); }
    // Steps until the status reads text; the seconds since the screen opened, or -1.
    double secondsUntilStatus(const std::string& text, int maxFrames = 400) {
        // The time counts from the opening of the screen, not from this call, so two results can
        // be subtracted to get the gap between two statuses. The -1 makes a check such as
        // ASSERT_GT(..., 0.0) fail when the status never comes.
        if (!stepUntil([&] { return status() == text; }, maxFrames)) return -1.0;
        return sinceOpened();
    }
};

TEST_F(CameraStartTest, BothPermissionsGivenStartsThePreviewWithoutAnyDialogue) {
    readyCamera();
    CameraControl& camera = open();
    EXPECT_EQ(status(), "Wait callbacks");
    EXPECT_FALSE(dialogue(1));
    EXPECT_EQ(analytics().countEvent(kEventLevelStart, "Camera"), 1);
    EXPECT_EQ(analytics().countEvent(kEventScreenView, "CameraScreen"), 1);
    EXPECT_EQ(bgm().source()->clip(), camera.bgmAudioClips);
    // The comparison above would also hold for two null clips; this makes sure there is a clip at
    // all.
    ASSERT_NE(camera.bgmAudioClips, nullptr);

    const double started = secondsUntilStatus("Camera android start");
    // The preview starts one second after opening and the storage step ends one second later, at
    // 2.0. The 0.05 allows for time that moves in whole frames.
    EXPECT_NEAR(started, 1.0, 0.05);
    EXPECT_TRUE(previewShown());
    EXPECT_FALSE(placeholderShown());
    EXPECT_EQ(cameras().openRequests().size(), 1u);
    EXPECT_EQ(cameras().openRequests()[0].name, kTestCamera);
    EXPECT_EQ(cameras().openRequests()[0].width, 0);  // the camera's own size
    EXPECT_EQ(cameras().playingStreams(), 1);

    const double done = secondsUntilStatus("Got both permission from android gallery");
    EXPECT_NEAR(done, 2.0, 0.05);
    EXPECT_FALSE(dialogue(1));
    EXPECT_FALSE(dialogue(2));
    // Both permissions are requested even though they are already held, the camera first and the
    // storage after it.
    EXPECT_EQ(permissions().requests(), (std::vector<std::string>{kCamera, kStorage}));

    // The preview shows the stream's pictures, as wide as the frame at the stream's aspect.
    stepFrames(2);
    const Sprite& picture = camera.previewPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(imageOf("DeviceCamera").sprite, picture);
    EXPECT_EQ(picture->pixels().width, 640);
    EXPECT_EQ(picture->pixels().height, 480);
    const std::uint64_t version = picture->version();
    stepFrames(1);
    EXPECT_GT(picture->version(), version);  // a new picture every frame
    // The width follows the frame and the height follows the stream: 480 / 640 is 0.75 of the
    // width.
    EXPECT_FLOAT_EQ(object("DeviceCamera").rectSize().x, object("PhotoFrame").rectSize().x);
    EXPECT_NEAR(object("DeviceCamera").rectSize().y, object("PhotoFrame").rectSize().x * 0.75f,
                0.01f);
}

TEST_F(CameraStartTest, PermissionAnswersAreOnlyLoggedByTheirHandlers) {
    using Answer = FakePermissions::Answer;
    struct Case {
        Answer answer;
        // Each text starts with a space because it follows the permission's name in the log line.
        const char* line;
    };
    // In the debug log, which a desktop run does not write.
    for (const Case& c : {Case{Answer::Grant, " PermissionCallbacks_PermissionGranted"},
                          Case{Answer::Deny, " PermissionCallbacks_PermissionDenied"},
                          Case{Answer::DenyAndDontAskAgain, " PermissionDeniedAndDontAskAgain"}}) {
        // The counts below cover the whole log, so lines from the pass before must go.
        logs().clear();
        plugCamera();
        grant(false, false);
        permissions().setAnswer(kCamera, c.answer);
        permissions().setAnswer(kStorage, c.answer);
        open();
        tapObject("HandleCameraYesButton");
        // Long enough for both one-second waits after the tap, so the storage request has been
        // answered too.
        stepSeconds(2.2);
        EXPECT_EQ(logs().count("[debug] " + std::string(kCamera) + c.line), 1) << c.line;
        // The storage request hears only a grant.
        const bool granted = c.answer == Answer::Grant;
        EXPECT_EQ(logs().count("[debug] " + std::string(kStorage) + c.line), granted ? 1 : 0)
            << c.line;
        EXPECT_EQ(dialogue(2), !granted);
        EXPECT_EQ(previewShown(), granted);
        EXPECT_EQ(placeholderShown(), !granted);
    }
}

TEST_F(CameraStartTest, CameraWithoutStorageAsksFirstAndOffersTheSettingsLater) {
    plugCamera();
    grant(true, false);
    permissions().setAnswer(kStorage, FakePermissions::Answer::Deny);
    open();
    EXPECT_EQ(status(), "android start ask gallery permission");
    EXPECT_TRUE(dialogue(1));
    // Nothing is requested while the dialogue is up; the requests wait for Yes.
    EXPECT_TRUE(permissions().requests().empty());

    // The pause separates the opening from the tap. If the waits ran from the opening, the offer
    // would come 1.5 seconds after the tap and not 2.0.
    stepSeconds(0.5);
    tapObject("HandleCameraYesButton");
    const double yesAt = sinceOpened();
    EXPECT_FALSE(dialogue(1));
    ASSERT_GT(secondsUntilStatus("Camera android start"), 0.0);
    EXPECT_TRUE(previewShown());
    const double offered = secondsUntilStatus("no permission from android gallery or camera");
    EXPECT_NEAR(offered - yesAt, 2.0, 0.05);
    EXPECT_TRUE(dialogue(2));
    EXPECT_TRUE(previewShown());  // the preview runs all the same

    tapObject("HandleSettingNoButton");
    EXPECT_FALSE(dialogue(2));
    // Longer than both waits together, so an offer that came back after No would show here.
    stepSeconds(3.0);
    EXPECT_FALSE(dialogue(2));
    EXPECT_EQ(permissions().requestCount(kCamera), 1);
}

TEST_F(CameraStartTest, NoOnTheFirstDialogueLeavesTheCameraOffAndAsksNothing) {
    plugCamera();
    // No permission was granted beforehand, so the dialogue asks for the camera and not for the
    // gallery.
    open();
    EXPECT_EQ(status(), "android start ask camera permission");
    ASSERT_TRUE(dialogue(1));
    tapObject("HandleCameraNoButton");
    EXPECT_FALSE(dialogue(1));
    EXPECT_TRUE(placeholderShown());
    EXPECT_FALSE(previewShown());
    // Outlasts the waits that follow a Yes, so a request or a stream that was merely late would be
    // caught.
    stepSeconds(3.0);
    EXPECT_TRUE(permissions().requests().empty());
    EXPECT_TRUE(cameras().openRequests().empty());
    EXPECT_FALSE(dialogue(2));
    // The frames still work with the camera off.
    tapObject("3");
    // The button's name is the index into cameraFrame, counted from zero.
    EXPECT_EQ(imageOf("PhotoFrame").sprite, control().cameraFrame[3]);
}

// The words say what is missing: the camera, or only the place to keep photos.
TEST_F(CameraStartTest, TheDialoguesAndPlaceholderNameWhatIsReallyMissing) {
    struct Case {
        // Whether the camera permission is held at the start; the storage is missing in both
        // cases.
        bool camera;
        const char* askTitle;
        const char* offerTitle;
        const char* placeholder;
    };
    for (const Case& c :
         {Case{false, "Take photos?", "The camera is off", "No camera found"},
          Case{true, "Keep photos?", "No place for photos", "No place to keep photos"}}) {
        SCOPED_TRACE(c.askTitle);
        plugCamera();
        grant(c.camera, false);
        permissions().setAnswer(kCamera, FakePermissions::Answer::Grant);
        permissions().setAnswer(kStorage, FakePermissions::Answer::Deny);
        open();
        // The screen's labels as they show now (a reopened screen is a new controller).
        auto shownText = [&](const std::string& prefix) {
            // Joins the visible labels whose object name starts with prefix, in the order of the
            // translation list and with nothing between them. That is why the expected text runs
            // title, body and "YesNot now" together. Labels of a hidden panel are left out by the
            // activeInHierarchy check.
            std::string all;
            for (const Ref<Text>& label : control().translation)
                if (label && label->gameObject().activeInHierarchy() &&
                    label->gameObject().name().rfind(prefix, 0) == 0)
                    all += label->text;
            return all;
        };
        ASSERT_TRUE(dialogue(1));
        EXPECT_EQ(shownText("Permission"), std::string(c.askTitle) +
                                               (c.camera ? "Bindlewick needs a place to keep "
                                                           "the photos it takes. Photos are saved "
                                                           "only on this device."
                                                         : "Bindlewick needs the camera to take "
                                                           "fun photos with frames. Photos are "
                                                           "saved only on this device.") +
                                               "YesNot now");
        tapObject("HandleCameraYesButton");
        ASSERT_TRUE(stepUntil([&] { return dialogue(2); }, 400));
        // Only the start is compared, since the dialogue's other labels follow the title in the
        // joined text.
        EXPECT_EQ(shownText("Permission").rfind(c.offerTitle, 0), 0u) << shownText("Permission");
        tapObject("HandleSettingNoButton");

        // Turned down at once, the placeholder names the same thing.
        grant(c.camera, false);
        open();
        tapObject("HandleCameraNoButton");
        ASSERT_TRUE(placeholderShown());
        EXPECT_EQ(shownText("No"), c.placeholder);
    }
}

TEST_F(CameraStartTest, TheHomeButtonLeavesWhileADialogueIsUp) {
    plugCamera();
    open();
    ASSERT_TRUE(dialogue(1));
    tapObject("TakePhotoButton");  // the dialogue's dim keeps the rest of the screen out
    // The lock stays open only if the tap never reached the photo button.
    EXPECT_FALSE(control().cameraLock);
    tapObject("backMain");
    stepSeconds(0.6);
    EXPECT_EQ(engine().activeSceneName(), scenes::kMain);
}

TEST_F(CameraStartTest, WithoutACameraThePlaceholderShows) {
    // Both permissions are held but no camera is plugged in, so the placeholder comes from the
    // missing device and not from a refusal.
    grant(true, true);
    open();
    ASSERT_GT(secondsUntilStatus("No android devices length"), 0.0);
    EXPECT_TRUE(placeholderShown());
    EXPECT_FALSE(previewShown());
    EXPECT_TRUE(shown("NoCameraText"));
    // The storage step still runs and finishes after the camera step found nothing.
    EXPECT_GT(secondsUntilStatus("Got both permission from android gallery"), 0.0);
    EXPECT_FALSE(dialogue(2));
}

TEST_F(CameraStartTest, ATurnedMirroredStreamTurnsAndFlipsThePreview) {
    // A 640 by 480 stream, mirrored and turned by 90 degrees.
    plugCamera(640, 480, true, 90);
    grant(true, true);
    open();
    ASSERT_GT(secondsUntilStatus("Camera android start"), 0.0);
    stepFrames(1);
    GameObject& preview = object("DeviceCamera");
    // The preview turns the opposite way to the stream's angle, and the mirroring is a flip of the
    // y scale. The ratio stays 640 / 480 and is not swapped for the quarter turn.
    EXPECT_EQ(preview.localEulerAngles(), (Vec3{0.0f, 0.0f, -90.0f}));
    EXPECT_EQ(preview.localScale(), (Vec3{1.0f, -1.0f, 1.0f}));
    EXPECT_FLOAT_EQ(fitter().aspectRatio, 640.0f / 480.0f);
}

// A stream that does not know its size yet leaves the preview as it was, then fits.
TEST_F(CameraStartTest, ThePreviewIsFittedOnceTheStreamHasASize) {
    plugCamera(1280, 720);
    cameras().setSizeAfterFrames(5);
    grant(true, true);
    open();
    ASSERT_GT(secondsUntilStatus("Camera android start"), 0.0);
    // The ratio before any fitting, 4:3, differs from the stream's 16:9, so the checks below can
    // tell an untouched preview from a fitted one.
    const float designRatio = fitter().aspectRatio;
    EXPECT_NEAR(designRatio, 4.0f / 3.0f, 1e-4f);
    stepFrames(2);
    EXPECT_FLOAT_EQ(fitter().aspectRatio, designRatio);
    // Two frames and five more make seven, past the five after which the stream reports its size.
    stepFrames(5);
    EXPECT_FLOAT_EQ(fitter().aspectRatio, 1280.0f / 720.0f);
    EXPECT_EQ(logs().count("bad aspect ratio"), 0);
}

TEST_F(CameraStartTest, AStreamThatDoesNotStartTakesTheNoCameraWay) {
    // The first pass fails when the stream is opened, the second when an opened stream is told to
    // play; both must end in the same way.
    for (bool failOpen : {true, false}) {
        logs().clear();
        readyCamera();
        cameras().setOpenFails(failOpen);
        // Both switches are set in each pass, so the failure chosen in the first pass is turned
        // off in the second.
        cameras().setPlayFails(!failOpen);
        open();
        ASSERT_GT(secondsUntilStatus("No android devices length"), 0.0) << failOpen;
        EXPECT_TRUE(placeholderShown());
        EXPECT_FALSE(previewShown());
        EXPECT_EQ(logs().count("did not start; showing the placeholder"), 1);
        EXPECT_EQ(cameras().playingStreams(), 0);
        EXPECT_GT(secondsUntilStatus("Got both permission from android gallery"), 0.0);
    }
}

TEST_F(CameraStartTest, ALateAnswerIsWaitedForAndSilenceIsNoRefusal) {
    plugCamera();
    grant(false, false);
    auto slow = std::make_unique<SlowPermissions>();
    // The reference is taken before ownership moves to the services. Moving the unique_ptr does
    // not move the object, so the test can go on answering through it.
    SlowPermissions& answers = *slow;
    services().permissions = std::move(slow);
    open();
    tapObject("HandleCameraYesButton");
    stepSeconds(2.5);  // well past the one second
    EXPECT_EQ(status(), "Wait callbacks");
    EXPECT_FALSE(placeholderShown());
    EXPECT_TRUE(cameras().openRequests().empty());

    answers.answer(true);
    // Only five frames are allowed: the one-second wait is long over, so the grant must act almost
    // at once and not start another wait.
    ASSERT_GT(secondsUntilStatus("Camera android start", 5), 0.0);
    EXPECT_TRUE(previewShown());
    stepSeconds(1.5);
    ASSERT_EQ(answers.pending.size(), 1u);  // storage: still no answer
    EXPECT_EQ(status(), "Camera android start");
    EXPECT_FALSE(dialogue(2));

    // Leaving while a request waits ends the wait with the screen; a later answer finds no one.
    control().backMain();
    stepSeconds(0.6);
    EXPECT_EQ(engine().activeSceneName(), scenes::kMain);
    EXPECT_EQ(cameras().playingStreams(), 0);
    // The fake still holds the storage callbacks of a screen that has been left. Running them now,
    // and stepping on, must disturb nothing.
    answers.answer(false);
    stepFrames(2);
}

TEST_F(CameraStartTest, AnUnpluggedCameraShowsThePlaceholderAndTheScreenGoesOn) {
    readyCamera();
    paintedScreen();
    open();
    // Waiting for the last status lets the permission steps finish, so what changes afterwards is
    // due to the unplugging.
    ASSERT_GT(secondsUntilStatus("Got both permission from android gallery"), 0.0);
    ASSERT_TRUE(previewShown());
    logs().clear();
    cameras().unplug();
    stepFrames(1);
    EXPECT_TRUE(placeholderShown());
    EXPECT_FALSE(previewShown());
    // The line must be written once, when the pictures stop, and not again in each of the 30
    // frames.
    stepFrames(30);
    EXPECT_EQ(logs().count("stopped sending pictures"), 1);

    tapObject("1");
    EXPECT_EQ(imageOf("PhotoFrame").sprite, control().cameraFrame[1]);
    tapObject("TakePhotoButton");
    waitForPhotos();
    EXPECT_EQ(gallery().saves().size(), 0u) << "the placeholder is no photo for the album";
    EXPECT_EQ(control().status(), "Photo not saved: no camera picture");

    control().backMain();
    stepSeconds(0.6);
    EXPECT_EQ(engine().activeSceneName(), scenes::kMain);
    // One entry means that no second stream was opened after the loss, and the dead one is still
    // released on leaving.
    ASSERT_EQ(cameras().streams().size(), 1u);
    EXPECT_TRUE(cameras().streams()[0]->destroyed);
}

TEST_F(CameraStartTest, TheWayHomeStopsAndReleasesTheStreamAfterTheWait) {
    readyCamera();
    open();
    ASSERT_GT(secondsUntilStatus("Camera android start"), 0.0);
    tapObject("backMain");
    stepSeconds(0.4);
    // The stream plays on 0.4 seconds after the tap and is gone by 0.6, so the preview stays live
    // while the return waits.
    EXPECT_EQ(cameras().playingStreams(), 1);  // not before the return's wait
    stepSeconds(0.2);
    ASSERT_EQ(cameras().streams().size(), 1u);
    const auto& stream = *cameras().streams()[0];
    // Exactly one stop: a release that stopped the stream a second time would show here.
    EXPECT_EQ(stream.stops, 1);
    EXPECT_TRUE(stream.destroyed);
    stepFrames(1);
    EXPECT_EQ(engine().activeSceneName(), scenes::kMain);
    EXPECT_EQ(analytics().countEvent(kEventLevelEnd, "Camera"), 1);
}

TEST_F(CameraStartTest, TheSettingsOfferLeadsThroughTheGateToTheDeviceSettings) {
    for (bool deviceHasPage : {true, false}) {
        plugCamera();
        grant(true, false);
        permissions().setAnswer(kStorage, FakePermissions::Answer::Deny);
        gallery().setAppSettingsResult(deviceHasPage);
        // The count may carry over from the pass before, so the checks compare with its value at
        // the start of this one.
        const int openedBefore = gallery().appSettingsOpened();
        open();
        tapObject("HandleCameraYesButton");
        ASSERT_TRUE(stepUntil([&] { return dialogue(2); }, 200));
        tapObject("HandleSettingYesButton");
        EXPECT_FALSE(dialogue(2));
        EXPECT_EQ(gallery().appSettingsOpened(), openedBefore);  // not before the gate
        answerGate();
        EXPECT_EQ(control().authState, 0);
        EXPECT_EQ(gallery().appSettingsOpened(), openedBefore + 1);
        // Without a settings page the grown-up reads how to give the camera access.
        EXPECT_EQ(shown("CameraHelpPanel"), !deviceHasPage);
        if (!deviceHasPage) {
            // A label still showing its own object's name would mean that no help text was filled
            // in.
            EXPECT_NE(object("CameraHelpText").getComponent<Text>()->text, "CameraHelpText");
            tapObject("CloseCameraHelp");
            EXPECT_FALSE(shown("CameraHelpPanel"));
        }
    }
}

}  // namespace
}  // namespace bw
