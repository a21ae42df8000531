#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/picture.h"

namespace bw {

class Engine;
class GameMainControl;
struct GameContent;
struct GameKind;

// The boards of answer buttons. Each button is named as its item, carries its face, its voice's
// audio source and (except in the colours game, whose buttons are their own pictures) the
// item's picture on the face; a tap goes to CheckAnswer.
namespace game_boards {

// The room a board has, in canvas units; boards shrink to fit it.
inline constexpr Vec2 kArea{1180.0f, 820.0f};

// The board of a game, hidden, centred on the parent's point at: its buttons as direct children,
// or for a board of rows, in Frame/Grid/Rows/Row<n>. content may be null: an empty board keeps
// the place of a game the content lacks.
GameObject& build(GameObject& parent, Engine& engine, GameMainControl& control,
                  const GameKind& kind, const GameContent* content, const Sprite& normalFace);

}  // namespace game_boards
}  // namespace bw
