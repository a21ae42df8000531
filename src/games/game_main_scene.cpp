/*
 * Builds the games screen in one pass: game records come first, then the layers that read them,
 * and GameMainControl receives pointers to the parts. The order matters, because the boards take
 * their button face from control.games and the small balloons take their looks from the colours
 * record. Missing content does not stop the build: a game without it gets a blank record, and a
 * missing catalogue leaves them all blank.
 */
#include "games/game_main_scene.h"

#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "games/game_boards.h"
#include "games/game_content.h"
#include "games/game_kinds.h"
#include "games/game_main_control.h"
#include "games/object_panel.h"
#include "shell/activity_control.h"
#include "shell/common_used.h"
#include "shell/ui_builders.h"

namespace bw {

namespace {

// The games' music: entry 0 numbers, 1 alphabet, 2 fruits and vegetables.
constexpr const char* kMusic[] = {"music/numbers.ogg", "music/alphabet.ogg", "music/fruits.ogg"};
constexpr int kSmallBalloonLooks = 5;

// Layout on the 1920 x 1080 design, from the bottom left: the board on the left, the
// picture on the right.
constexpr Vec2 kDesign{1920.0f, 1080.0f};
constexpr Vec2 kBoardCentre{640.0f, 450.0f};
// With object_panel::kSize 520 wide, the picture spans x 1300 to 1820 at rest, 100 short of the
// right edge.
constexpr Vec2 kPanelRest{1560.0f, 500.0f};

// The result points into the vector, so it holds only while content is alive and unchanged. If two
// entries share an order, the first wins.
const GameContent* contentOfBoard(const std::vector<GameContent>& content, int order) {
    for (const auto& game : content)
        if (game.order == order) return &game;
    return nullptr;
}

Game buildRecord(Engine& engine, const GameContent* content) {
    Game game;
    // A blank record is still returned, so that games[order] keeps matching its board when one
    // game has no content.
    if (!content) return game;
    AssetLoader& assets = engine.assets();
    game.gameIndex = content->iconIndex;
    game.title = content->id;
    game.bgSprite = assets.picture(content->background);
    // Pictures that do not load are left out here, while the button faces below keep their place
    // even when null, so face 0 stays face 0.
    for (const auto& item : content->items)
        if (auto picture = assets.picture(item.picture)) game.objectSprite.push_back(picture);
    for (const auto& face : content->buttonFaces)
        game.btnSprite.push_back(assets.picture(face));
    return game;
}

// The colours game's balloons, a few of its colours, for the ones that float past.
std::vector<Sprite> smallBalloonLooks(const Game& colours) {
    std::vector<Sprite> looks;
    const auto& all = colours.objectSprite;
    // Takes every second picture, to at most five: ten colours give 0, 2, 4, 6 and 8, while six
    // give only 0, 2 and 4.
    for (std::size_t i = 0; i < all.size() && looks.size() < kSmallBalloonLooks; i += 2)
        looks.push_back(all[i]);
    return looks;
}

GameObject& buildBackdrop(GameObject& screen, Engine& engine, const GameContent* colours) {
    GameObject& backdrop = screen.addChild("ColorFlagBg");
    backdrop.makeRect();
    auto& image = backdrop.addComponent<Image>();
    image.raycastTarget = false;
    if (colours && !colours->backdrop.empty())
        image.sprite = engine.assets().picture(colours->backdrop);
    // Without a picture the image is made clear, so nothing is drawn, yet the object exists and
    // colorFlagBg can point to it.
    if (image.sprite)
        image.setNativeSize();
    else
        image.color = kClear;
    ui::pinAt(backdrop, ui::kTop);
    backdrop.setActive(false);
    return backdrop;
}

GameObject& buildButtonPanel(GameObject& screen, Engine& engine, GameMainControl& control,
                             const std::vector<GameContent>& content) {
    GameObject& panel = ui::makePanel(screen, "ButtonPanel", game_boards::kArea);
    ui::placeAt(panel, ui::kBottomLeft, ui::kCentre, kBoardCentre);
    for (const auto& kind : kGameKinds) {
        // Indexed without a check: control.games must already hold a record for every kind's
        // order.
        const Game& record = control.games[static_cast<std::size_t>(kind.order)];
        Sprite normal = record.btnSprite.empty() ? nullptr : record.btnSprite[0];
        game_boards::build(panel, engine, control, kind, contentOfBoard(content, kind.order),
                           normal);
    }
    return panel;
}

}  // namespace

void buildGameMainScene(Scene& scene) {
    Engine& engine = scene.engine();
    auto catalogue = engine.assets().catalogue();
    const std::vector<GameContent> content =
        catalogue ? loadGameContent(*catalogue) : std::vector<GameContent>{};

    GameObject& canvas = ui::makeCanvas(scene, "GameMainCanvas");
    const GameContent* first = contentOfBoard(content, 0);
    GameObject& background =
        ui::makeFullScreenImage(canvas, "Background", first ? first->background : "");

    GameObject& screen = ui::makeFittedLayer(canvas, "GameMainScreen", kDesign);

    auto& control = screen.addComponent<GameMainControl>();
    // Pushed in order from 0, which makes the position in games equal to the board's order.
    for (int order = 0; order < kBoardCount; ++order)
        control.games.push_back(buildRecord(engine, contentOfBoard(content, order)));
    for (const char* music : kMusic)
        control.bgmAudioClips.push_back(engine.assets().clip(music));
    control.backgroundImg = background.getComponent<Image>();

    control.colorFlagBg = &buildBackdrop(screen, engine, contentOfBoard(content, kColorsOrder));
    control.buttonPanel = &buildButtonPanel(screen, engine, control, content);
    GameObject& panel = object_panel::build(
        screen, kPanelRest,
        smallBalloonLooks(control.games[static_cast<std::size_t>(kColorsOrder)]));
    control.objectPanel = panel.getComponent<Image>();

    buildHomeButton(screen, control);
    // Comes last, once the canvas holds the labels of everything built above.
    translateBuiltLabels(canvas);
}

}  // namespace bw
