// The second half of the camera screen: the frame row, the shutter, the capture and the photo
// animation.
#include <algorithm>
#include <charconv>
#include <chrono>

#include "camera/camera_control.h"
#include "camera/photo_name.h"
#include "engine/core/engine.h"
#include "engine/core/imaging.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "shell/common_used.h"
#include "shell/language.h"

namespace bw {

namespace {

constexpr Vec3 kNoScale{0.0f, 0.0f, 0.0f};

// The number a frame button's name holds, if it is a plain decimal integer.
std::optional<int> decimal(const std::string& name) {
    int n = 0;
    const char* end = name.data() + name.size();
    auto [at, error] = std::from_chars(name.data(), end, n);
    if (name.empty() || error != std::errc() || at != end) return std::nullopt;
    return n;
}

Image* imageOf(const GameObject* object) {
    return object ? object->getComponent<Image>() : nullptr;
}

// The canvas rectangle an object covers, whatever scales or moves it.
Rect canvasBounds(const GameObject& object) {
    // Starting from a real corner rather than from zero keeps the origin out of the result. Taking
    // the extremes of the corners gives an upright box even when the object is turned or mirrored,
    // so width and height are not negative.
    const auto corners = object.worldCorners();
    Vec2 low = corners[0], high = corners[0];
    for (const Vec2& c : corners) {
        low = {std::min(low.x, c.x), std::min(low.y, c.y)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

}  // namespace

// ---------------------------------------------------------------- frames

void CameraControl::SelectFrame(Button& button) {
    const std::string chosen = button.gameObject().name();
    // The row is recoloured before the frame is looked up, so the tapped button lights up even
    // when its number turns out to have no picture.
    colourFrameButtons(chosen);
    Image* frame = imageOf(framePos.get());
    if (!frame) return;
    std::optional<int> n = decimal(chosen);
    // With 12 frames the names "0" to "11" pass; "12" and "-1" are treated as no frame, which
    // keeps the index below within the vector.
    if (n && (*n < 0 || *n >= static_cast<int>(cameraFrame.size()))) {
        logWarning("CameraControl: there is no frame " + chosen + "; showing none");
        n.reset();
    }
    if (n) {
        frame->color = kWhite;
        frame->sprite = cameraFrame[static_cast<std::size_t>(*n)];
    } else {
        frame->sprite = nullptr;
        // An image without a sprite still fills its rectangle with its colour, as the preview's
        // dark background does, so the colour must be fully transparent or it would cover the
        // preview.
        frame->color = kNoFrameColor;
    }
}

void CameraControl::colourFrameButtons(const std::string& chosen) {
    if (!buttonScrollView) return;
    for (const auto& child : buttonScrollView->children())
        if (Image* image = imageOf(child.get()))
            image->color = child->name() == chosen ? kSelectedColor : kWhite;
}

// ---------------------------------------------------------------- the shutter

void CameraControl::TakePhotoButton() {
    if (cameraLock) return;
    // The lock spans the capture and the whole animation, and resetScene lifts it. Without it a
    // second tap would start another capture while the first still uses tex, the counters and the
    // thumbnail.
    cameraLock = true;
    setShutterLook(1);
    startRoutine(CaptureScreen());
}

void CameraControl::setShutterLook(std::size_t look) {
    Image* image = imageOf(buttonCamera.get());
    // A look without a picture leaves the current one in place.
    if (image && look < buttonSprite.size()) image->sprite = buttonSprite[look];
}

Routine CameraControl::CaptureScreen() {
    // The name is fixed before the wait, so it carries the moment of the tap.
    const std::string fileName =
        photoFileName(engine().clock().localNow(), LanguageService::of(engine()).code());
    if (buttonCamera) buttonCamera->setActive(false);
    if (UIPanel) UIPanel->setActive(false);
    co_await endOfFrame();  // this frame is drawn without the controls

    // Without a picture from a camera the frame holds only the placeholder: the flash plays,
    // but nothing goes into the child's album.
    const bool cameraPicture = streaming_ && shownFrame_ != 0;
    // The region is read while the controls are still hidden; they come back further down, once
    // the pixels are in memory.
    PixelBuffer photo = cameraPicture ? readPhotoRegion() : PixelBuffer{};
    setStatus(std::string("Gallery permission in android : ") + permission::kWriteExternalStorage);
    if (cameraPicture)
        savePhoto(photo, fileName);
    else
        setStatus("Photo not saved: no camera picture");

    // This moves the pixels out of photo, so it has to follow savePhoto, which still needs them.
    // An empty photo leaves tex null and the thumbnail without a picture.
    tex = photo.width > 0 ? Picture::fromPixels("CameraPhoto", std::move(photo)) : nullptr;
    if (Image* shown = thumbnailPhoto()) shown->sprite = tex;

    if (buttonCamera) buttonCamera->setActive(true);
    if (UIPanel) UIPanel->setActive(true);
    if (GameObject* light = flash()) light->setActive(true);
    if (shutterAudioSource) shutterAudioSource->play();
    // Step timing starts afresh after the capture, and the later stages do the same where they
    // hand over.
    pace_.restart();
    SnapPhoto();
}

PixelBuffer CameraControl::readPhotoRegion() {
    FrameReader* reader = engine().frameReader();
    if (!reader || !rectTransformPhoto) {
        logWarning("CameraControl: nothing draws the screen; the photo is empty");
        return {};
    }
    // The region drawn afresh at its designed size (or the camera's, where that is finer),
    // whatever the window's size and whatever scales the region to fit it; what stands over
    // the region is in the photo as it is on screen.
    const Rect region = canvasBounds(*rectTransformPhoto);
    const float designWidth = rectTransformPhoto->rect().width;
    if (region.width <= 0.0f || designWidth <= 0.0f) {
        logWarning("CameraControl: the photo region has no size; the photo is empty");
        return {};
    }
    // Undoes the scaling that fits the region to the window. A region designed 1040 wide but
    // covering 520 canvas units, with a photoScale of 1, is drawn at 1 * 1040 / 520 = 2, which
    // again makes 1040 pixels.
    PixelBuffer photo = reader->renderCanvasRect(region, photoScale() * designWidth / region.width);
    // A photo has no see-through parts.
    for (std::size_t i = 3; i < photo.rgba.size(); i += 4)
        photo.rgba[i] = 255;
    return photo;
}

float CameraControl::photoScale() const {
    const Rect local = rectTransformPhoto ? rectTransformPhoto->rect() : Rect{};
    const Vec2 design{local.width, local.height};
    const float regionWidth = rectTransformPhoto ? canvasBounds(*rectTransformPhoto).width : 0.0f;
    if (design.x <= 0.0f || design.y <= 0.0f || regionWidth <= 0.0f) return 1.0f;
    float scale = 1.0f;
    if (wTexture && deviceCameraPos && wTexture->width() > 0) {
        // How many of the stream's pixels one design unit of the preview shows.
        const auto corners = deviceCameraPos->worldCorners();
        // The edge's length is its width even if the preview is turned. The factor turns canvas
        // units into design units: 520 canvas units in a region 520 wide and designed 1040 wide
        // count as 1040. A stream 1920 wide then gives a scale of about 1.85.
        const float shown = (corners[3] - corners[0]).length() * design.x / regionWidth;
        if (shown > 0.0f) scale = std::max(scale, static_cast<float>(wTexture->width()) / shown);
    }
    const float longest = std::max(design.x, design.y);
    // For a 1040 x 780 design the limit is 2048 / 1040, about 1.97, so a stream asking for 3.69 is
    // held there. The inner max keeps the limit from falling below 1 when the design itself is
    // longer than 2048.
    return std::min(scale, std::max(1.0f, kLongestPhotoSide / longest));
}

void CameraControl::savePhoto(const PixelBuffer& photo, const std::string& fileName) {
    const std::string storage = permission::kWriteExternalStorage;
    // Permission is checked before the photo's size, so when both fail the status names the
    // permission.
    if (!engine().services().permissions->hasPermission(storage)) {
        setStatus("Cannot save photo to android : " + storage);
        return;
    }
    setStatus("Save photo to android : " + storage);
    // Both failures were logged where they happened, once.
    if (photo.width <= 0 || photo.height <= 0) {
        setStatus("Photo not saved: it could not be drawn");
        return;
    }
    // The writer receives its own copy of the pixels, because the caller goes on to move the
    // original into the thumbnail's picture.
    photoWriter_.write(*engine().services().gallery, kAlbum, fileName, photo);
}

// Outside a fixed step nothing is waited for: a photo still being written is passed over and its
// failure is reported by a later call.
void CameraControl::reportUnwrittenPhotos() {
    // With a fixed step a photo is written by the next frame, however fast the machine, so a
    // run repeats exactly (as asset loads do).
    if (engine().clock().fixedStep()) photoWriter_.wait();
    for (const std::string& fileName : photoWriter_.takeFailures())
        setStatus("Photo not saved: " + fileName);
}

void PhotoWriter::write(Gallery& gallery, std::string album, std::string fileName,
                        PixelBuffer photo) {
    // The gallery lives with the engine's services, longer than any screen that writes.
    auto job = [&gallery, album = std::move(album), fileName, photo = std::move(photo)] {
        return gallery.savePng(album, fileName, photo).has_value();
    };
    // The job holds its own copy of fileName, so the original can be moved into the list. The
    // async policy is required: a deferred task would never become ready under wait_for, and
    // takeFailures and pending would count it as unfinished until something waited for it.
    jobs_.push_back({std::move(fileName), std::async(std::launch::async, std::move(job))});
}

std::vector<std::string> PhotoWriter::takeFailures() {
    std::vector<std::string> failed;
    // Finished jobs leave the list whether they succeeded or not. A future's result can be taken
    // once, so the job must be erased in the same pass that calls get.
    std::erase_if(jobs_, [&failed](Job& job) {
        if (job.written.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return false;
        if (!job.written.get()) failed.push_back(job.fileName);
        return true;
    });
    return failed;
}

// Counts the photos still being written; one that is finished but whose result has not been taken
// is not included.
int PhotoWriter::pending() const {
    return static_cast<int>(std::count_if(jobs_.begin(), jobs_.end(), [](const Job& job) {
        return job.written.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    }));
}

void PhotoWriter::wait() {
    for (Job& job : jobs_)
        job.written.wait();
}

void PhotoWriter::finish() {
    wait();
    // Results not yet taken are dropped here, so failures have to be collected before this call to
    // be reported.
    jobs_.clear();
}

// ---------------------------------------------------------------- the photo animation

GameObject* CameraControl::flash() const {
    return cameraAnim ? cameraAnim->child(0) : nullptr;
}

GameObject* CameraControl::thumbnail() const {
    return cameraAnim ? cameraAnim->child(1) : nullptr;
}

Image* CameraControl::thumbnailPhoto() const {
    GameObject* frame = thumbnail();
    return imageOf(frame ? frame->child(0) : nullptr);
}

// One step of the flash, which schedules the next by name: brightness rises to 1, falls back to 0,
// and then the thumbnail stage is scheduled. Each step paints the value the previous one left,
// then advances it.
void CameraControl::SnapPhoto() {
    cancelInvoke("SnapPhoto");
    Image* light = imageOf(flash());
    if (light) light->color = lerp(kClear, kWhite, clamp01(animationCount));
    const float steps = pace_.steps(engine().clock(), kFlashStepSeconds);
    if (animationDirec) {
        // A step on time adds 1/12, so each direction takes about 12 steps of 1/60 second, roughly
        // 0.2 seconds. A step that took twice as long adds 2/12, which keeps the flash's duration
        // the same on a slow machine.
        animationCount += kFlashStep * steps;
        if (animationCount > 1.0f) {
            animationCount = 1.0f;
            animationDirec = false;
        }
        invoke("SnapPhoto", kFlashStepSeconds);
        return;
    }
    animationCount -= kFlashStep * steps;
    if (animationCount >= 0.0f) {
        invoke("SnapPhoto", kFlashStepSeconds);
        return;
    }
    animationDirec = true;
    animationCount = 0.0f;
    // The flash stays on at half strength behind the thumbnail until resetScene clears it.
    if (light) light->color = kFlashRestColor;
    pace_.restart();
    invoke("scaleUpAnimation", kGrowPause);
}

void CameraControl::scaleUpAnimation() {
    cancelInvoke("scaleUpAnimation");
    GameObject* frame = thumbnail();
    if (frame) frame->setLocalScale(lerp(kNoScale, kThumbnailScale, clamp01(animationCoun)));
    const float dt = engine().clock().deltaTime();
    animationCoun += speed * pace_.step(engine().clock(), dt);
    if (animationCoun > 1.0f) {
        // The counter is shared with moveRightDownAnim, which expects to start from 0.
        animationCoun = 0.0f;
        if (frame) frame->setLocalScale(kThumbnailScale);
        pace_.restart();
        invoke("moveRightDownAnim", kFlyPause);
        return;
    }
    // Switched on only after its scale was set above, so the thumbnail first appears at zero size
    // instead of flashing up at an old one.
    if (frame) frame->setActive(true);
    invoke("scaleUpAnimation", dt);
}

void CameraControl::moveRightDownAnim() {
    cancelInvoke("moveRightDownAnim");
    GameObject* frame = thumbnail();
    GameObject* area = cameraAnim ? cameraAnim->parent() : nullptr;
    // The bottom-right corner of the animation's area, as its offsets tell it.
    const Vec3 corner =
        area ? Vec3{area->offsetMax().x, area->offsetMin().y, 1.0f} : Vec3{0.0f, 0.0f, 1.0f};
    const GameObject* light = flash();
    // The flash does not move, so its position is a steady starting point; the thumbnail's own
    // position changes with each step and would bend the path.
    const Vec3 from = light ? light->localPosition() : Vec3{};
    const float t = clamp01(animationCoun);
    if (frame) {
        frame->setLocalPosition(lerp(from, corner, t));
        frame->setLocalScale(lerp(kThumbnailScale, kNoScale, t));
    }
    const float dt = engine().clock().deltaTime();
    animationCoun += speed * pace_.step(engine().clock(), dt);
    if (animationCoun > 1.0f) {
        animationCoun = 0.0f;
        pace_.restart();
        if (frame) {
            // The last step painted stops short of the end, so the final values are set outright.
            frame->setLocalScale(kNoScale);
            frame->setLocalPosition(corner);
        }
        invoke("resetScene", kResetPause);
        return;
    }
    invoke("moveRightDownAnim", dt);
}

void CameraControl::resetScene() {
    if (GameObject* frame = thumbnail()) {
        frame->setActive(false);
        // Back to the middle, where the next photo's thumbnail grows.
        frame->setLocalPosition({0.0f, 0.0f, 0.0f});
    }
    if (GameObject* light = flash()) {
        light->setActive(false);
        if (Image* image = imageOf(light)) image->color = kClear;
    }
    setShutterLook(0);
    if (tex) {
        // The image and tex both refer to the photo, so both let go of it.
        if (Image* shown = thumbnailPhoto()) shown->sprite = nullptr;
        tex.reset();
    }
    // Released last, once the shutter, flash and thumbnail are ready for another photo.
    cameraLock = false;
}

}  // namespace bw
