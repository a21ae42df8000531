#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/math.h"

namespace bw {

// The colours the pen cycles through and how fast.
struct PenColours {
    std::vector<Color> colours;
    float speed = 10.0f;
};

// Red, orange, yellow, green, blue, purple, pink: the list the pen falls back to.
const std::vector<Color>& builtInPenColours();

// Reads {"colours": [{"name": ..., "rgba": [r, g, b, a]}, ...], "speed": s}. Entries that are
// not colours are skipped; fewer than two colours left gives the built-in list. Whatever was
// wrong with the file is told in one log line.
PenColours readPenColours(const std::filesystem::path& file);

}  // namespace bw
