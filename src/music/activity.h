#pragma once

#include "shell/activity.h"

namespace bw {

namespace scenes {
inline constexpr const char* kMusic = "MusicScene";
}

// The music composer, behind home icon 4.
ActivityDescriptor musicActivity();

}  // namespace bw
