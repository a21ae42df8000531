#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace bw {

class Engine;
class GameObject;

// What automation sees of the scene: every object of the active scene, then of the persistent
// root, in hierarchy order, inactive ones included:
//   {"scene": "MainScene", "objects": [{"name", "path", "tag", "active", "rect": [x, y, w, h],
//     "components": [...], and where the object has them "picture", "sprite", "text", "on",
//     "playing", "clip", "state"}, ...]}
// "active" is active in hierarchy; "rect" the world bounds in canvas units, x and y its
// bottom-left corner (an object without a rectangle: its position, zero size); "path" the
// names from the root down, joined by "/".
nlohmann::json dumpScene(Engine& engine);

// One object as it appears in the dump.
nlohmann::json dumpObject(const GameObject& object, const std::string& path,
                          const std::filesystem::path& assetsRoot);

// The dump entry of an object named so (the first in dump order, active ones first) or, when
// the text holds a "/", the entry with that path. Null when there is none.
const nlohmann::json* findInDump(const nlohmann::json& dump, const std::string& nameOrPath);

// Reads one field of a dump entry as the scripts compare it: "x", "y", "w", "h", "cx", "cy"
// from the rectangle, booleans as "true"/"false", a field the object lacks (or null) as
// "none".
std::string dumpField(const nlohmann::json& entry, const std::string& field);
std::optional<double> dumpNumber(const nlohmann::json& entry, const std::string& field);
Vec2 dumpCentre(const nlohmann::json& entry);
// A number as the scripts show it: two decimals at most, no trailing zeros ("200", "1080.92").
std::string numberText(double value);

// A picture or clip file as the dump names it: relative to the assets folder when it is in
// there, else as it stands.
std::string assetPath(const std::filesystem::path& file, const std::filesystem::path& assetsRoot);

}  // namespace bw
