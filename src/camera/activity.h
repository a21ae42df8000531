#pragma once

#include "shell/activity.h"

namespace bw {

namespace scenes {
inline constexpr const char* kCamera = "CameraScene";
}

// The camera, behind home icon 8.
ActivityDescriptor cameraActivity();

}  // namespace bw
