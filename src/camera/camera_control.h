#pragma once

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/audio.h"
#include "engine/core/audio_clip.h"
#include "engine/core/device.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/picture.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/step_pace.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "shell/activity_control.h"
#include "shell/hooks.h"

namespace bw {

// A live stream belongs to the controller that opened it: a copy starts without one.
class StreamSlot {
  public:
    StreamSlot() = default;
    StreamSlot(const StreamSlot&) {}
    StreamSlot& operator=(const StreamSlot&) { return *this; }
    StreamSlot& operator=(std::unique_ptr<CameraStream> stream) {
        stream_ = std::move(stream);
        return *this;
    }
    CameraStream* get() const { return stream_.get(); }
    CameraStream* operator->() const { return stream_.get(); }
    explicit operator bool() const { return stream_ != nullptr; }
    void reset() { stream_.reset(); }

  private:
    std::unique_ptr<CameraStream> stream_;
};

// Photos being written into the gallery. Encoding one takes longer than a frame, so each is
// written on a thread of its own; a controller's copy starts with none, and the writer waits
// for its photos before it goes, so none is lost on the way home.
class PhotoWriter {
  public:
    PhotoWriter() = default;
    PhotoWriter(const PhotoWriter&) {}
    PhotoWriter& operator=(const PhotoWriter&) { return *this; }
    ~PhotoWriter() { finish(); }

    void write(Gallery& gallery, std::string album, std::string fileName, PixelBuffer photo);
    // The names of the photos finished since the last call that could not be written.
    std::vector<std::string> takeFailures();
    int pending() const;
    // Waits until every photo is written; their results are still to be taken.
    void wait();
    void finish();

  private:
    struct Job {
        std::string fileName;
        std::future<bool> written;
    };
    std::vector<Job> jobs_;
};

// The camera screen: the live preview inside a decorative frame, the two permission
// dialogues that lead to it, the frame row, and the shutter that saves the framed picture to
// the gallery with a flash and a thumbnail that flies to the corner.
class CameraControl : public ActivityControlOf<CameraControl>, public IControlParent {
  public:
    static constexpr const char* kLevelName = "Camera";
    static constexpr const char* kScreenName = "CameraScreen";
    static constexpr const char* kAlbum = "Bindlewick";
    static constexpr Color kSelectedColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    static constexpr Color kNoFrameColor{1.0f, 1.0f, 1.0f, 0.0f};
    static constexpr Color kFlashRestColor{1.0f, 1.0f, 1.0f, 0.5f};
    static constexpr Vec3 kThumbnailScale{0.7f, 0.7f, 1.0f};
    // Permission answers are read no sooner than this after each request.
    static constexpr float kPermissionWait = 1.0f;
    static constexpr float kFlashStepSeconds = 1.0f / 60.0f;
    static constexpr float kFlashStep = 1.0f / 12.0f;
    static constexpr float kGrowPause = 0.2f;
    static constexpr float kFlyPause = 1.0f;
    static constexpr float kResetPause = 0.5f;
    // A camera finer than the frame's design makes a larger photo, up to this many pixels on
    // its longer side.
    static constexpr float kLongestPhotoSide = 2048.0f;

    CameraControl();

    // [0] the shutter ready, [1] busy.
    std::vector<Sprite> buttonSprite;
    // Frame n of the frame row; [0] is shown when the screen opens.
    std::vector<Sprite> cameraFrame;
    Ref<GameObject> framePos;
    // The live preview, with an aspect-ratio keeper; its parent's child 0 is the placeholder.
    Ref<GameObject> deviceCameraPos;
    Ref<GameObject> buttonCamera;
    // Child 0 the flash, child 1 the thumbnail (whose child 0 shows the photo). The
    // thumbnail flies to the bottom-right corner of this object's parent.
    Ref<GameObject> cameraAnim;
    Ref<GameObject> rectTransformPhoto;
    // Parent of the frame buttons; a button's name is its frame number or, for no frame, any
    // other name.
    Ref<GameObject> buttonScrollView;
    Ref<GameObject> UIPanel;
    Ref<GameObject> askPermissionPanel1;
    Ref<GameObject> askPermissionPanel2;
    Ref<Text> textDebug;
    std::vector<Ref<Text>> translation;
    std::shared_ptr<AudioClip> bgmAudioClips;
    int authState = 0;
    Sprite tex;
    StreamSlot wTexture;
    std::vector<CameraDevice> devices;
    float animationCount = 0.0f;
    float animationCoun = 0.0f;
    bool animationDirec = true;
    bool cameraLock = false;
    float speed = 1.0f;
    // How long the photo animation's last step really took.
    StepPace pace_;

    // The note for a grown-up where the device has no settings page to send them to.
    Ref<GameObject> cameraHelpPanel;
    // Holds the shutter sound.
    Ref<AudioSource> shutterAudioSource;

    void start() override;
    void update() override;
    void onDestroy() override;

    // Opening and permissions.
    Routine InitCamera();
    void HandleCameraYesButton();
    void HandleCameraNoButton();
    void HandleSettingYesButton();
    void HandleSettingNoButton();
    void updateActionParent() override;
    void CloseCameraHelp();
    void FitCameraPreview();
    void PermissionCallbacks_PermissionGranted(const std::string& permissionName);
    void PermissionCallbacks_PermissionDenied(const std::string& permissionName);
    void PermissionCallbacks_PermissionDeniedAndDontAskAgain(const std::string& permissionName);
    void clearCache() override;

    // Frames and photos.
    void SelectFrame(Button& button);
    void TakePhotoButton();
    Routine CaptureScreen();
    void SnapPhoto();
    void scaleUpAnimation();
    void moveRightDownAnim();
    void resetScene();

    // The picture the preview shows; empty until the stream has started.
    const Sprite& previewPicture() const { return preview_; }
    const std::string& status() const { return status_; }
    // Photos still being written.
    int photosBeingWritten() const { return photoWriter_.pending(); }

  public:
    // The objects and components this one refers to, for its copies.
    template <class F>
    void forEachReference(F&& f) {
        for (Ref<GameObject>* r : {&framePos, &deviceCameraPos, &buttonCamera, &cameraAnim,
                                   &rectTransformPhoto, &buttonScrollView, &UIPanel,
                                   &askPermissionPanel1, &askPermissionPanel2, &cameraHelpPanel})
            f(*r);
        f(textDebug);
        f(shutterAudioSource);
        for (auto& label : translation)
            f(label);
    }

  private:
    void setStatus(const std::string& text);
    void translateScene();
    void sayPhotosAreMissing();
    void startStream();
    void showLatestFrame();
    void watchStream();
    void stopStream();
    void showPreview(bool live);
    void setShutterLook(std::size_t look);
    GameObject* flash() const;
    GameObject* thumbnail() const;
    Image* thumbnailPhoto() const;
    PixelBuffer readPhotoRegion();
    // Pixels a design unit of the photo region: 1, or the camera's where that is finer.
    float photoScale() const;
    void savePhoto(const PixelBuffer& photo, const std::string& fileName);
    void reportUnwrittenPhotos();
    void colourFrameButtons(const std::string& chosen);

    Sprite preview_;
    CameraFrame frame_;
    std::uint64_t shownFrame_ = 0;
    bool streaming_ = false;
    bool initStarted_ = false;
    std::string status_;
    PhotoWriter photoWriter_;
};

}  // namespace bw
