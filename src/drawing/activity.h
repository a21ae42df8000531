#pragma once

#include "shell/activity.h"

namespace bw {

namespace scenes {
inline constexpr const char* kDrawing = "ExampleDrawingScene";
}

// The drawing canvas, behind home icon 3.
ActivityDescriptor drawingActivity();

}  // namespace bw
