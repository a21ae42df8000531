#pragma once

#include "shell/activity.h"

namespace bw {

namespace scenes {
inline constexpr const char* kGameMain = "GameMain";
}

// The four learning boards in one scene, behind four home icons (numbers, alphabet, colours,
// fruits); any icon no other activity claims opens it too.
ActivityDescriptor gamesActivity();

}  // namespace bw
