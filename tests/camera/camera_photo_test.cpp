#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "camera/camera_control.h"
#include "camera/photo_name.h"
#include "camera_fixture.h"
#include "engine/sdl/sdl_picture_decoder.h"
#include "engine/sdl/sdl_window.h"
#include "engine/ui/button.h"
#include "shell/ui_builders.h"
#include "support/held_gallery.h"

namespace bw {
namespace {

using testing::HeldGallery;

// Channels from 0 to 255; alpha is left out, as the comparisons here do not look at it.
struct Rgb {
    int r, g, b;
};

Rgb pixel(const PixelBuffer& px, int x, int y) {
    const std::uint8_t* p = px.at(x, y);
    return {p[0], p[1], p[2]};
}

// Each channel is compared on its own and the limit counts as near: 120 with tolerance 2 accepts
// 118 to 122.
bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Used both ways: a high count shows that a colour is on the screen, and 0 that it is absent from
// the photo.
int countNear(const PixelBuffer& px, Rgb colour, int tolerance) {
    int n = 0;
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x)
            if (near(pixel(px, x, y), colour, tolerance)) ++n;
    return n;
}

class CameraPhotoTest : public testing::CameraTest {
  protected:
    // The screen open with its stream running and both permissions given.
    CameraControl& openReady() {
        // Has to come before open(), so that the screen finds a camera and both permissions when
        // it starts.
        readyCamera();
        CameraControl& camera = open();
        stepSeconds(2.1);
        // Not an ASSERT, which cannot be used in a function that returns a value; a failed start
        // still shows up in the test's result.
        EXPECT_EQ(status(), "Got both permission from android gallery");
        return camera;
    }
    // Children of cameraAnim go by position: 0 is the flash, 1 the thumbnail. The photo itself is
    // on the thumbnail's own child 0.
    GameObject& thumbnail() { return *control().cameraAnim->child(1); }
    Image& flash() { return *control().cameraAnim->child(0)->getComponent<Image>(); }
    // Steps until the shutter is free again; false when it stays locked.
    bool waitForReset(double seconds = 6.0) {
        // The limit is turned into a number of fixed steps. A reset comes about 4.2 s after the
        // press, so the default 6 s leave some room.
        return stepUntil([&] { return !control().cameraLock; },
                         static_cast<int>(seconds / Clock::kFixedStep));
    }
};

TEST_F(CameraPhotoTest, TheChosenFrameButtonIsYellowAndItsFrameShows) {
    // No camera is plugged in: choosing a frame must work without one.
    grant(true, true);
    CameraControl& camera = open();
    // The screen opens on frame 0.
    EXPECT_EQ(imageOf("PhotoFrame").sprite, camera.cameraFrame[0]);
    // A button's object name is the index of its frame: "0" stands for cameraFrame[0].
    EXPECT_EQ(imageOf("0").color, CameraControl::kSelectedColor);

    // A row that also holds buttons the frame list does not know.
    GameObject& row = *camera.buttonScrollView;
    // Both names read as numbers, one past the end of the frame list and one below its start, so
    // the index has to be checked at both ends.
    for (const char* stray : {"9", "-1"})
        ui::makeImageButton(row, stray, "pictures/camera/frame_button.svg", nullptr);
    struct Case {
        const char* button;
        int frame;  // -1: no frame
        int warnings;
    };
    for (const Case& c : {Case{"2", 2, 0}, Case{"NoFrame", -1, 0}, Case{"5", 5, 0},
                          Case{"9", -1, 1}, Case{"-1", -1, 1}}) {
        // Cleared for each case, so that the count at the end covers this choice alone.
        logs().clear();
        camera.SelectFrame(*object(c.button).getComponent<Button>());
        // The whole row is checked, not just the chosen button: the one chosen before must be
        // white again. A stray button turns yellow too, although it has no frame.
        for (const auto& child : row.children()) {
            const Color want = child->name() == c.button ? CameraControl::kSelectedColor : kWhite;
            EXPECT_EQ(child->getComponent<Image>()->color, want)
                << c.button << " " << child->name();
        }
        const Image& frame = imageOf("PhotoFrame");
        if (c.frame >= 0) {
            EXPECT_EQ(frame.sprite, camera.cameraFrame[static_cast<std::size_t>(c.frame)]);
            EXPECT_EQ(frame.color, kWhite);
        } else {
            // An Image without a sprite would be drawn as a plain rectangle over the preview, so
            // its colour must be fully transparent as well.
            EXPECT_EQ(frame.sprite, nullptr) << c.button;
            EXPECT_EQ(frame.color, (Color{1.0f, 1.0f, 1.0f, 0.0f})) << c.button;
        }
        // "NoFrame" is a proper choice and logs nothing; a stray index logs one warning.
        EXPECT_EQ(logs().count("there is no frame"), c.warnings) << c.button;
    }
    // A real tap does the same.
    tapObject("3");
    EXPECT_EQ(imageOf("PhotoFrame").sprite, camera.cameraFrame[3]);
    EXPECT_EQ(imageOf("3").color, CameraControl::kSelectedColor);
    EXPECT_EQ(imageOf("2").color, kWhite);
}

TEST_F(CameraPhotoTest, QuickPressesTakeOnePhotoAndTheShutterWaitsForTheReset) {
    paintedScreen();
    CameraControl& camera = openReady();
    tapObject("TakePhotoButton");
    const double pressed = engine().clock().time();
    EXPECT_TRUE(camera.cameraLock);
    // The shutter has two looks: [1] while it is locked, [0] when it is free.
    EXPECT_EQ(imageOf("TakePhotoButton").sprite, camera.buttonSprite[1]);
    // Called directly as well as tapped: the call goes past the button, so the method itself must
    // refuse while the lock is on. A later tap, one second into the animation, must not count
    // either.
    camera.TakePhotoButton();
    tapObject("TakePhotoButton");
    stepSeconds(1.0);
    tapObject("TakePhotoButton");
    waitForPhotos();
    ASSERT_EQ(gallery().saves().size(), 1u);
    EXPECT_TRUE(camera.cameraLock);

    ASSERT_TRUE(waitForReset());
    // Flash, pause, growth, pause, flight, pause: about four seconds from the press.
    EXPECT_NEAR(engine().clock().time() - pressed, 4.2, 0.2);
    EXPECT_EQ(imageOf("TakePhotoButton").sprite, camera.buttonSprite[0]);
    // The reset also lets go of the picture the thumbnail showed.
    EXPECT_EQ(camera.tex, nullptr);
    EXPECT_FALSE(thumbnail().activeSelf());
    EXPECT_FALSE(flash().gameObject().activeSelf());

    // The lock is lifted for good: the next press takes a second photo.
    tapObject("TakePhotoButton");
    waitForPhotos();
    EXPECT_EQ(gallery().saves().size(), 2u);
}

// In a window frames come early and late: the flash, growth and flight still take their time,
// so the shutter is ready again when it is on the fixed step, not seconds later.
TEST_F(CameraPhotoTest, OnIrregularFramesTheShutterIsReadyAgainOnTime) {
    paintedScreen();
    openReady();
    useIrregularFrames();
    tapObject("TakePhotoButton");
    const double pressed = engine().clock().time();
    ASSERT_TRUE(waitForReset());
    // A frame, 0.42 s of flash, 0.2 s, 1 s of growth, 1 s, 1 s of flight, 0.5 s.
    EXPECT_NEAR(engine().clock().time() - pressed, 4.13, 0.05);
}

// Writing a photo takes longer than a frame: the screen goes on meanwhile.
TEST_F(CameraPhotoTest, ThePhotoIsWrittenBesideTheFrames) {
    paintedScreen();
    CameraControl& camera = openReady();
    auto held = std::make_unique<HeldGallery>(dataDir() / "Held");
    HeldGallery& gallery = *held;
    services().gallery = std::move(held);
    tapObject("TakePhotoButton");
    engine().clock().setFixedStep(std::nullopt);  // as on the desktop
    const double start = engine().clock().time();
    for (int i = 0; i < 30; ++i)
        engine().step(static_cast<double>(i) / 60.0);
    EXPECT_GT(engine().clock().time() - start, 0.4);
    // The writer's thread may not have been scheduled yet on a busy machine.
    for (int wait = 0; wait < 2000 && !gallery.entered; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(gallery.entered);
    EXPECT_EQ(camera.photosBeingWritten(), 1);
    EXPECT_FLOAT_EQ(flash().color.a, 0.5f);  // the flash ran its course meanwhile
    gallery.release();
    for (int i = 30; i < 600 && camera.photosBeingWritten() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        engine().step(static_cast<double>(i) / 60.0);
    }
    EXPECT_EQ(camera.photosBeingWritten(), 0);
    ASSERT_EQ(gallery.inner.saves().size(), 1u);
    EXPECT_TRUE(gallery.inner.saves()[0].path);
    EXPECT_EQ(status(), "Save photo to android : android.permission.WRITE_EXTERNAL_STORAGE");
}

TEST_F(CameraPhotoTest, APhotoTakenOnTheWayHomeIsStillWritten) {
    paintedScreen();
    openReady();
    tapObject("TakePhotoButton");
    tapObject("backMain");
    // waitForPhotos would not do here: it asks the camera screen, which the main scene has
    // replaced by now.
    stepSeconds(0.6);
    ASSERT_EQ(engine().activeSceneName(), scenes::kMain);
    ASSERT_EQ(gallery().saves().size(), 1u);
    ASSERT_TRUE(gallery().saves()[0].path);
    // The gallery's record alone would not prove it, so the file on disk is checked too.
    EXPECT_TRUE(std::filesystem::exists(*gallery().saves()[0].path));
}

// What the animation draws frame by frame, read after every frame's updates.
class AnimationProbe : public ComponentOf<AnimationProbe> {
  public:
    // One frame of the animation: the flash's opacity, the thumbnail's size and place, and whether
    // each is switched on.
    struct Sample {
        float flashAlpha;
        bool flashShown;
        float thumbScale;
        bool thumbShown;
        Vec3 thumbAt;
    };
    Ref<CameraControl> camera;
    // Owned by the test, which must keep it alive for as long as it steps frames.
    std::vector<Sample>* samples = nullptr;
    void lateUpdate() override {
        // Records only while the shutter is locked. So sample 0 belongs to the press, an index
        // counts frames from there, and the last sample is the last frame before the reset.
        if (!camera || !samples || !camera->cameraLock) return;
        GameObject& flash = *camera->cameraAnim->child(0);
        GameObject& thumb = *camera->cameraAnim->child(1);
        samples->push_back({flash.getComponent<Image>()->color.a, flash.activeSelf(),
                            thumb.localScale().x, thumb.activeSelf(), thumb.localPosition()});
    }
};

TEST_F(CameraPhotoTest, ThePhotoFlashesGrowsInTheMiddleThenFliesToTheCorner) {
    paintedScreen();
    CameraControl& camera = openReady();
    std::vector<AnimationProbe::Sample> samples;
    auto& probe = camera.gameObject().addComponent<AnimationProbe>();
    probe.camera = &camera;
    probe.samples = &samples;
    tapObject("TakePhotoButton");
    ASSERT_TRUE(waitForReset());
    ASSERT_GT(samples.size(), 200u);

    // The flash brightens to white in 13 steps, dims again, then rests half-transparent.
    std::size_t peak = 0;
    // The strict comparison keeps the first of equally bright frames. With 13 steps counted from 0
    // the peak is at index 12.
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (samples[i].flashAlpha > samples[peak].flashAlpha) peak = i;
    EXPECT_FLOAT_EQ(samples[peak].flashAlpha, 1.0f);
    EXPECT_NEAR(static_cast<double>(peak), 12.0, 1.0);
    for (std::size_t i = 1; i <= peak; ++i)
        EXPECT_GE(samples[i].flashAlpha, samples[i - 1].flashAlpha);
    std::size_t dark = peak;
    // Stops after 14 frames at the latest, so a flash that never dims ends the loop and fails the
    // count below.
    while (dark < peak + 14 && samples[dark].flashAlpha > 0.1f) {
        EXPECT_LE(samples[dark + 1].flashAlpha, samples[dark].flashAlpha);
        ++dark;
    }
    EXPECT_NEAR(static_cast<double>(dark - peak), 12.0, 1.0);
    // Twenty frames after the peak the dimming, about 12 frames long, is over, and the thumbnail
    // has not appeared yet.
    EXPECT_FLOAT_EQ(samples[peak + 20].flashAlpha, 0.5f);
    EXPECT_FALSE(samples[peak + 20].thumbShown);

    // The thumbnail grows to 0.7 in about a second and stays a second in the middle.
    std::size_t full = 0;
    while (full < samples.size() && samples[full].thumbScale < 0.7f)
        ++full;
    // Without this, a thumbnail that never reached 0.7 would have the lines below read past the
    // last sample.
    ASSERT_LT(full, samples.size());
    std::size_t grownFrom = 0;
    while (!samples[grownFrom].thumbShown)
        ++grownFrom;
    // Frames between the first sight of the thumbnail and its full size, times the length of a
    // step, give seconds.
    EXPECT_NEAR((full - grownFrom) * Clock::kFixedStep, 1.0, 0.05);
    // Fifty frames on it is still within its rest of about 60 frames, so neither place nor size
    // may have changed.
    EXPECT_EQ(samples[full + 50].thumbAt, (Vec3{0.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(samples[full + 50].thumbScale, 0.7f);

    // Then it flies to the bottom-right corner of the design while it shrinks away.
    const GameObject& area = *camera.cameraAnim->parent();
    // Taken from the parent's right and bottom edges; with the origin in the middle of a 1920 x
    // 1080 design that is (960, -540).
    const Vec3 corner{area.offsetMax().x, area.offsetMin().y, 1.0f};
    EXPECT_EQ(corner, (Vec3{960.0f, -540.0f, 1.0f}));
    // Read from the samples, because the reset has already put the thumbnail itself back in the
    // middle.
    const auto& last = samples.back();
    EXPECT_EQ(last.thumbAt, corner);
    EXPECT_FLOAT_EQ(last.thumbScale, 0.0f);
    // About 60 frames of rest and 30 of flight after full size: clearly away from the middle and
    // already smaller.
    const auto& midway = samples[full + 60 + 30];
    EXPECT_GT(midway.thumbAt.x, 100.0f);
    EXPECT_LT(midway.thumbAt.y, -50.0f);
    EXPECT_LT(midway.thumbScale, 0.7f);

    // After the reset the thumbnail is back in the middle, hidden, the flash clear.
    EXPECT_EQ(thumbnail().localPosition(), (Vec3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(flash().color, kClear);
}

// The same photo whatever the window: the region's 1040 x 780 design units drawn at full scale.
class CameraPhotoSizeTest : public CameraPhotoTest,
                            public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(CameraPhotoSizeTest, ThePhotoIsTheFramedRegionAtItsDesignedSizeWithoutTheControls) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SdlVideo::Options options;
    options.width = GetParam().first;
    options.height = GetParam().second;
    options.headless = true;
    options.maxFps = 0;
    auto& video = engine().addSubsystem(std::make_unique<SdlVideo>(engine(), options));
    ASSERT_TRUE(video.isOpen());
    CameraControl& camera = openReady();
    tapObject("2");

    // Two colours no frame and no test picture has: a control over the photo region, and the
    // shutter moved over it as a plain square.
    const Rgb panelColour{120, 60, 20};
    const Rgb shutterColour{20, 90, 160};
    GameObject& stray = ui::makePanel(*camera.UIPanel, "StrayControl", {200.0f, 200.0f});
    stray.setAnchoredPosition({-250.0f, 70.0f});
    stray.addComponent<Image>().color = {120 / 255.0f, 60 / 255.0f, 20 / 255.0f, 1.0f};
    GameObject& shutter = object("TakePhotoButton");
    shutter.setAnchoredPosition({250.0f, 70.0f});
    shutter.getComponent<Image>()->sprite = nullptr;
    shutter.getComponent<Image>()->color = {20 / 255.0f, 90 / 255.0f, 160 / 255.0f, 1.0f};
    camera.buttonSprite.clear();
    stepFrames(2);
    const PixelBuffer before = video.readScreen();
    ASSERT_GT(countNear(before, panelColour, 2), 1000);
    ASSERT_GT(countNear(before, shutterColour, 2), 1000);
    const long framesBefore = video.framesDrawn();

    tapObject("TakePhotoButton");
    waitForPhotos();
    ASSERT_EQ(gallery().saves().size(), 1u);
    ASSERT_TRUE(gallery().saves()[0].path);
    std::string error;
    auto photo = SdlPictureDecoder().decode(*gallery().saves()[0].path, 0, 0, error);
    ASSERT_TRUE(photo) << error;
    EXPECT_EQ(photo->width, 1040);
    EXPECT_EQ(photo->height, 780);
    // The wide screen's backdrop is drawn into the photo at its size, not cut down to the photo's.
    EXPECT_EQ(logs().count("rasterised at"), 0);
    EXPECT_EQ(countNear(*photo, panelColour, 12), 0);
    EXPECT_EQ(countNear(*photo, shutterColour, 12), 0);
    // The rainbow frame's outer band at the edge, the test bars inside, the test card's fixed
    // strip under them: white in its second quarter, purple in its third.
    EXPECT_TRUE(near(pixel(*photo, 6, 390), {0x9B, 0x5D, 0xE5}, 30));
    const std::vector<Rgb> bars = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                                   {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
    int onBars = 0;
    for (int x = 200; x < 840; ++x)
        for (const Rgb& bar : bars)
            if (near(pixel(*photo, x, 390), bar, 12)) {
                ++onBars;
                break;
            }
    EXPECT_GT(onBars, 600);
    EXPECT_TRUE(near(pixel(*photo, 390, 640), {255, 255, 255}, 12));
    EXPECT_TRUE(near(pixel(*photo, 650, 640), {50, 0, 106}, 12));
    // The thumbnail shows the same picture; the controls are back.
    ASSERT_NE(camera.tex, nullptr);
    EXPECT_EQ(camera.tex->pixels().rgba, photo->rgba);
    EXPECT_EQ(thumbnail().child(0)->getComponent<Image>()->sprite, camera.tex);
    EXPECT_TRUE(camera.UIPanel->activeSelf());
    EXPECT_TRUE(shutter.activeSelf());
    EXPECT_TRUE(object("ShutterAudio").getComponent<AudioSource>()->isPlaying());
    // The screen goes on drawing its own frames; once the photo has flown it is as before.
    ASSERT_TRUE(waitForReset());
    EXPECT_GT(video.framesDrawn(), framesBefore);
    EXPECT_EQ(countNear(video.readScreen(), panelColour, 2), countNear(before, panelColour, 2));
}

INSTANTIATE_TEST_SUITE_P(Windows, CameraPhotoSizeTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{800, 480},
                                           std::pair{2520, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

TEST_F(CameraPhotoTest, ThePhotoIsNamedAfterTheMomentItWasTaken) {
    using Moment = LocalDateTime;
    struct Case {
        Moment moment;
        const char* language;
        const char* name;
    };
    // The cases cover the turns of the 12-hour clock: 0:04 becomes 12-04 AM, 12:30 stays 12-30 PM
    // and 23:59 becomes 11-59 PM. An empty language gives a 24-hour form with two digits
    // throughout, so 8:57 is 08-57.
    for (const Case& c : {
             Case{{2025, 12, 18, 8, 57, 3}, "", "Photo12-18-2025 08-57-03.png"},
             Case{{2025, 12, 18, 8, 57, 3}, "en", "Photo12-18-2025 8-57-03 AM.png"},
             Case{{2025, 1, 5, 0, 4, 9}, "en", "Photo1-5-2025 12-04-09 AM.png"},
             Case{{2025, 1, 5, 12, 30, 0}, "en", "Photo1-5-2025 12-30-00 PM.png"},
             Case{{2025, 1, 5, 23, 59, 59}, "en", "Photo1-5-2025 11-59-59 PM.png"},
             Case{{2025, 1, 5, 14, 7, 9}, "fr", "Photo05-01-2025 14-07-09.png"},
             Case{{2025, 1, 5, 14, 7, 9}, "de", "Photo05.01.2025 14-07-09.png"},
             Case{{2025, 1, 5, 8, 7, 9}, "es", "Photo5-1-2025 8-07-09.png"},
         }) {
        const std::string name = photoFileName(c.moment, c.language);
        EXPECT_EQ(name, c.name) << c.language;
        // A slash would split the name into folders, and some file systems refuse a colon.
        EXPECT_EQ(name.find_first_of("/:"), std::string::npos);
    }

    // The saved photo takes the name of the moment of the press, in the app's language.
    paintedScreen();
    openReady();
    // Forty days ahead, so that a name made from the system's own time could not match by chance.
    const auto moment = std::chrono::system_clock::now() + std::chrono::hours(24 * 40);
    // Set 0.3 s into a whole second: the frames between computing the expected name and the
    // capture have 0.7 s before the seconds in the name would change.
    engine().clock().setWallClock(std::chrono::floor<std::chrono::seconds>(moment) +
                                  std::chrono::milliseconds(300));
    const std::string expected = photoFileName(engine().clock().localNow(), "en");
    tapObject("TakePhotoButton");
    waitForPhotos();
    ASSERT_EQ(gallery().saves().size(), 1u);
    EXPECT_EQ(gallery().saves()[0].album, "Bindlewick");
    EXPECT_EQ(gallery().saves()[0].fileName, expected);
    EXPECT_EQ(gallery().saves()[0].path, gallery().picturesFolder() / "Bindlewick" / expected);
}

TEST_F(CameraPhotoTest, WithoutStorageNothingIsSavedAndTheAnimationRunsAllTheSame) {
    paintedScreen();
    plugCamera();
    grant(true, false);
    // The answer the fake gives when the screen asks for storage.
    permissions().setAnswer(kStorage, FakePermissions::Answer::Deny);
    open();
    tapObject("HandleCameraYesButton");
    stepSeconds(2.2);
    tapObject("HandleSettingNoButton");
    tapObject("TakePhotoButton");
    EXPECT_EQ(status(), "Cannot save photo to android : android.permission.WRITE_EXTERNAL_STORAGE");
    EXPECT_TRUE(gallery().saves().empty());
    // Not even the folder may be made when saving is not allowed.
    EXPECT_FALSE(std::filesystem::exists(gallery().picturesFolder()));
    EXPECT_TRUE(flash().gameObject().activeSelf());
    ASSERT_NE(control().tex, nullptr);  // the thumbnail still shows the photo
    ASSERT_TRUE(waitForReset());
    EXPECT_FALSE(shown("AskPermissionPanel2"));  // not offered again
}

TEST_F(CameraPhotoTest, WithNoCameraTheShutterFlashesButFilesNoPhoto) {
    paintedScreen();
    grant(true, true);  // no camera plugged in
    open();
    stepSeconds(2.1);
    ASSERT_TRUE(placeholderShown());
    for (int press = 0; press < 2; ++press) {
        tapObject("TakePhotoButton");
        EXPECT_TRUE(flash().gameObject().activeSelf()) << "the shutter still answers";
        EXPECT_EQ(status(), "Photo not saved: no camera picture");
        ASSERT_TRUE(waitForReset());
    }
    waitForPhotos();
    EXPECT_TRUE(gallery().saves().empty()) << "no placeholder pictures in the album";
}

// The region is drawn whole wherever it stands, even off the screen, at 1 pixel a unit or the
// camera's own resolution where that is finer (up to 2048 pixels a side); a photo that cannot be
// drawn or written costs one log line and the status, and the screen goes on.
TEST_F(CameraPhotoTest, APhotoTakesTheRegionAtItsSizeAndAFailureIsReportedOnce) {
    enum class Trouble { None, NothingToDraw, DiskFull };
    struct Case {
        const char* what;
        float regionX;  // the region's offset from the middle of the design
        Vec2 camera;    // the stream's size
        Trouble trouble;
        Vec2 saved;  // 0 x 0: nothing written
        const char* status;
        const char* logLine;
    };
    constexpr const char* kSaved = "Save photo to android : ";
    constexpr const char* kNotDrawn = "Photo not saved: it could not be drawn";
    constexpr const char* kUnwritten = "Photo not saved: Photo";  // and its name
    using enum Trouble;
    const Case cases[] = {
        {"on screen", 0.0f, {640, 480}, None, {1040, 780}, kSaved, nullptr},
        {"half off screen", 1000.0f, {640, 480}, None, {1040, 780}, kSaved, nullptr},
        {"off screen", 2000.0f, {640, 480}, None, {1040, 780}, kSaved, nullptr},
        {"a 720p camera", 0.0f, {1280, 720}, None, {1280, 960}, kSaved, nullptr},
        {"a 12 megapixel camera", 0.0f, {4000, 3000}, None, {2048, 1536}, kSaved, nullptr},
        {"nothing to draw", 0.0f, {640, 480}, NothingToDraw, {}, kNotDrawn, "nothing to draw"},
        {"disk full", 0.0f, {640, 480}, DiskFull, {}, kUnwritten, "Gallery: cannot save"},
    };
    FakeFrameReader& screen = paintedScreen();
    const PixelBuffer painted = screen.readScreen();
    for (const Case& c : cases) {
        screen.setScreen(c.trouble == NothingToDraw ? PixelBuffer{} : painted);
        gallery().setFailSaves(c.trouble == DiskFull);
        const std::size_t savesBefore = gallery().saves().size();
        readyCamera();
        plugCamera(static_cast<int>(c.camera.x), static_cast<int>(c.camera.y));
        open();
        stepSeconds(2.1);
        object("PhotoRegion").setAnchoredPosition({c.regionX, 70.0f});
        logs().clear();
        tapObject("TakePhotoButton");
        waitForPhotos();
        EXPECT_EQ(status().rfind(c.status, 0), 0u) << c.what << ": " << status();
        const Rect asked = screen.requests().back();
        const auto corners = object("PhotoRegion").worldCorners();
        EXPECT_FLOAT_EQ(asked.x, corners[0].x) << c.what;
        EXPECT_FLOAT_EQ(asked.y, corners[0].y) << c.what;
        EXPECT_FLOAT_EQ(asked.width, 1040.0f) << c.what;
        EXPECT_FLOAT_EQ(asked.height, 780.0f) << c.what;
        const bool attempted = c.saved.x > 0 || c.trouble == DiskFull;
        ASSERT_EQ(gallery().saves().size(), savesBefore + (attempted ? 1u : 0u)) << c.what;
        if (c.saved.x > 0) {
            const auto& save = gallery().saves().back();
            EXPECT_TRUE(save.path) << c.what;
            EXPECT_EQ(save.width, static_cast<int>(c.saved.x)) << c.what;
            EXPECT_EQ(save.height, static_cast<int>(c.saved.y)) << c.what;
        }
        if (c.logLine) {
            EXPECT_EQ(logs().count(c.logLine), 1) << c.what;
            int problems = 0;
            for (const auto& line : logs().lines())
                if (line.rfind("[warning]", 0) == 0 || line.rfind("[error]", 0) == 0) ++problems;
            EXPECT_EQ(problems, 1) << c.what;
        }
        EXPECT_TRUE(waitForReset()) << c.what;
    }
}

}  // namespace
}  // namespace bw
