/*
 * Reads the boards from games.json into GameContent records, tolerating faults at the smallest
 * level it can. A bad item costs only itself, a bad game costs that game, and an unreadable file
 * or one without a games list costs everything. The field helpers return nothing for a missing or
 * mistyped value, and their callers decide whether that is fatal or has a default. Problems gather
 * in one list and are logged together at the end of the parse.
 */
#include "games/game_content.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/asset_catalogue.h"
#include "engine/core/file_read.h"
#include "engine/core/json.h"
#include "engine/core/log.h"

namespace bw {

namespace {

using nlohmann::json;

constexpr const char* kContentFile = "games.json";

std::optional<std::string> stringField(const json& object, const char* key) {
    auto it = object.find(key);
    // A wrong type counts the same as a missing key, so get() is reached only for a string and
    // cannot throw a type error.
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<int> intField(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    // A number past int's range would wrap into another board's or icon's number.
    const bool fits = it->is_number_unsigned()
                          ? it->get<std::uint64_t>() <= std::numeric_limits<int>::max()
                          : it->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                it->get<std::int64_t>() <= std::numeric_limits<int>::max();
    // 4294967298, for example, gives nothing here instead of turning into 2, the colours game. A
    // required field then rejects its game, while columns falls back to 1.
    if (!fits) return std::nullopt;
    return it->get<int>();
}

std::optional<GameItem> parseItem(const json& item) {
    if (!item.is_object()) return std::nullopt;
    auto id = stringField(item, "id");
    auto button = stringField(item, "button");
    auto picture = stringField(item, "picture");
    // Only the id must be non-empty, since it becomes the button's object name and the key to its
    // picture; the two paths need only be strings.
    if (!id || id->empty() || !button || !picture) return std::nullopt;
    return GameItem{*id, *button, *picture};
}

std::optional<GameContent> parseGame(const json& game, std::string* why,
                                     std::vector<std::string>& problems) {
    if (!game.is_object()) {
        *why = "is not an object";
        return std::nullopt;
    }
    GameContent out;
    auto id = stringField(game, "id");
    auto order = intField(game, "order");
    auto icon = intField(game, "iconIndex");
    auto background = stringField(game, "background");
    // An id, order, icon or background of the wrong type ends the game here, before its items are
    // looked at, so a rejected game adds one problem and none for its items.
    if (!id || !order || !icon || !background) {
        *why = "needs id, order, iconIndex and background";
        return std::nullopt;
    }
    out.id = *id;
    out.order = *order;
    out.iconIndex = *icon;
    out.background = *background;
    // Missing, mistyped, zero and negative counts all become 1.
    out.columns = std::max(1, intField(game, "columns").value_or(1));
    out.backdrop = stringField(game, "backdrop").value_or("");

    auto faces = game.find("buttonFaces");
    // The size is tested before the first two entries are read; further faces are ignored.
    if (faces == game.end() || !faces->is_array() || faces->size() < 2 ||
        !(*faces)[0].is_string() || !(*faces)[1].is_string()) {
        *why = "needs two button faces";
        return std::nullopt;
    }
    out.buttonFaces = {(*faces)[0].get<std::string>(), (*faces)[1].get<std::string>()};

    auto items = game.find("items");
    if (items == game.end() || !items->is_array()) {
        *why = "has no items list";
        return std::nullopt;
    }
    // The reported index is the position in the file, counting items already left out. A game
    // whose items all fail is still kept, with an empty board.
    for (std::size_t i = 0; i < items->size(); ++i) {
        if (auto item = parseItem((*items)[i]))
            out.items.push_back(std::move(*item));
        else
            problems.push_back("game " + out.id + " item " + std::to_string(i) +
                               " needs an id, a button and a picture; left out");
    }
    return out;
}

}  // namespace

std::optional<std::vector<GameContent>> parseGameContent(std::string_view text,
                                                         std::string* error) {
    JsonRead read = parseJson(text);
    if (!read.ok()) {
        // Any error that starts with kNotJson is cut to that prefix, dropping the parser's detail;
        // other read errors pass through whole.
        if (error) *error = read.error.starts_with(kNotJson) ? kNotJson : read.error;
        return std::nullopt;
    }
    const json& doc = read.doc;
    // The iterator means something only for an object, so the check below tests the type again
    // before using it.
    auto games = doc.is_object() ? doc.find("games") : doc.end();
    if (!doc.is_object() || games == doc.end() || !games->is_array()) {
        if (error) *error = "needs a 'games' list";
        return std::nullopt;
    }
    std::vector<GameContent> out;
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < games->size(); ++i) {
        std::string why;
        // parseGame() fills why on each path that returns nothing, so the message names its
        // reason.
        if (auto game = parseGame((*games)[i], &why, problems))
            out.push_back(std::move(*game));
        else
            problems.push_back("game " + std::to_string(i) + " " + why + "; left out");
    }
    // Read at every visit of the games screen: the same problems are news only once.
    logProblemsOnce(LogLevel::Warning, kContentFile, problems);
    return out;
}

std::vector<GameContent> loadGameContent(const AssetCatalogue& catalogue) {
    auto file = catalogue.resolve(kContentFile);
    if (!file) {
        logError("GameMain: no games.json in the assets; the boards stay empty");
        return {};
    }
    // The size limit applies while reading, before any parsing is tried.
    FileRead read = readRegularFile(*file, JsonLimits::kMaxBytes);
    std::string error = read.ok() ? "" : read.error;
    // A failed read skips the parser, so error still holds the read's own reason; otherwise
    // parseGameContent() fills it on failure.
    auto games = read.ok() ? parseGameContent(read.text, &error) : std::nullopt;
    if (!games) {
        logOnce(LogLevel::Error,
                "GameMain: games.json is unusable (" + error + "); the boards stay empty");
        return {};
    }
    // Moves the list out of the optional instead of copying every board.
    return std::move(*games);
}

}  // namespace bw
