#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/picture.h"

namespace bw {

// The panel that shows the tapped item's picture, and its celebrations. Its animator follows
// three flags: idle, the pop with confetti, and balloons floating up (the colours game).
namespace object_panel {

inline constexpr const char* kIdleFlag = "isIdle";
inline constexpr const char* kCorrectFlag = "isCorrect";
inline constexpr const char* kBalloonFlag = "isBalloon";

inline constexpr const char* kIdleState = "Idle";
inline constexpr const char* kPopState = "Pop";
inline constexpr const char* kShineState = "Shine";
inline constexpr const char* kBalloonRiseState = "BalloonRise";
inline constexpr const char* kBalloonFloatState = "BalloonFloat";

inline constexpr Vec2 kSize{520.0f, 520.0f};

// The panel, hidden, with its pivot at rest on restPosition of its parent. balloonLooks are
// the pictures of the small balloons that rise beside the big one.
GameObject& build(GameObject& parent, Vec2 restPosition, const std::vector<Sprite>& balloonLooks);

}  // namespace object_panel
}  // namespace bw
