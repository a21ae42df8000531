/*
 * Builds the grown-up's album screen and gives AlbumControl pointers to the parts it works with.
 * The grid layer comes first, then the viewer, then the question and the note, so each is added
 * after what it has to cover. Those covers start switched off. Buttons hold a Ref to the
 * controller and test it on each click, so a click does nothing once the controller has gone. The
 * labels are gathered along the way in one list, which the controller receives at the end.
 */
#include "grownup/album_builder.h"

#include "engine/core/device.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/ui/focus.h"
#include "engine/ui/rect_mask.h"
#include "grownup/album_control.h"
#include "grownup/grownup_assets.h"
#include "shell/central_control.h"
#include "shell/ui_builders.h"

namespace bw {

namespace {

using Labels = std::vector<Ref<Text>>;

// The screen's layer is 1920 x 1080, centre origin: the title band on top, the grid under it.
constexpr Vec2 kDesign{1920.0f, 1080.0f};
constexpr Color kPaper{1.0f, 0.965f, 0.878f, 1.0f};
constexpr Color kNightPaper{0.12f, 0.13f, 0.2f, 1.0f};
constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kSoftLight{0.85f, 0.87f, 0.92f, 1.0f};
// Centre of the title band, 70 below the top edge at 540. The viewer uses the same height, so its
// back and delete buttons sit exactly where the grid's two buttons are.
constexpr float kBandY = 470.0f;
// 100 in from the left edge at -960.
constexpr float kBackX = -860.0f;
constexpr float kWideButtonX = 720.0f;
constexpr Vec2 kTitleSize{1000.0f, 110.0f};
// With a height of 900 the grid runs from -520 to 380. That leaves 20 under it and 35 up to the
// title, whose box begins at 415.
constexpr Vec2 kGridAt{0.0f, -70.0f};
// The width follows the column count and the cell pitch, with 20 to spare, so changing either of
// them resizes the grid too.
constexpr Vec2 kGridSize{AlbumControl::kColumns * AlbumControl::kCellPitch.x + 20.0f, 900.0f};
// Times the columns, this is the number of cells ever made; a longer album has to reuse them while
// scrolling.
constexpr int kPoolRows = 5;  // the rows a view can touch, and one moving in
constexpr Vec2 kWideLabelSize{320.0f, 100.0f};
// Centred at height 20 on the card, a line reaches from -65 to 105, above the buttons centred at
// -170.
constexpr Vec2 kCardLineSize{880.0f, 170.0f};

// The visible words are a child label looked up by labelKey, while name only names the object. The
// label's Text joins labels, so the caller must pass that list on to the controller.
GameObject& wideButton(GameObject& parent, const char* name, const char* picture, Vec2 at,
                       const char* labelKey, std::function<void()> onClick, Labels& labels) {
    Engine& engine = parent.boundEngine();
    GameObject& button = ui::makeImageButton(parent, name, picture, std::move(onClick),
                                             ui::clickClip(engine, grownup_assets::kClick));
    button.setAnchoredPosition(at);
    GameObject& label = ui::makeLabel(button, labelKey, kWideLabelSize, 40, kWhite);
    label.setAnchoredPosition({0.0f, 4.0f});  // on the face, above its lip
    labels.emplace_back(label.getComponent<Text>());
    return button;
}

// Has a picture and no words, so it adds nothing to the labels.
GameObject& roundButton(GameObject& parent, const char* name, const char* picture, Vec2 at,
                        std::function<void()> onClick) {
    GameObject& button =
        ui::makeImageButton(parent, name, picture, std::move(onClick),
                            ui::clickClip(parent.boundEngine(), grownup_assets::kClick));
    button.setAnchoredPosition(at);
    return button;
}

// Title, the way back to the settings and "Open the folder".
void buildBand(GameObject& layer, Ref<AlbumControl> self, Labels& labels) {
    roundButton(layer, album_names::kClose, grownup_assets::kBackButton, {kBackX, kBandY}, [self] {
        if (self) self->close();
    });
    GameObject& title = ui::makeLabel(layer, album_names::kTitle, kTitleSize, 64);
    title.setAnchoredPosition({0.0f, kBandY});
    labels.emplace_back(title.getComponent<Text>());
    wideButton(
        layer, album_names::kOpenFolder, grownup_assets::kWindowButton, {kWideButtonX, kBandY},
        "AlbumOpenFolder",
        [self] {
            if (self) self->openFolder();
        },
        labels);
}

// The scrolling grid and its pool of cells; the kind words of an empty album.
void buildGrid(GameObject& layer, AlbumControl& control, Labels& labels) {
    GameObject& grid = ui::makePanel(layer, album_names::kGrid, kGridSize);
    grid.setAnchoredPosition(kGridAt);
    // Cuts off the cells that stick out of the grid while it scrolls.
    grid.addComponent<RectMask>();
    auto& catcher = grid.addComponent<Image>();  // a drag between cells scrolls too
    // Clear, so the paper shows through; the image is there only to be hit.
    catcher.color = kClear;
    GameObject& content = grid.addChild("AlbumCells");
    content.makeRect();
    // Stretched across the grid's width and hung from its top edge with the pivot on top, so a
    // change of height extends the content downwards and the first row stays put.
    content.setAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content.setPivot({0.5f, 1.0f});
    auto& scroll = grid.addComponent<ScrollRect>();
    scroll.content = &content;
    scroll.viewport = &grid;
    control.scroll = &scroll;
    control.content = &content;
    Ref<AlbumControl> self(&control);
    for (int k = 0; k < kPoolRows * AlbumControl::kColumns; ++k) {
        // k is the cell's place in the pool, not the number of a picture. It equals the index in
        // control.cells because the cells are pushed in this same order, and openCell relies on
        // that.
        GameObject& cell =
            ui::makeImageButton(content, "AlbumCell", grownup_assets::kAlbumCell, [self, k] {
                if (self) self->openCell(k);
            });
        // Anchored to the content's top left corner, so a cell's position is counted from there.
        cell.setAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        GameObject& thumbnail = cell.addChild("Thumbnail");
        ui::fillParent(thumbnail, 18.0f);
        // Must follow fillParent, which sets 18 on all sides; this raises only the bottom to 26.
        thumbnail.setOffsetMin({18.0f, 26.0f});  // above the card's lip
        auto& image = thumbnail.addComponent<Image>();
        image.preserveAspect = true;
        // Lets a tap on the picture reach the cell's button.
        image.raycastTarget = false;
        // Cells start hidden and without a picture, and so does the note of the empty album below.
        cell.setActive(false);
        control.cells.push_back({&cell, &image, -1});
    }
    GameObject& empty = ui::makeImage(layer, "AlbumEmptyPicture", grownup_assets::kAlbumEmpty);
    empty.setAnchoredPosition({0.0f, 80.0f});
    empty.getComponent<Image>()->raycastTarget = false;
    // A child of the picture, so switching emptyNote on or off takes the words along.
    GameObject& words = ui::makeLabel(empty, album_names::kEmpty, {1300.0f, 200.0f}, 44);
    ui::placeAt(words, ui::kBottom, ui::kTop, {0.0f, -30.0f});
    labels.emplace_back(words.getComponent<Text>());
    empty.setActive(false);
    control.emptyNote = &empty;
}

// One picture full size, its name, the way back and Delete.
void buildViewer(GameObject& screen, AlbumControl& control, Labels& labels) {
    Ref<AlbumControl> self(&control);
    GameObject& viewer = screen.addChild(album_names::kViewer);
    ui::fillParent(viewer);
    // The colour fills the whole screen, while the layer below holds the design's proportions.
    viewer.addComponent<Image>().color = kNightPaper;  // takes every tap meant for the grid
    GameObject& layer = ui::makeFittedLayer(viewer, "AlbumViewerLayer", kDesign);
    GameObject& picture = ui::makePanel(layer, album_names::kViewerPicture, AlbumControl::kFullBox);
    picture.setAnchoredPosition({0.0f, -40.0f});
    auto& image = picture.addComponent<Image>();
    // Photos and paintings of any shape fit into the box without being stretched.
    image.preserveAspect = true;
    image.raycastTarget = false;
    GameObject& name =
        ui::makeLabel(layer, album_names::kViewerName, {1100.0f, 60.0f}, 32, kSoftLight);
    name.setAnchoredPosition({0.0f, kBandY});
    roundButton(layer, album_names::kBack, grownup_assets::kBackButton, {kBackX, kBandY}, [self] {
        if (self) self->closeViewer();
    });
    wideButton(
        layer, album_names::kDelete, grownup_assets::kQuitButton, {kWideButtonX, kBandY},
        "AlbumDelete",
        [self] {
            // Only asks: the deletion itself hangs on the confirm button of the question card.
            if (self) self->askDelete();
        },
        labels);
    control.viewer = &viewer;
    control.viewerPicture = &image;
    control.viewerName = name.getComponent<Text>();
    viewer.setActive(false);
}

// A dimmed screen with a card; the card, for its words and buttons.
GameObject& cardPanel(GameObject& screen, const char* name, GameObject*& card) {
    GameObject& panel = screen.addChild(name);
    ui::fillParent(panel);
    panel.addComponent<Image>().color = kDim;
    GameObject& layer = ui::makeFittedLayer(panel, std::string(name) + "Layer", kDesign);
    card = &ui::makeImage(layer, std::string(name) + "Card", grownup_assets::kAlbumCard);
    card->getComponent<Image>()->raycastTarget = false;
    panel.setActive(false);
    return panel;
}

GameObject& cardLine(GameObject& card, const char* key, Labels& labels) {
    GameObject& line = ui::makeLabel(card, key, kCardLineSize, 40);
    line.setAnchoredPosition({0.0f, 20.0f});
    labels.emplace_back(line.getComponent<Text>());
    return line;
}

// "Delete this picture?" and the note of a picture that went or would not go.
void buildQuestionAndNote(GameObject& screen, AlbumControl& control, Labels& labels) {
    Ref<AlbumControl> self(&control);
    GameObject* card = nullptr;
    // card is set anew by each cardPanel call, so the question must be complete before the note's
    // panel is made.
    control.confirm = &cardPanel(screen, album_names::kConfirm, card);
    cardLine(*card, "AlbumConfirmLine", labels);
    wideButton(
        *card, album_names::kConfirmKeep, grownup_assets::kWindowButton, {-220.0f, -170.0f},
        "AlbumConfirmKeep",
        [self] {
            if (self) self->cancelDelete();
        },
        labels);
    wideButton(
        *card, album_names::kConfirmDelete, grownup_assets::kQuitButton, {220.0f, -170.0f},
        "AlbumConfirmYes",
        [self] {
            if (self) self->confirmDelete();
        },
        labels);
    control.message = &cardPanel(screen, album_names::kMessage, card);
    // Both lines lie on the same spot of the card, so only one of them should be active when the
    // note is shown.
    control.vanishedLine = &cardLine(*card, album_names::kVanished, labels);
    control.failedLine = &cardLine(*card, album_names::kFailed, labels);
    wideButton(
        *card, album_names::kMessageClose, grownup_assets::kWindowButton, {0.0f, -170.0f},
        "AlbumMessageOk",
        [self] {
            if (self) self->closeMessage();
        },
        labels);
}

}  // namespace

AlbumControl& buildAlbumScreen(GameObject& parent) {
    Engine& engine = parent.boundEngine();
    GameObject& screen = parent.addChild(album_names::kScreen);
    ui::fillParent(screen);
    screen.addComponent<Image>().color = kPaper;  // over the whole panel, taking its taps
    // A grown-up's screen: the pretend call stays away and switch scanning waits.
    screen.addComponent<GrownUpScreen>();
    screen.addComponent<ScanExempt>();
    auto& control = screen.addComponent<AlbumControl>();
    control.album = kGalleryAlbum;
    // Without a gallery service the folder stays as the controller was created with it, and the
    // screen is still built.
    if (Gallery* gallery = engine.services().gallery.get())
        control.folder = gallery->albumFolder(control.album);
    Labels labels;
    GameObject& layer = ui::makeFittedLayer(screen, "AlbumLayer", kDesign);
    buildBand(layer, &control, labels);
    buildGrid(layer, control, labels);
    buildViewer(screen, control, labels);
    buildQuestionAndNote(screen, control, labels);
    // Must come after the last builder: the list is moved away here, and a label added later would
    // not reach the controller.
    control.translation = std::move(labels);
    return control;
}

}  // namespace bw
