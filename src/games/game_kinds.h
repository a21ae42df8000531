#pragma once

#include <array>

namespace bw {

// What sets each learning game apart, by the home icon that opens it.
struct GameKind {
    int iconIndex;
    int order;                // its record in the games list and its board's number
    int musicEntry;           // in the scene's music list; -1 for none
    const char* voicePrefix;  // the voice set's label is this and the language code
    bool swapsFaces;          // the tapped button shows the tapped face
    bool nestedRows;          // the board holds rows of buttons, not the buttons themselves
};

inline constexpr int kBoardCount = 4;
inline constexpr int kColorsOrder = 2;

inline constexpr std::array<GameKind, kBoardCount> kGameKinds = {{
    {0, 0, 0, "Numbers_", true, false},
    {1, 1, 1, "Alphabets_", true, true},
    {2, kColorsOrder, -1, "Colors_", false, false},
    {5, 3, 2, "FruitsVeggies_", true, true},
}};

// The game of a home icon; null for an icon that opens no game.
inline const GameKind* gameKindForIcon(int iconIndex) {
    for (const auto& kind : kGameKinds)
        if (kind.iconIndex == iconIndex) return &kind;
    return nullptr;
}

}  // namespace bw
