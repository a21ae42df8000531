#pragma once

#include "shell/activity.h"

namespace bw {

namespace scenes {
inline constexpr const char* kPet = "PetScene";
}

// The dog, behind home icon 6.
ActivityDescriptor petActivity();

}  // namespace bw
