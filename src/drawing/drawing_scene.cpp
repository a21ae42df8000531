/*
 * Builds the drawing scene as a tree of objects and wires them together. A full-screen background
 * lies under a layer laid out on a fixed design size, which holds the paper with its canvas, the
 * tool panel, the home button and the tool picture. Button clicks go to the DrawingSettings on the
 * panel, while painting is done by the Drawable on the paper. The build order matters: the tool
 * picture needs the finished canvas and the clips stored in the settings, and it takes its place
 * among its siblings from the panel.
 */
#include "drawing/drawing_scene.h"

#include <functional>
#include <string>

#include "drawing/drawable.h"
#include "drawing/drawing_settings.h"
#include "drawing/pen_colours.h"
#include "engine/core/assets.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/physics.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/focus.h"
#include "engine/ui/graphic.h"
#include "shell/activity_control.h"
#include "shell/shell_assets.h"
#include "shell/sound_levels.h"
#include "shell/ui_builders.h"

namespace bw {

namespace {

// Everything this scene loads, relative to the assets folder.
constexpr const char* kBackground = "pictures/drawing/drawing_background.svg";
// Used twice: as the picture under the canvas, and as the path handed to the settings.
constexpr const char* kPaper = "pictures/drawing/canvas_paper.svg";
constexpr const char* kPanel = "pictures/drawing/tool_panel.svg";
constexpr const char* kPenPicture = "pictures/drawing/pen.svg";
constexpr const char* kEraserPicture = "pictures/drawing/eraser.svg";
constexpr const char* kPenButton = "pictures/drawing/button_pen.svg";
constexpr const char* kPenButtonSelected = "pictures/drawing/button_pen_selected.svg";
constexpr const char* kEraserButton = "pictures/drawing/button_eraser.svg";
constexpr const char* kEraserButtonSelected = "pictures/drawing/button_eraser_selected.svg";
// These three width tables are read with one index, together with DrawingSettings::kPanelWidths,
// so their order has to match it.
constexpr const char* kWidthButtons[] = {"pictures/drawing/button_width_small.svg",
                                         "pictures/drawing/button_width_medium.svg",
                                         "pictures/drawing/button_width_large.svg"};
constexpr const char* kWidthButtonsSelected[] = {
    "pictures/drawing/button_width_small_selected.svg",
    "pictures/drawing/button_width_medium_selected.svg",
    "pictures/drawing/button_width_large_selected.svg"};
constexpr const char* kWidthButtonNames[] = {"WidthSmall", "WidthMedium", "WidthLarge"};
constexpr const char* kRedButton = "pictures/drawing/button_color_red.svg";
constexpr const char* kGreenButton = "pictures/drawing/button_color_green.svg";
constexpr const char* kBlueButton = "pictures/drawing/button_color_blue.svg";
constexpr const char* kRedButtonPressed = "pictures/drawing/button_color_red_pressed.svg";
constexpr const char* kGreenButtonPressed = "pictures/drawing/button_color_green_pressed.svg";
constexpr const char* kBlueButtonPressed = "pictures/drawing/button_color_blue_pressed.svg";
constexpr const char* kClearButton = "pictures/drawing/button_clear.svg";
constexpr const char* kSaveButton = "pictures/drawing/button_save.svg";
constexpr const char* kColours = "drawing_colors.json";
constexpr const char* kMusic = "music/drawing.ogg";
constexpr const char* kPenSound = "sounds/drawing/pen.ogg";
constexpr const char* kEraserSound = "sounds/drawing/eraser.ogg";
constexpr const char* kShutterSound = "sounds/camera/shutter.ogg";

// Layout on the 1920 x 1080 design; points from its bottom-left corner.
constexpr Vec2 kDesign{1920.0f, 1080.0f};
// The size serves as the paper's rectangle, the pixel buffer's dimensions and the collider, so all
// three cover the same area.
constexpr Vec2 kPaperSize{1350.0f, 810.0f};   // one canvas pixel a unit
// With the size above, the paper spans x 220 to 1570 and y 135 to 945.
constexpr Vec2 kPaperCentre{895.0f, 540.0f};  // right of the home button
constexpr Vec2 kPanelSize{300.0f, 1032.0f};
// The panel spans x 1596 to 1896, which leaves 26 units between it and the paper.
constexpr Vec2 kPanelCentre{1746.0f, 540.0f};
constexpr float kButtonSide = 120.0f;
// With a side of 120, each button of a pair reaches from 10 to 130 off the panel's middle, so 20
// units separate the two and 20 remain to the panel's edge.
constexpr float kColumn = 70.0f;         // a column's centre from the panel's
constexpr float kTopRow = 406.0f;        // the first row's centre above the panel's
// Five steps of 162.4 make 812, which takes the last row to -406, the mirror of the first.
constexpr float kRowPitch = 162.4f;      // six rows
constexpr Vec2 kToolSize{80.0f, 80.0f};  // the tool picture at scale 1
constexpr Vec2 kHomeButtonAt{36.0f, -36.0f};
// The canvas object's layer and the bit in its paintable mask both come from this number.
constexpr int kDrawingLayer = 8;

Vec2 slot(int row, int column) {  // column -1 left, 0 centred, 1 right
    // Rows go down, so y falls as the row grows: slot(3, 1) is (70, 406 - 487.2) = (70, -81.2).
    return {static_cast<float>(column) * kColumn, kTopRow - static_cast<float>(row) * kRowPitch};
}

Image& imageOn(GameObject& object, Sprite sprite) {
    auto& image = object.addComponent<Image>();
    image.sprite = std::move(sprite);
    // Pictures made here are only for show and must not catch the pointer meant for what lies
    // beneath them.
    image.raycastTarget = false;
    return image;
}

GameObject& buildPaper(GameObject& screen, Engine& engine) {
    GameObject& paper = ui::makePanel(screen, "Paper", kPaperSize);
    ui::placeAt(paper, ui::kBottomLeft, ui::kCentre, kPaperCentre);
    imageOn(paper, engine.assets().picture(kPaper));
    return paper;
}

// The painted picture over the whole paper, and the body that says where painting counts.
Drawable& buildCanvas(GameObject& paper, Engine& engine) {
    GameObject& object = paper.addChild("Drawable");
    ui::fillParent(object);
    // Must be the layer named in Drawing_Layers below, or the physics query in Drawable::update()
    // finds no paper and nothing is painted.
    object.setLayer(kDrawingLayer);
    // The Image goes on before the Drawable, whose awake() looks for one on its own object. The
    // buffer has one pixel a unit, 1350 x 810, which at four bytes each is 4,374,000 bytes.
    imageOn(object, Picture::fromPixels("Painting", PixelBuffer(static_cast<int>(kPaperSize.x),
                                                                static_cast<int>(kPaperSize.y))));
    // Painting counts where the pointer overlaps this body, so it has the full size of the paper.
    object.addComponent<BoxCollider2D>().size = kPaperSize;

    auto& canvas = object.addComponent<Drawable>();
    // The keyboard's pen: the arrows move it over the paper, Space held paints.
    object.addComponent<FocusTarget>().role = FocusRole::Pad;
    // A mask with one bit per layer: layer 8 gives 256. The field starts at 0, which selects no
    // layer.
    canvas.Drawing_Layers = 1 << kDrawingLayer;
    auto catalogue = engine.assets().catalogue();
    // A missing catalogue and a missing file are handled alike: both leave file empty and lead to
    // the built-in colours.
    auto file = catalogue ? catalogue->resolve(kColours) : std::nullopt;
    PenColours colours;
    if (file) {
        colours = readPenColours(*file);
    } else {
        logWarning(std::string("Pen colours: no ") + kColours +
                   " in the assets; the pen uses its built-in colours");
        // Only the colours are filled in here; the speed stays at the value PenColours starts
        // with.
        colours.colours = builtInPenColours();
    }
    // A file that yields fewer than two colours is not rejected here; Drawable swaps in its
    // built-in list when it next checks.
    canvas.colorList = std::move(colours.colours);
    canvas.speed = colours.speed;
    return canvas;
}

// The tool picture, painting point at its bottom-left corner, with the drawing sound.
GameObject& buildPlayer(GameObject& screen, Engine& engine, Drawable& canvas,
                        const DrawingSettings& settings) {
    GameObject& player = ui::makePanel(screen, "Player", kToolSize);
    // The pivot is the lower-left corner because Drawable::update() moves this object to the
    // pointer's position, which puts the tool's tip at the finger.
    ui::placeAt(player, ui::kBottomLeft, ui::kBottomLeft, kPaperCentre);
    // Hidden until a finger is on the paper.
    imageOn(player,
            engine.assets().picture(DrawingSettings::isPen(engine) ? kPenPicture : kEraserPicture))
        .setEnabled(false);
    auto& audio = player.addComponent<AudioSource>();
    audio.outputGroup = sound_levels::kEffectsGroup;
    // A stroke can last longer than the clip, so it repeats until Drawable pauses it on release.
    audio.loop = true;
    // Index 0 is the pen's sound and 1 the eraser's, in the order buildToolPanel() stores them. An
    // empty list gives no clip, and Drawable then plays nothing.
    audio.setClip(settings.drawingClips.empty()
                      ? nullptr
                      : settings.drawingClips[DrawingSettings::isPen(engine) ? 0 : 1]);
    // From here on the canvas moves, shows and scales this object, and starts and pauses its
    // sound.
    canvas.player = &player;
    canvas.playerAudio = &audio;
    return player;
}

GameObject& panelButton(GameObject& panel, const std::string& name, const char* picture, Vec2 at,
                        std::function<void()> onClick) {
    GameObject& button = ui::makeImageButton(panel, name, picture, std::move(onClick));
    // Sets one common size, so the spacing worked out for the slots holds for every button on the
    // panel.
    button.setSizeDelta({kButtonSide, kButtonSide});
    button.setAnchoredPosition(at);
    return button;
}

DrawingSettings::ChoiceLook choice(GameObject& button, Engine& engine, const char* normal,
                                   const char* selected) {
    // Keeps the button's image with both of its faces, so the settings can switch the mark without
    // loading pictures again.
    return {button.getComponent<Image>(), engine.assets().picture(normal),
            engine.assets().picture(selected)};
}

// Six rows: pen and eraser; red and green; blue; small and medium; large; clear and save.
void buildToolButtons(GameObject& panel, Engine& engine, DrawingSettings& settings) {
    // The click handlers hold copies of this reference and test it first, so a click after the
    // settings are gone does nothing.
    Ref<DrawingSettings> s(&settings);
    // Loaded once here and captured by the handlers, so changing tools does not fetch the picture
    // again.
    Sprite pen = engine.assets().picture(kPenPicture);
    Sprite eraser = engine.assets().picture(kEraserPicture);
    GameObject& penButton = panelButton(panel, "SetPen", kPenButton, slot(0, -1), [s, pen] {
        if (s) s->SetPen(pen);
    });
    GameObject& eraserButton =
        panelButton(panel, "SetEraser", kEraserButton, slot(0, 1), [s, eraser] {
            if (s) s->SetEraser(eraser);
        });
    settings.penLook = choice(penButton, engine, kPenButton, kPenButtonSelected);
    settings.eraserLook = choice(eraserButton, engine, kEraserButton, kEraserButtonSelected);

    GameObject& red = panelButton(panel, "SetMarkerRed", kRedButton, slot(1, -1), [s] {
        if (s) s->SetMarkerRed();
    });
    GameObject& green = panelButton(panel, "SetMarkerGreen", kGreenButton, slot(1, 1), [s] {
        if (s) s->SetMarkerGreen();
    });
    GameObject& blue = panelButton(panel, "SetMarkerBlue", kBlueButton, slot(2, 0), [s] {
        if (s) s->SetMarkerBlue();
    });
    // The pressed face marks the chosen colour, as the pen's marks the rainbow; a press shows
    // by the tint alone, so letting go keeps the mark.
    for (GameObject* b : {&red, &green, &blue})
        b->getComponent<Button>()->pressedSprite = nullptr;
    // Reuses the pressed pictures as the selected faces, which is why the buttons' own pressed
    // sprites were cleared just before.
    settings.colourLooks = {choice(red, engine, kRedButton, kRedButtonPressed),
                            choice(green, engine, kGreenButton, kGreenButtonPressed),
                            choice(blue, engine, kBlueButton, kBlueButtonPressed)};

    // One slot per width: the first two share a row and the third stands alone in the next.
    // Another entry in kPanelWidths would need a slot, a name and both pictures as well.
    const Vec2 widthSlots[] = {slot(3, -1), slot(3, 1), slot(4, 0)};
    for (std::size_t i = 0; i < DrawingSettings::kPanelWidths.size(); ++i) {
        // Copied to a local so that each handler captures its own width, not the loop counter.
        const int width = DrawingSettings::kPanelWidths[i];
        GameObject& button =
            panelButton(panel, kWidthButtonNames[i], kWidthButtons[i], widthSlots[i], [s, width] {
                if (s) s->SetMarkerWidth(width);
            });
        settings.widthLooks[i] = choice(button, engine, kWidthButtons[i], kWidthButtonsSelected[i]);
    }

    panelButton(panel, "ResetCanvas", kClearButton, slot(5, -1), [s] {
        if (s) s->ResetCanvas();
    });
    panelButton(panel, "SaveDrawing", kSaveButton, slot(5, 1), [s] {
        if (s) s->SaveDrawing();
    });
}

DrawingSettings& buildToolPanel(GameObject& screen, Engine& engine) {
    GameObject& panel = ui::makePanel(screen, "ToolPanel", kPanelSize);
    ui::placeAt(panel, ui::kBottomLeft, ui::kCentre, kPanelCentre);
    // A raycast target, so the pointer over the panel reaches its enter and exit handlers.
    panel.addComponent<Image>().sprite = engine.assets().picture(kPanel);

    // Added before the buttons are built, since their handlers refer to it and their looks are
    // stored in it.
    auto& settings = panel.addComponent<DrawingSettings>();
    settings.bgmAudioClips = engine.assets().clip(kMusic);
    // Pen first, then eraser; buildPlayer() picks by this order.
    settings.drawingClips = {engine.assets().clip(kPenSound), engine.assets().clip(kEraserSound)};
    settings.paperPicture = kPaper;
    settings.saveClip = engine.assets().clip(kShutterSound);
    // A source of its own, so the save sound does not replace the looping tool sound on the player
    // object.
    settings.saveAudio = &panel.addChild("SaveAudio").addComponent<AudioSource>();
    settings.saveAudio->outputGroup = sound_levels::kEffectsGroup;
    buildToolButtons(panel, engine, settings);
    return settings;
}

// Straight home, with the name and bubble click of every activity's home button.
GameObject& buildBackMain(GameObject& screen, Engine& engine, DrawingSettings& settings) {
    // The handler keeps a reference that can be tested, as the panel's buttons do, and the click
    // sound is passed separately.
    GameObject& button = ui::makeImageButton(
        screen, "backMain", shell_assets::kHomeButton,
        [s = Ref<DrawingSettings>(&settings)] {
            if (s) s->BackMain();
        },
        ui::clickClip(engine, shell_assets::kClickBubble));
    ui::pinAt(button, ui::kTopLeft, kHomeButtonAt);
    return button;
}

// The camera-like flash over everything once a painting is saved.
Image& buildSaveFlash(GameObject& root) {
    GameObject& flash = root.addChild("SaveFlash");
    ui::fillParent(flash);
    Image& image = imageOn(flash, nullptr);
    // Starts fully clear and inactive, so it shows nothing until it is both switched on and given
    // some opacity. Having no sprite, it is a plain white area over the whole parent.
    image.color = {1.0f, 1.0f, 1.0f, 0.0f};
    flash.setActive(false);
    return image;
}

}  // namespace

void buildDrawingScene(Scene& scene) {
    Engine& engine = scene.engine();
    GameObject& root = ui::makeCanvas(scene, "DrawingCanvas");
    ui::makeFullScreenImage(root, "Background", kBackground);

    // The background is a child of the root and fills the screen; what is placed by design
    // coordinates goes in this layer, so it is fitted as one piece.
    GameObject& screen = ui::makeFittedLayer(root, "DrawingScreen", kDesign);

    GameObject& paper = buildPaper(screen, engine);
    Drawable& canvas = buildCanvas(paper, engine);
    DrawingSettings& settings = buildToolPanel(screen, engine);
    buildBackMain(screen, engine, settings);
    // Over the paper but under the buttons, so a large tool never hides them.
    buildPlayer(screen, engine, canvas, settings)
        .setSiblingIndex(settings.gameObject().siblingIndex());
    // Made last and directly under the root, so it follows the whole drawing screen in child order
    // and lies above it.
    settings.saveFlash = &buildSaveFlash(root);
}

}  // namespace bw
