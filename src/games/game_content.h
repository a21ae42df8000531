#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

class AssetCatalogue;

// One item of a board: its answer button's object name, the picture on the button and the big
// picture the panel shows. Paths are relative to the assets folder.
struct GameItem {
    std::string id;
    std::string button;
    std::string picture;
};

// A board as the content describes it (assets/games.json), items in button order.
struct GameContent {
    std::string id;
    int order = 0;      // the board's number
    int iconIndex = 0;  // the home icon that opens it
    int columns = 1;    // suggested grid width
    std::string background;
    std::array<std::string, 2> buttonFaces;  // [0] normal, [1] tapped
    std::string backdrop;                    // shown behind the board; may be empty
    std::vector<GameItem> items;
};

// The boards of the content file. A file that is not JSON or has no games list gives nothing
// and a reason in error; a game or an item with missing or mistyped fields is left out with
// one log line, the rest stay.
std::optional<std::vector<GameContent>> parseGameContent(std::string_view text, std::string* error);

// The boards from the catalogue's "games.json"; none (with one log line) when it is missing or
// broken.
std::vector<GameContent> loadGameContent(const AssetCatalogue& catalogue);

}  // namespace bw
