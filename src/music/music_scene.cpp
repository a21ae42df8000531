#include "music/music_scene.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/physics.h"
#include "engine/core/scene.h"
#include "engine/core/sprite_renderer.h"
#include "engine/ui/focus.h"
#include "engine/ui/graphic.h"
#include "music/movement_utils.h"
#include "music/music_collider.h"
#include "music/music_control.h"
#include "music/player_utils.h"
#include "phone_chrome/top_panel_control.h"
#include "shell/activity_control.h"
#include "shell/ui_builders.h"

namespace bw {

namespace {

// Everything this scene loads, relative to the assets folder (labels are catalogue labels).
constexpr const char* kBackground = "pictures/music/music_background.svg";
constexpr const char* kStavesPanel = "pictures/music/staves_panel.svg";
constexpr const char* kStave = "pictures/music/stave.svg";
constexpr const char* kPalettePanel = "pictures/music/palette_panel.svg";
constexpr const char* kGridLine = "pictures/music/grid_line.svg";
constexpr const char* kSlotHighlight = "pictures/music/slot_highlight.svg";
constexpr const char* kCursor = "pictures/music/cursor.svg";
constexpr const char* kProgressBar = "pictures/music/progress_bar.svg";
constexpr const char* kPlayFace = "pictures/music/button_play.svg";
constexpr const char* kPlayLooksLabel = "PlayButtonLooks";  // [0] play, [1] stop
constexpr const char* kNotesLabel = "MusicNotes";           // note kind n = entry n
constexpr const char* kNoteSoundPrefix = "sounds/music/note_";
constexpr const char* kPickSound = "sounds/music/pick.ogg";
constexpr const char* kDropSound = "sounds/music/drop.ogg";
// The tune is the child's own: it sounds with the effects, not with the background music.
constexpr const char* kSoundGroup = "Sfx";

// Layout on the 1920 x 1080 design.
constexpr Vec2 kDesign{1920.0f, 1080.0f};
constexpr Vec2 kHomeButtonAt{36.0f, -88.0f};  // below the status bar
constexpr Vec2 kStavesPanelSize{1520.0f, 776.0f};
constexpr Vec2 kStavesPanelAt{230.0f, 214.0f};  // bottom left
constexpr int kStaves = 3;
constexpr float kStavePitch = 246.0f;
constexpr Vec2 kFrameSize{1400.0f, 200.0f};
constexpr float kFrameRaise = 3.0f;   // the stave picture's band sits above its shadow
constexpr int kColumnsPerStave = 10;  // more than a 1400-wide frame uses
constexpr int kSlotsPerColumn = 3;
constexpr Vec2 kSlotSize{MusicControl::kColumnPitch, kFrameSize.y / kSlotsPerColumn};
constexpr Vec2 kNoteSize{110.0f, 110.0f};
constexpr Vec2 kPaletteSize{1240.0f, 170.0f};
constexpr Vec2 kPaletteAt{230.0f, 24.0f};  // bottom left
constexpr float kPaletteRaise = 5.0f;      // above the panel's shadow
constexpr float kPaletteNotePitch = 145.0f;
constexpr Vec2 kPlayButtonAt{1665.0f, 109.0f};  // centre
constexpr float kPlayerRadius = 8.0f;           // about the finger's point: it decides the slot
constexpr Vec2 kCursorTrigger{16.0f, 200.0f};
constexpr float kCursorLineX = 22.0f;  // the red line's middle, from the cursor's left edge

std::vector<Sprite> labelPictures(Engine& engine, const char* label) {
    std::vector<Sprite> pictures;
    auto catalogue = engine.assets().catalogue();
    auto keys = catalogue ? catalogue->label(label) : std::nullopt;
    if (!keys) {
        logWarning(std::string("MusicScene: the catalogue has no label ") + label);
        return pictures;
    }
    for (const auto& key : *keys)
        pictures.push_back(engine.assets().picture(key));
    return pictures;
}

// The tune clip, pick sound and drop sound of every note kind.
void loadNoteSounds(Engine& engine, MusicControl& control) {
    auto pick = engine.assets().clip(kPickSound);
    auto drop = engine.assets().clip(kDropSound);
    for (std::size_t k = 0; k < control.musicNotes.size(); ++k) {
        control.musicClip.push_back(
            engine.assets().clip(kNoteSoundPrefix + std::to_string(k) + ".ogg"));
        control.pickClip.push_back(pick);
        control.dropClip.push_back(drop);
    }
}

Image& addImage(GameObject& object, Sprite sprite, bool native = true) {
    object.makeRect();
    auto& image = object.addComponent<Image>();
    image.sprite = std::move(sprite);
    image.raycastTarget = false;
    if (native) image.setNativeSize();
    return image;
}

// A rectangle over its parent whose local origin is the parent's left edge, half way up.
GameObject& leftOriginLayer(GameObject& parent, const std::string& name) {
    GameObject& layer = parent.addChild(name);
    ui::fillParent(layer);
    layer.setPivot({0.0f, 0.5f});
    return layer;
}

BoxCollider2D& addBox(GameObject& object, Vec2 size, Vec2 offset = {}) {
    auto& box = object.addComponent<BoxCollider2D>();
    box.size = size;
    box.offset = offset;
    return box;
}

GameObject& buildColumn(GameObject& container, int index) {
    GameObject& column = ui::makePanel(container, "Column" + std::to_string(index),
                                       {kSlotSize.x, kSlotSize.y * kSlotsPerColumn});
    column.setAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    column.setPivot({0.0f, 0.5f});
    for (int s = 0; s < kSlotsPerColumn; ++s) {
        GameObject& slot = ui::makePanel(column, "Slot" + std::to_string(s), kSlotSize);
        // Slot 0 at the top.
        slot.setAnchoredPosition(
            {0.0f, kSlotSize.y *
                       (static_cast<float>(kSlotsPerColumn - 1) * 0.5f - static_cast<float>(s))});
        slot.setTag(PlayerUtils::kActiveZone);
        addBox(slot, kSlotSize);
        slot.addComponent<FocusTarget>().dropOnly = true;
    }
    column.setActive(false);  // until the layout uses it
    return column;
}

// The progress bar's picture drawn by the frame itself, under the placed notes: the bar
// object keeps the width the cursor gives it, and this fills the frame that far.
class ProgressUnderNotes : public ComponentOf<ProgressUnderNotes> {
  public:
    Ref<GameObject> bar;
    template <class F>
    void forEachReference(F&& f) {
        f(bar);
    }
    void lateUpdate() override {
        auto* shade = gameObject().getComponent<Image>();
        const float frameWidth = gameObject().rect().width;
        if (!shade || !bar || frameWidth <= 0.0f) return;
        shade->fillAmount = std::clamp(bar->rect().width / frameWidth, 0.0f, 1.0f);
    }
};

// The stave frame: child 0 the columns, 1 the grid-line layer, 2 the progress bar, 3 the
// cursor holder.
GameObject& buildFrame(GameObject& stave, Engine& engine) {
    GameObject& frame = ui::makePanel(stave, "Frame", kFrameSize);
    frame.setAnchoredPosition({0.0f, kFrameRaise});
    Image& shade = addImage(frame, engine.assets().picture(kProgressBar), false);
    shade.fillMethod = FillMethod::Horizontal;
    shade.fillAmount = 0.0f;
    GameObject& columns = leftOriginLayer(frame, "Columns");
    for (int c = 0; c < kColumnsPerStave; ++c)
        buildColumn(columns, c);
    leftOriginLayer(frame, "GridLines");

    // The bar itself is only the measure; the frame draws it.
    GameObject& bar = frame.addChild("Progress");
    bar.makeRect();
    bar.setAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    bar.setPivot({0.0f, 0.5f});
    bar.setSizeDelta({0.0f, kFrameSize.y});
    frame.addComponent<ProgressUnderNotes>().bar = &bar;

    leftOriginLayer(frame, "CursorHolder");
    return frame;
}

GameObject& buildStaves(GameObject& screen, Engine& engine) {
    GameObject& panel = ui::makePanel(screen, "StavesPanel", kStavesPanelSize);
    ui::pinAt(panel, ui::kBottomLeft, kStavesPanelAt);
    addImage(panel, engine.assets().picture(kStavesPanel), false);

    GameObject& lines = ui::makePanel(panel, "MusicLines", kStavesPanelSize);
    for (int i = 0; i < kStaves; ++i) {
        GameObject& stave = lines.addChild("Stave" + std::to_string(i));
        addImage(stave, engine.assets().picture(kStave));
        stave.setAnchoredPosition({0.0f, kStavePitch * static_cast<float>(1 - i)});
        buildFrame(stave, engine);
    }
    return lines;
}

GameObject& buildPalette(GameObject& screen, Engine& engine, const MusicControl& control) {
    GameObject& palette = ui::makePanel(screen, "Palette", kPaletteSize);
    ui::pinAt(palette, ui::kBottomLeft, kPaletteAt);
    addImage(palette, engine.assets().picture(kPalettePanel), false);
    const auto count = control.musicNotes.size();
    for (std::size_t k = 0; k < count; ++k) {
        GameObject& note = palette.addChild(std::to_string(k));
        addImage(note, control.musicNotes[k]);
        const float slot = static_cast<float>(k) - static_cast<float>(count - 1) * 0.5f;
        note.setAnchoredPosition({slot * kPaletteNotePitch, kPaletteRaise});
        note.setTag(PlayerUtils::kHitZone);
        addBox(note, kNoteSize);
        note.addComponent<FocusTarget>().role = FocusRole::Drag;
    }
    return palette;
}

// Copied into a slot for every placed note; hidden when the scene opens.
GameObject& buildNoteTemplate(GameObject& screen) {
    GameObject& note = ui::makePanel(screen, "NoteTemplate", kNoteSize);
    addImage(note, nullptr, false);
    note.addComponent<AudioSource>().outputGroup = kSoundGroup;
    note.setTag(PlayerUtils::kHitZone);
    addBox(note, kNoteSize);
    note.addComponent<FocusTarget>().role = FocusRole::Drag;  // a placed note moves again
    note.setActive(false);
    return note;
}

// The marker of the column a drop would land in, with the slot's highlight as its child.
GameObject& buildGridLine(GameObject& parent, Engine& engine) {
    GameObject& marker = parent.addChild("GridLine");
    addImage(marker, engine.assets().picture(kGridLine));
    marker.setAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    GameObject& highlight = marker.addChild("SlotHighlight");
    addImage(highlight, engine.assets().picture(kSlotHighlight));
    marker.setActive(false);
    return marker;
}

GameObject& buildCursor(GameObject& parent, Engine& engine) {
    GameObject& cursor = parent.addChild("MusicStick");
    addImage(cursor, engine.assets().picture(kCursor));
    cursor.setAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    cursor.setPivot({0.0f, 0.5f});
    addBox(cursor, kCursorTrigger, {kCursorLineX, 0.0f});
    cursor.addComponent<MusicCollider>();
    return cursor;
}

// The carried note's shadow, just under it.
SpriteRenderer& buildNoteShadow(GameObject& screen) {
    auto& shadow = screen.addChild("NoteShadow").addComponent<SpriteRenderer>();
    shadow.color = {0.1f, 0.1f, 0.25f, 0.3f};
    return shadow;
}

// Follows the finger with the carried note's picture, on top of everything.
PlayerUtils& buildPlayer(GameObject& screen) {
    GameObject& player = screen.addChild("Player");
    player.addComponent<SpriteRenderer>();
    auto& trigger = player.addComponent<CircleCollider2D>();
    trigger.radius = kPlayerRadius;
    trigger.setEnabled(false);  // on only under a pressing finger
    player.addComponent<AudioSource>().outputGroup = kSoundGroup;
    return player.addComponent<PlayerUtils>();
}

// A clear rectangle over the whole screen that catches the presses and drags.
GameObject& buildTouchArea(GameObject& screen, CircleCollider2D& player) {
    GameObject& area = screen.addChild("TouchArea");
    ui::fillParent(area);
    area.addComponent<Image>().color = kClear;
    area.addComponent<MovementUtils>().playerCollid = &player;
    // The keyboard and the switch choose the notes and slots under it instead.
    area.addComponent<FocusTarget>().role = FocusRole::Skip;
    return area;
}

GameObject& buildPlayButton(GameObject& screen, MusicControl& control) {
    GameObject& button = ui::makeImageButton(screen, "PlayButton", kPlayFace, nullptr);
    if (!control.buttonPlayImage.empty() && control.buttonPlayImage[0])
        button.getComponent<Image>()->sprite = control.buttonPlayImage[0];
    auto* b = button.getComponent<Button>();
    b->addListener([owner = Ref<MusicControl>(&control), tapped = Ref<Button>(b)] {
        if (owner && tapped) owner->PlayButton(*tapped);
    });
    ui::placeAt(button, ui::kBottomLeft, ui::kCentre, kPlayButtonAt);
    return button;
}

}  // namespace

void buildMusicScene(Scene& scene) {
    Engine& engine = scene.engine();
    GameObject& canvas = ui::makeCanvas(scene, "MusicCanvas");
    auto& control = canvas.addComponent<MusicControl>();
    control.musicNotes = labelPictures(engine, kNotesLabel);
    control.buttonPlayImage = labelPictures(engine, kPlayLooksLabel);
    loadNoteSounds(engine, control);

    ui::makeFullScreenImage(canvas, "Background", kBackground);
    GameObject& screen = ui::makeFittedLayer(canvas, "MusicScreen", kDesign);

    GameObject& lines = buildStaves(screen, engine);
    control.musicLines = &lines;
    // Both move into a stave's layers when they are used.
    control.gridLine = &buildGridLine(*lines.parent(), engine);
    control.musicStick = &buildCursor(*lines.parent(), engine);
    buildPalette(screen, engine, control);
    control.noteObj = &buildNoteTemplate(screen);

    PlayerUtils& player = buildPlayer(screen);
    control.controlCollid = &player;
    buildTouchArea(screen, *player.gameObject().getComponent<CircleCollider2D>());
    buildPlayButton(screen, control);
    GameObject& home = buildHomeButton(screen, control);
    ui::pinAt(home, ui::kTopLeft, kHomeButtonAt);
    // The carried note and its shadow above the buttons too.
    SpriteRenderer& shadow = buildNoteShadow(screen);
    control.noteShadow = &shadow;
    player.gameObject().setAsLastSibling();

    buildStatusBar(canvas, engine);
}

}  // namespace bw
