#include "camera/camera_scene.h"

#include <functional>
#include <string>
#include <vector>

#include "camera/camera_control.h"
#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ratio_fitter.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "phone_chrome/button_utils.h"
#include "phone_chrome/top_panel_control.h"
#include "shell/activity_control.h"
#include "shell/common_used.h"
#include "shell/sound_levels.h"
#include "shell/ui_builders.h"

namespace bw {

namespace {

// Everything this scene loads, relative to the assets folder (labels are catalogue labels).
constexpr const char* kBackground = "pictures/camera/camera_background.svg";
constexpr const char* kNoCamera = "pictures/camera/no_camera.svg";
constexpr const char* kFrameButton = "pictures/camera/frame_button.svg";
constexpr const char* kNoFrameButton = "pictures/camera/frame_button_none.svg";
constexpr const char* kShutterReady = "pictures/camera/shutter_ready.svg";
constexpr const char* kFlash = "pictures/camera/flash.svg";
constexpr const char* kDialoguePanel = "pictures/camera/permission_panel.svg";
constexpr const char* kCameraPicture = "pictures/camera/permission_camera.svg";
constexpr const char* kSettingsPicture = "pictures/camera/permission_settings.svg";
constexpr const char* kDim = "pictures/common/dim_overlay.svg";
constexpr const char* kYesButton = "pictures/grownup/button_yes.svg";
constexpr const char* kNoButton = "pictures/grownup/button_no.svg";
constexpr const char* kFramesLabel = "PhotoFrames";
constexpr const char* kShutterLabel = "ShutterLooks";
constexpr const char* kMusic = "music/camera.ogg";
constexpr const char* kShutterSound = "sounds/camera/shutter.ogg";
constexpr const char* kNoFrameName = "NoFrame";

// Layout on the 1920 x 1080 design, centre origin unless pinned.
constexpr Vec2 kDesign{1920.0f, 1080.0f};
constexpr Vec2 kHomeButtonAt{36.0f, -88.0f};  // below the status bar
constexpr Vec2 kPhotoSize{1040.0f, 780.0f};   // the frames' 4:3
constexpr Vec2 kPhotoAt{0.0f, 70.0f};
constexpr Color kPreviewBackground{0.176f, 0.188f, 0.278f, 1.0f};
constexpr Vec2 kNoCameraTextSize{900.0f, 80.0f};
constexpr float kNoCameraTextY = -230.0f;  // inside even the rainbow frame's thick rim
// Frames' outer corners are rounded by up to 70 of their 1200 units (61 drawn) over a rim of
// at least 60: a square cut this far in hides under the rim.
constexpr float kUnderFrameRim = 28.0f;
constexpr int kNoCameraFontSize = 48;
constexpr Vec2 kShutterAt{745.0f, 70.0f};
constexpr float kRowBottom = 34.0f;
constexpr float kRowSpacing = 20.0f;
constexpr float kRowPadding = 20.0f;
constexpr Vec2 kFrameButtonSize{180.0f, 150.0f};
constexpr Vec2 kFrameThumbSize{136.0f, 102.0f};
constexpr float kFrameThumbLift = 5.0f;  // the face sits above the button's shadow
constexpr float kThumbnailBorder = 28.0f;
constexpr Color kThumbnailBorderColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kFlashOverhang = 600.0f;  // beyond the design, for wider or taller screens
constexpr Vec2 kStatusSize{1400.0f, 40.0f};

// Dialogue cards (1000 x 700), centre origin: the picture left, the words right, the two
// buttons at the bottom.
constexpr Color kDimColor{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Vec2 kCardPictureAt{-290.0f, 80.0f};
constexpr Vec2 kCardTitleAt{170.0f, 215.0f};
constexpr Vec2 kCardTitleSize{580.0f, 100.0f};
constexpr int kCardTitleFontSize = 50;
constexpr Vec2 kCardTextAt{170.0f, 30.0f};
constexpr Vec2 kCardTextSize{580.0f, 260.0f};
constexpr int kCardTextFontSize = 34;
// A note without a picture: the words take the card's width.
constexpr Vec2 kNoteTitleAt{0.0f, 255.0f};
constexpr Vec2 kNoteTitleSize{900.0f, 90.0f};
constexpr Vec2 kNoteTextAt{0.0f, 40.0f};
constexpr Vec2 kNoteTextSize{880.0f, 320.0f};
constexpr int kNoteTextFontSize = 30;
constexpr float kCardButtonsY = -235.0f;
constexpr float kCardButtonsApart = 200.0f;
// On a yes or no face (320 x 130) the tick or cross takes the left; the word sits right of it.
constexpr Vec2 kButtonLabelAt{42.0f, 4.0f};
constexpr Vec2 kButtonLabelSize{214.0f, 104.0f};
constexpr int kButtonLabelFontSize = kCardTextFontSize;  // never smaller than the words above

std::vector<Sprite> labelPictures(Engine& engine, const char* label) {
    std::vector<Sprite> pictures;
    auto catalogue = engine.assets().catalogue();
    auto keys = catalogue ? catalogue->label(label) : std::nullopt;
    if (!keys) {
        logWarning(std::string("CameraScene: the catalogue has no label ") + label);
        return pictures;
    }
    for (const auto& key : *keys)
        if (auto picture = engine.assets().picture(key)) pictures.push_back(std::move(picture));
    return pictures;
}

// A call of one of the controller's operations, for a button; nothing once it is gone.
std::function<void()> bind(CameraControl& control, void (CameraControl::*op)()) {
    return [owner = Ref<CameraControl>(&control), op] {
        if (owner) (owner.get()->*op)();
    };
}

Image& plainImage(GameObject& object, Sprite sprite, Color color = kWhite) {
    auto& image = object.addComponent<Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    image.raycastTarget = false;
    return image;
}

// The framed region that becomes the photo: a dark area that clips the preview, with the
// placeholder (child 0) and the preview (child 1), and the frame image on top.
GameObject& buildPhotoRegion(GameObject& screen, Engine& engine, CameraControl& control) {
    GameObject& region = ui::makePanel(screen, "PhotoRegion", kPhotoSize);
    region.setAnchoredPosition(kPhotoAt);
    control.rectTransformPhoto = &region;

    // Cut in from the region's corners, so that they stay under every frame's rounded rim.
    GameObject& area = region.addChild("PreviewArea");
    ui::fillParent(area);
    area.setOffsetMin({kUnderFrameRim, kUnderFrameRim});
    area.setOffsetMax({-kUnderFrameRim, -kUnderFrameRim});
    plainImage(area, nullptr, kPreviewBackground);
    area.addComponent<RectMask>();

    GameObject& placeholder = area.addChild("NoCamera");
    ui::fillParent(placeholder);
    plainImage(placeholder, engine.assets().picture(kNoCamera));
    GameObject& words =
        ui::makeLabel(placeholder, "NoCameraText", kNoCameraTextSize, kNoCameraFontSize, ui::kInk);
    words.setAnchoredPosition({0.0f, kNoCameraTextY});
    placeholder.setActive(false);

    GameObject& preview = ui::makePanel(area, "DeviceCamera", kPhotoSize);
    plainImage(preview, nullptr);
    auto& fitter = preview.addComponent<AspectRatioFitter>();
    fitter.mode = AspectRatioFitter::Mode::WidthControlsHeight;
    fitter.aspectRatio = kPhotoSize.x / kPhotoSize.y;  // until the stream tells its own
    preview.setActive(false);
    control.deviceCameraPos = &preview;

    GameObject& frame = region.addChild("PhotoFrame");
    ui::fillParent(frame);
    plainImage(frame, nullptr);
    control.framePos = &frame;
    return region;
}

GameObject& buildShutter(GameObject& screen, Engine& engine, CameraControl& control) {
    // No click of its own: the shutter sound plays when the photo is taken.
    GameObject& shutter = ui::makeImage(screen, "TakePhotoButton", kShutterReady);
    shutter.setAnchoredPosition(kShutterAt);
    shutter.addComponent<Button>().addListener(bind(control, &CameraControl::TakePhotoButton));
    addPressPulse(shutter);
    control.buttonCamera = &shutter;

    GameObject& audio = screen.addChild("ShutterAudio");
    auto& sound = audio.addComponent<AudioSource>();
    sound.outputGroup = sound_levels::kEffectsGroup;
    sound.setClip(engine.assets().clip(kShutterSound));
    control.shutterAudioSource = &sound;
    return shutter;
}

GameObject& buildFrameButton(GameObject& row, CameraControl& control, const std::string& name,
                             Sprite frame) {
    GameObject& button =
        ui::makeImageButton(row, name, frame ? kFrameButton : kNoFrameButton, nullptr);
    button.setSizeDelta(kFrameButtonSize);
    auto* tap = button.getComponent<Button>();
    tap->addListener([owner = Ref<CameraControl>(&control), tapped = Ref<Button>(tap)] {
        if (owner && tapped) owner->SelectFrame(*tapped);
    });
    if (frame) {
        GameObject& face = ui::makePanel(button, "FrameFace", kFrameThumbSize);
        face.setAnchoredPosition({0.0f, kFrameThumbLift});
        plainImage(face, std::move(frame)).preserveAspect = true;
    }
    return button;
}

// The row of frame buttons at the bottom: "no frame" first, then frame 0, 1, ...
GameObject& buildFrameRow(GameObject& panel, CameraControl& control) {
    const int buttons = static_cast<int>(control.cameraFrame.size()) + 1;
    const float width = kRowPadding * 2.0f + static_cast<float>(buttons) * kFrameButtonSize.x +
                        static_cast<float>(buttons - 1) * kRowSpacing;
    GameObject& strip = ui::makePanel(panel, "FrameStrip", {width, kFrameButtonSize.y});
    ui::pinAt(strip, ui::kBottom, {0.0f, kRowBottom});
    auto& scroll = strip.addComponent<ScrollRect>();

    GameObject& viewport = strip.addChild("Viewport");
    ui::fillParent(viewport);
    viewport.addComponent<RectMask>();

    GameObject& row = viewport.addChild("FrameButtons");
    row.makeRect();
    row.setAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    row.setPivot({0.0f, 0.5f});
    row.setSizeDelta({width, 0.0f});
    auto& stack = row.addComponent<StackLayout>();
    stack.direction = StackLayout::Direction::Horizontal;
    stack.spacing = kRowSpacing;
    stack.paddingStart = kRowPadding;
    stack.paddingEnd = kRowPadding;
    stack.fitContent = true;

    scroll.content = &row;
    scroll.viewport = &viewport;
    scroll.horizontal = true;
    scroll.vertical = false;
    control.buttonScrollView = &row;

    buildFrameButton(row, control, kNoFrameName, nullptr);
    for (std::size_t n = 0; n < control.cameraFrame.size(); ++n)
        buildFrameButton(row, control, std::to_string(n), control.cameraFrame[n]);
    stack.arrange();
    return strip;
}

// The controls hidden from the photo: the frame row.
GameObject& buildControls(GameObject& screen, CameraControl& control) {
    GameObject& panel = screen.addChild("UIPanel");
    ui::fillParent(panel);
    buildFrameRow(panel, control);
    control.UIPanel = &panel;
    return panel;
}

// A layer of the design's size over the whole screen, for what stands above the dialogues.
GameObject& buildDesignLayer(GameObject& canvas, const std::string& name) {
    return ui::makeFittedLayer(canvas, name, kDesign);
}

// The home button stays within reach whatever dialogue is up: a child can always leave. It is
// outside the photo region, so no photo shows it.
GameObject& buildHome(GameObject& canvas, CameraControl& control) {
    GameObject& layer = buildDesignLayer(canvas, "HomeLayer");
    GameObject& home = buildHomeButton(layer, control);
    ui::pinAt(home, ui::kTopLeft, kHomeButtonAt);
    return home;
}

// The flash (child 0) over everything and the thumbnail (child 1) that grows in the middle
// and flies to the bottom-right corner of the design.
GameObject& buildPhotoAnimation(GameObject& canvas, Engine& engine, CameraControl& control) {
    GameObject& layer = buildDesignLayer(canvas, "PhotoAnimationLayer");
    GameObject& area = ui::makePanel(layer, "PhotoAnimation", kDesign);
    GameObject& anim = area.addChild("CameraAnim");
    ui::fillParent(anim);
    control.cameraAnim = &anim;

    GameObject& light = anim.addChild("Flash");
    ui::fillParent(light, -kFlashOverhang);
    plainImage(light, engine.assets().picture(kFlash), kClear);
    light.setActive(false);

    const Vec2 border{kThumbnailBorder * 2.0f, kThumbnailBorder * 2.0f};
    GameObject& thumb = ui::makePanel(anim, "Thumbnail", kPhotoSize + border);
    plainImage(thumb, nullptr, kThumbnailBorderColor);
    GameObject& photo = ui::makePanel(thumb, "ThumbnailPhoto", kPhotoSize);
    plainImage(photo, nullptr);
    thumb.setLocalScale({0.0f, 0.0f, 0.0f});
    thumb.setActive(false);
    return area;
}

GameObject& buildDialogueButton(GameObject& card, const std::string& name, const char* picture,
                                const std::string& labelKey, float x, std::function<void()> op) {
    GameObject& button = ui::makeImageButton(card, name, picture, std::move(op));
    button.setAnchoredPosition({x, kCardButtonsY});
    GameObject& label =
        ui::makeLabel(button, labelKey, kButtonLabelSize, kButtonLabelFontSize, kWhite);
    label.setAnchoredPosition(kButtonLabelAt);
    label.getComponent<Text>()->outlineColor = ui::kInk;
    return button;
}

struct Dialogue {
    GameObject& panel;
    GameObject& card;
};

// A hidden dialogue over the whole screen: the dim keeps taps off the camera; the card carries
// a title and a text whose keys start with keyPrefix, with a picture beside them when given.
Dialogue buildDialogue(GameObject& canvas, Engine& engine, const std::string& name,
                       const char* picture, const std::string& keyPrefix) {
    GameObject& panel = canvas.addChild(name);
    ui::fillParent(panel);
    auto& dim = panel.addComponent<Image>();
    dim.sprite = engine.assets().picture(kDim);
    dim.color = kDimColor;

    GameObject& design = panel.addChild("Dialogue");
    design.addComponent<ui::AspectFit>().apply();
    GameObject& card = ui::makeImage(design, "Card", kDialoguePanel);
    card.getComponent<Image>()->raycastTarget = false;
    if (picture) {
        GameObject& art = ui::makeImage(card, "Picture", picture);
        art.getComponent<Image>()->raycastTarget = false;
        art.setAnchoredPosition(kCardPictureAt);
    }
    ui::makeLabel(card, keyPrefix + "Title", picture ? kCardTitleSize : kNoteTitleSize,
                  kCardTitleFontSize)
        .setAnchoredPosition(picture ? kCardTitleAt : kNoteTitleAt);
    ui::makeLabel(card, keyPrefix + "Text", picture ? kCardTextSize : kNoteTextSize,
                  picture ? kCardTextFontSize : kNoteTextFontSize)
        .setAnchoredPosition(picture ? kCardTextAt : kNoteTextAt);
    panel.setActive(false);
    return {panel, card};
}

void buildDialogues(GameObject& canvas, Engine& engine, CameraControl& control) {
    Dialogue ask =
        buildDialogue(canvas, engine, "AskPermissionPanel1", kCameraPicture, "PermissionCamera");
    buildDialogueButton(ask.card, "HandleCameraYesButton", kYesButton, "PermissionCameraYes",
                        -kCardButtonsApart, bind(control, &CameraControl::HandleCameraYesButton));
    buildDialogueButton(ask.card, "HandleCameraNoButton", kNoButton, "PermissionCameraNo",
                        kCardButtonsApart, bind(control, &CameraControl::HandleCameraNoButton));

    Dialogue offer = buildDialogue(canvas, engine, "AskPermissionPanel2", kSettingsPicture,
                                   "PermissionSettings");
    buildDialogueButton(offer.card, "HandleSettingYesButton", kYesButton, "PermissionSettingsYes",
                        -kCardButtonsApart, bind(control, &CameraControl::HandleSettingYesButton));
    buildDialogueButton(offer.card, "HandleSettingNoButton", kNoButton, "PermissionSettingsNo",
                        kCardButtonsApart, bind(control, &CameraControl::HandleSettingNoButton));

    Dialogue help = buildDialogue(canvas, engine, "CameraHelpPanel", nullptr, "CameraHelp");
    buildDialogueButton(help.card, "CloseCameraHelp", kYesButton, "CameraHelpOk", 0.0f,
                        bind(control, &CameraControl::CloseCameraHelp));

    control.askPermissionPanel1 = &ask.panel;
    control.askPermissionPanel2 = &offer.panel;
    control.cameraHelpPanel = &help.panel;
}

// The progress of the start sequence, for whoever looks into the scene; not for children.
Text& buildStatusLine(GameObject& screen) {
    GameObject& line = ui::makePanel(screen, "CameraStatus", kStatusSize);
    ui::pinAt(line, ui::kBottomRight, {-10.0f, 4.0f});
    auto& text = line.addComponent<Text>();
    text.fontSize = 24;
    text.color = ui::kInk;
    text.alignment = TextAlign::BottomRight;
    line.setActive(false);
    return text;
}

}  // namespace

void buildCameraScene(Scene& scene) {
    Engine& engine = scene.engine();
    GameObject& canvas = ui::makeCanvas(scene, "Canvas");
    ui::makeFullScreenImage(canvas, "Background", kBackground);
    buildStatusBar(canvas, engine);  // under the flash too

    GameObject& screen = ui::makeFittedLayer(canvas, "CameraScreen", kDesign);

    auto& control = screen.addComponent<CameraControl>();
    control.buttonSprite = labelPictures(engine, kShutterLabel);
    control.cameraFrame = labelPictures(engine, kFramesLabel);
    control.bgmAudioClips = engine.assets().clip(kMusic);

    buildPhotoRegion(screen, engine, control);
    buildShutter(screen, engine, control);
    buildControls(screen, control);
    control.textDebug = &buildStatusLine(screen);

    buildDialogues(canvas, engine, control);
    buildHome(canvas, control);
    buildPhotoAnimation(canvas, engine, control);

    translateBuiltLabels(canvas);
    control.translation = collectLabels(canvas);
}

}  // namespace bw
