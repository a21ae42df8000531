#pragma once

#include "engine/automation/monkey.h"

namespace bw {

// The monkey for this app: its home scene and the buttons that lead back from every overlay
// and activity, the overlays' first.
Monkey::Options appMonkeyOptions();

}  // namespace bw
