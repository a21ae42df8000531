/*
 * Builds one board of answer buttons from a game's content, sized by its item count and scaled
 * down where it would overflow its area. gridFor() settles the columns, rows and scale, slot()
 * places each button from the grid's centre, and buildAnswerButton() wires the face, the voice and
 * the tap. The object tree made here is a contract: GameMainControl finds the buttons by walking
 * it and matches pictures by the buttons' names.
 */
#include "games/game_boards.h"

#include <algorithm>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "games/game_content.h"
#include "games/game_kinds.h"
#include "games/game_main_control.h"
#include "phone_chrome/button_utils.h"
#include "shell/ui_builders.h"

namespace bw::game_boards {

namespace {

constexpr float kPitch = 200.0f;  // from one button's centre to the next
constexpr Vec2 kFaceSize{180.0f, 180.0f};
constexpr const char* kBoardNames[kBoardCount] = {"NumbersBoard", "AlphabetBoard", "ColorsBoard",
                                                  "FruitsBoard"};

struct Grid {
    int columns = 1;
    int rows = 0;
    Vec2 size;
    float scale = 1.0f;
};

Grid gridFor(const GameContent* content) {
    Grid g;
    const int count = content ? static_cast<int>(content->items.size()) : 0;
    // At least one column even without items, so the division below is sound, and never more
    // columns than items, so a small board stays centred.
    g.columns = std::max(1, std::min(content ? content->columns : 1, std::max(count, 1)));
    // Rounds up: 7 items in 3 columns need (7 + 2) / 3 = 3 rows.
    g.rows = (count + g.columns - 1) / g.columns;
    g.size = {static_cast<float>(g.columns) * kPitch, static_cast<float>(g.rows) * kPitch};
    // Boards only shrink: 5 rows are 1000 units high, so the scale is at most 820 / 1000 = 0.82.
    // An empty board has no height to divide by and keeps 1.
    if (g.rows > 0) g.scale = std::min({1.0f, kArea.x / g.size.x, kArea.y / g.size.y});
    return g;
}

// Where the button at (row, column) sits, from the grid's centre; a short last row is centred.
Vec2 slot(const Grid& g, int count, int row, int column) {
    // With 7 items in 3 columns the last row holds one button, which lands at x = 0, while a full
    // row gets -200, 0 and 200. Row 0 is the top one, at y = 200.
    const int inRow = std::min(g.columns, count - row * g.columns);
    return {(static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * kPitch,
            (static_cast<float>(g.rows - 1) * 0.5f - static_cast<float>(row)) * kPitch};
}

GameObject& buildAnswerButton(GameObject& parent, Engine& engine, GameMainControl& control,
                              const GameItem& item, const Sprite& normalFace, bool ownFace) {
    GameObject& button = ui::makePanel(parent, item.id, kFaceSize);
    auto& face = button.addComponent<Image>();
    if (ownFace) {
        face.sprite = engine.assets().picture(item.button);
    } else {
        face.sprite = normalFace;
        GameObject& picture = ui::makeImage(button, "Item", item.button);
        // The picture lies over the face, so it must let the tap through to the button.
        picture.getComponent<Image>()->raycastTarget = false;
    }
    // Needs the sprite set above, as the size is taken from it.
    face.setNativeSize();

    auto& voice = button.addComponent<AudioSource>();
    voice.outputGroup = "Sfx";
    auto& tap = button.addComponent<Button>();
    // The listener holds Refs and tests both at the tap, rather than relying on plain references
    // to the control and the button.
    tap.addListener([ctl = Ref<GameMainControl>(&control), self = Ref<Button>(&tap)] {
        if (ctl && self) ctl->CheckAnswer(*self);
    });
    addPressPulse(button);
    return button;
}

}  // namespace

GameObject& build(GameObject& parent, Engine& engine, GameMainControl& control,
                  const GameKind& kind, const GameContent* content, const Sprite& normalFace) {
    const Grid g = gridFor(content);
    GameObject& board =
        ui::makePanel(parent, kBoardNames[static_cast<std::size_t>(kind.order)], g.size);
    // Stays hidden until GameMainControl::showBoard() turns on the one that was chosen.
    board.setActive(false);

    // A board of rows holds them three levels down, as its frame, its grid and the rows.
    GameObject* holder = &board;
    // answerButtons() reaches the rows through the first child at each level, so nothing may be
    // put ahead of them.
    if (kind.nestedRows) {
        GameObject& frame = ui::makePanel(board, "Frame", g.size);
        GameObject& grid = ui::makePanel(frame, "Grid", g.size);
        holder = &ui::makePanel(grid, "Rows", g.size);
        grid.setLocalScale({g.scale, g.scale, 1.0f});
    } else {
        board.setLocalScale({g.scale, g.scale, 1.0f});
    }
    // The empty board still takes its place among the parent's children, which keeps the later
    // boards' indices right.
    if (!content) return board;

    const int count = static_cast<int>(content->items.size());
    const bool ownFace = !kind.swapsFaces;
    for (int row = 0; row < g.rows; ++row) {
        GameObject* rowHolder = holder;
        if (kind.nestedRows) {
            rowHolder = &ui::makePanel(*holder, "Row" + std::to_string(row), {g.size.x, kPitch});
            // The row carries the height and its buttons only the x offset; giving both the y
            // would count it twice.
            rowHolder->setAnchoredPosition({0.0f, slot(g, count, row, 0).y});
        }
        for (int column = 0; column < g.columns; ++column) {
            const int i = row * g.columns + column;
            if (i >= count) break;
            GameObject& button =
                buildAnswerButton(*rowHolder, engine, control,
                                  content->items[static_cast<std::size_t>(i)], normalFace, ownFace);
            Vec2 at = slot(g, count, row, column);
            button.setAnchoredPosition(kind.nestedRows ? Vec2{at.x, 0.0f} : at);
        }
    }
    return board;
}

}  // namespace bw::game_boards
