/*
 * Runs the camera screen from the permission questions to the live picture and its release.
 * start() either launches the InitCamera() routine or puts up the first dialogue, whose yes button
 * launches it instead. InitCamera() asks for the camera, then for photo storage, and opens the
 * stream between the two. From then on update() fits the preview, takes over new frames and falls
 * back to the placeholder when the stream stops. wTexture owns the stream, and streaming_ tells
 * whether its pictures are still wanted; both are given up in stopStream().
 */
#include "camera/camera_control.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/ui/ratio_fitter.h"
#include "phone_chrome/button_utils.h"
#include "shell/central_control.h"
#include "shell/common_used.h"

namespace bw {

namespace {

// Callbacks for one request. Each answer is noted, so the start sequence can wait for a late
// one; only the handlers asked for log it.
Permissions::Callbacks answerCallbacks(Ref<CameraControl> control, std::shared_ptr<bool> answered,
                                       bool logRefusals) {
    // The control is held by a Ref and tested in each handler, because an answer may come after
    // the control has gone. The flag is set before that test, and shared ownership keeps it valid
    // even if the waiting routine no longer exists.
    Permissions::Callbacks callbacks;
    callbacks.granted = [control, answered](const std::string& name) {
        *answered = true;
        if (control) control->PermissionCallbacks_PermissionGranted(name);
    };
    callbacks.denied = [control, answered, logRefusals](const std::string& name) {
        *answered = true;
        if (control && logRefusals) control->PermissionCallbacks_PermissionDenied(name);
    };
    callbacks.deniedAndDontAskAgain = [control, answered, logRefusals](const std::string& name) {
        *answered = true;
        if (control && logRefusals)
            control->PermissionCallbacks_PermissionDeniedAndDontAskAgain(name);
    };
    return callbacks;
}

// An empty reference is skipped, so a scene without one of the optional panels still works.
void setActive(const Ref<GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace

CameraControl::CameraControl() : ActivityControlOf(kLevelName, kScreenName) {
    registerOp("SnapPhoto", &CameraControl::SnapPhoto);
    registerOp("scaleUpAnimation", &CameraControl::scaleUpAnimation);
    registerOp("moveRightDownAnim", &CameraControl::moveRightDownAnim);
    registerOp("resetScene", &CameraControl::resetScene);
}

// ---------------------------------------------------------------- opening

void CameraControl::start() {
    insertSceneClip(bgmAudioClips);
    reportActivityStart();
    // With a camera at hand only the place for photos can be missing: the dialogues and the
    // placeholder say so rather than blaming the camera.
    Permissions& permissions = *engine().services().permissions;
    // Has to come before translateScene(), so that the labels are translated under their new
    // names.
    if (permissions.hasPermission(permission::kCamera) &&
        !permissions.hasPermission(permission::kWriteExternalStorage))
        sayPhotosAreMissing();
    translateScene();

    animationCount = 0.0f;
    animationCoun = 0.0f;
    setShutterLook(0);
    // The first frame is preselected, matching the "0" handed to colourFrameButtons(); with no
    // frames the image is left as it was.
    Image* frameImage = framePos ? framePos->getComponent<Image>() : nullptr;
    if (frameImage && !cameraFrame.empty()) {
        frameImage->sprite = cameraFrame[0];
        frameImage->color = kWhite;
        colourFrameButtons("0");
    }
    if (deviceCameraPos && framePos)
        deviceCameraPos->setSizeWithCurrentAnchors(Axis::Horizontal, framePos->rectSize().x);

    setStatus("android initialization access");
    // Three cases: with both permissions the start sequence runs at once and no dialogue shows;
    // with the camera alone, or without the camera, the first dialogue comes up and nothing starts
    // until its yes button is pressed.
    if (permissions.hasPermission(permission::kCamera)) {
        if (permissions.hasPermission(permission::kWriteExternalStorage)) {
            setStatus("android start init camera");
            // Set before the routine starts, so that HandleCameraYesButton() cannot launch a
            // second one beside it.
            initStarted_ = true;
            startRoutine(InitCamera());
            return;
        }
        setStatus("android start ask gallery permission");
    } else {
        setStatus("android start ask camera permission");
    }
    setActive(askPermissionPanel1, true);
}

// Swaps wording by renaming the label objects: "NoCameraText" becomes "NoPhotosText", for example.
// No new name equals an old one in the table, so a label is renamed at most once and a second call
// changes nothing.
void CameraControl::sayPhotosAreMissing() {
    static constexpr std::pair<const char*, const char*> kWords[] = {
        {"PermissionCameraTitle", "PermissionPhotosTitle"},
        {"PermissionCameraText", "PermissionPhotosText"},
        {"PermissionSettingsTitle", "PermissionPhotosOffTitle"},
        {"PermissionSettingsText", "PermissionPhotosOffText"},
        {"NoCameraText", "NoPhotosText"},
    };
    for (const Ref<Text>& label : translation) {
        if (!label) continue;
        GameObject& object = label->gameObject();
        for (const auto& [camera, photos] : kWords)
            if (object.name() == camera) object.setName(photos);
    }
}

void CameraControl::translateScene() {
    if (CentralControl* central = CentralControl::Instance(engine()).get())
        central->updateTranslation(translation);  // also reloads the gate's heading
    else
        translateLabels(engine(), translation);
}

Routine CameraControl::InitCamera() {
    setStatus("init camera");
    setStatus("Enter Android");
    // On the heap and shared with the callbacks, since an answer may arrive when this routine's
    // own frame is already gone.
    auto cameraAnswered = std::make_shared<bool>(false);
    engine().services().permissions->requestPermission(
        permission::kCamera, answerCallbacks(Ref<CameraControl>(this), cameraAnswered, true));
    setStatus("Wait callbacks");
    // A minimum wait: even an immediate answer is acted on only after kPermissionWait seconds.
    co_await seconds(kPermissionWait);
    // A grown-up may take longer than the wait to answer; silence is not a refusal. (Polled a
    // frame at a time: g++ 12 destroys a lambda held by a co_await's awaiter twice.)
    while (!*cameraAnswered)
        co_await nextFrame();

    // The permission is read afresh, as the flag says only that an answer came, not which one.
    if (engine().services().permissions->hasPermission(permission::kCamera)) {
        setStatus("Has permission camera");
        startStream();
    } else {
        setStatus("No permission android camera");
        showPreview(false);
    }

    // Storage is asked for even after the camera was refused, and only once the first question is
    // answered, so the two requests never wait side by side.
    auto storageAnswered = std::make_shared<bool>(false);
    engine().services().permissions->requestPermission(
        permission::kWriteExternalStorage,
        answerCallbacks(Ref<CameraControl>(this), storageAnswered, false));
    co_await seconds(kPermissionWait);
    while (!*storageAnswered)
        co_await nextFrame();

    // Either permission missing brings up the second dialogue. A camera granted without storage
    // therefore keeps its live preview running behind the offer.
    Permissions& permissions = *engine().services().permissions;
    if (permissions.hasPermission(permission::kWriteExternalStorage) &&
        permissions.hasPermission(permission::kCamera)) {
        setStatus("Got both permission from android gallery");
    } else {
        setStatus("no permission from android gallery or camera");
        setActive(askPermissionPanel2, true);
    }
}

// Opens the first camera listed. The members change only once the stream is known to play; on
// failure the local stream is destroyed on return and the placeholder shows.
void CameraControl::startStream() {
    CameraService& cameras = *engine().services().cameras;
    devices = cameras.devices();
    if (devices.empty()) {
        setStatus("No android devices length");
        showPreview(false);
        return;
    }
    setStatus("devices length : " + std::to_string(devices.size()));
    const std::string& name = devices.front().name;
    std::unique_ptr<CameraStream> stream = cameras.openStream(name);
    if (stream) stream->play();
    // The stream may be null, and play() reports nothing used here, so isPlaying() decides whether
    // the start worked.
    if (!stream || !stream->isPlaying()) {
        logWarning("CameraControl: the camera " + name + " did not start; showing the placeholder");
        setStatus("No android devices length");
        showPreview(false);
        return;
    }
    wTexture = std::move(stream);
    streaming_ = true;
    // Frames are told apart by their counter, so one numbered 0 would count as already shown.
    shownFrame_ = 0;
    setStatus("Camera android start");
    // Transparent until the first picture arrives, so the dark background shows.
    preview_ = Picture::fromPixels("CameraPreview", PixelBuffer(1, 1));
    if (Image* image = deviceCameraPos ? deviceCameraPos->getComponent<Image>() : nullptr)
        image->sprite = preview_;
    showPreview(true);
    FitCameraPreview();
}

// The preview and the placeholder swap places: exactly one is active. The placeholder is found by
// position, as the first child of the preview's parent, so reordering those children would switch
// the wrong object.
void CameraControl::showPreview(bool live) {
    setActive(deviceCameraPos, live);
    GameObject* area = deviceCameraPos ? deviceCameraPos->parent() : nullptr;
    if (GameObject* placeholder = area ? area->child(0) : nullptr) placeholder->setActive(!live);
}

// The text is kept in status_ even when the scene has no debug label.
void CameraControl::setStatus(const std::string& text) {
    status_ = text;
    if (textDebug) textDebug->text = text;
}

// ---------------------------------------------------------------- dialogues

void CameraControl::HandleCameraYesButton() {
    setActive(askPermissionPanel1, false);
    // The dialogue closes either way, but a repeated press starts nothing.
    if (initStarted_) return;  // one start sequence a visit
    initStarted_ = true;
    startRoutine(InitCamera());
}

// Leaves initStarted_ alone: refusing here asks for no permission and opens no stream.
void CameraControl::HandleCameraNoButton() {
    showPreview(false);
    setActive(askPermissionPanel1, false);
}

void CameraControl::HandleSettingYesButton() {
    CentralControl* central = CentralControl::Instance(engine()).get();
    ParentGate* gate = central ? central->ParentAuth() : nullptr;
    if (gate && gate->isShut()) {  // the offer stays; its yes says "not now"
        if (GameObject* offer = askPermissionPanel2.get())
            if (GameObject* yes = offer->findDescendant("HandleSettingYesButton")) shakeNo(*yes);
        return;
    }
    setActive(askPermissionPanel2, false);
    // Set before the gate opens, because updateActionParent() acts only while this is 0.
    authState = 0;
    if (!gate) {
        logInfo("No parental gate in this build: the device settings stay closed");
        return;
    }
    gate->readyAuth(*this, true);
}

void CameraControl::HandleSettingNoButton() {
    setActive(askPermissionPanel2, false);
}

void CameraControl::updateActionParent() {
    if (authState != 0) return;
    // A desktop has no settings page for an app: the grown-up gets a note instead.
    if (!engine().services().gallery->openAppSettings()) setActive(cameraHelpPanel, true);
}

void CameraControl::CloseCameraHelp() {
    setActive(cameraHelpPanel, false);
}

// The answers go to the debug log only: the status text and the dialogues show them.
void CameraControl::PermissionCallbacks_PermissionGranted(const std::string& permissionName) {
    logDebug(permissionName + " PermissionCallbacks_PermissionGranted");
}

void CameraControl::PermissionCallbacks_PermissionDenied(const std::string& permissionName) {
    logDebug(permissionName + " PermissionCallbacks_PermissionDenied");
}

void CameraControl::PermissionCallbacks_PermissionDeniedAndDontAskAgain(
    const std::string& permissionName) {
    logDebug(permissionName + " PermissionDeniedAndDontAskAgain");
}

// ---------------------------------------------------------------- the live preview

void CameraControl::update() {
    FitCameraPreview();
    showLatestFrame();
    watchStream();
    reportUnwrittenPhotos();
}

void CameraControl::FitCameraPreview() {
    if (!wTexture || !deviceCameraPos) return;
    const int width = wTexture->width();
    const int height = wTexture->height();
    // Also keeps the division below from a zero height.
    if (width <= 0 || height <= 0) return;  // no size yet
    // A stream of 640 by 480 gives a ratio of about 1.33. This runs every frame, so a change of
    // size, mirroring or rotation during the stream is followed.
    if (auto* fitter = deviceCameraPos->getComponent<AspectRatioFitter>())
        fitter->setAspectRatio(static_cast<float>(width) / static_cast<float>(height));
    deviceCameraPos->setLocalScale(wTexture->isVerticallyMirrored() ? Vec3{1.0f, -1.0f, 1.0f}
                                                                    : Vec3{1.0f, 1.0f, 1.0f});
    // The angle is negated: a stream reporting 90 turns the preview to -90 about z.
    deviceCameraPos->setLocalEulerAngles(
        {0.0f, 0.0f, -static_cast<float>(wTexture->rotationAngle())});
}

void CameraControl::showLatestFrame() {
    if (!streaming_ || !wTexture || !preview_) return;
    // The order matters: latestFrame() fills frame_ first, and only then does its counter mean
    // anything. An unchanged counter leaves the preview untouched.
    if (!wTexture->latestFrame(frame_) || frame_.counter == shownFrame_) return;
    shownFrame_ = frame_.counter;
    // Swapped, not copied: the next frame reuses the old picture's storage.
    std::swap(static_cast<PixelBuffer&>(frame_), preview_->pixels());
    preview_->apply();
}

void CameraControl::watchStream() {
    // Clearing streaming_ makes this fire once per stream, so the warning is not repeated each
    // frame. The stopped stream stays in wTexture until stopStream().
    if (!streaming_ || !wTexture || wTexture->isPlaying()) return;
    streaming_ = false;
    logWarning("CameraControl: the camera stopped sending pictures; showing the placeholder");
    showPreview(false);
}

// ---------------------------------------------------------------- leaving

void CameraControl::clearCache() {
    stopStream();
}

void CameraControl::onDestroy() {
    // May follow an earlier clearCache(); the second stop finds wTexture empty and returns.
    stopStream();
    photoWriter_.finish();  // the photos on their way are the child's
}

// Safe to repeat. Once wTexture is empty, the preview steps in update() return at their first
// test.
void CameraControl::stopStream() {
    streaming_ = false;
    if (!wTexture) return;
    wTexture->stop();
    wTexture.reset();
}

}  // namespace bw
