#pragma once

#include <optional>

#include "engine/ui/focus.h"

namespace bw {

class Engine;

// Switch access as the grown-up set it, kept in the settings store.
namespace switch_access {
inline constexpr const char* kModeKey = "SwitchAccess";  // 0 off, 1 one switch, 2 two switches
inline constexpr const char* kSpeedKey = "ScanSeconds";  // 1 to 5
inline constexpr int kDefaultSeconds = 2;
}  // namespace switch_access

struct SwitchAccess {
    SwitchMode mode = SwitchMode::Off;
    int seconds = switch_access::kDefaultSeconds;
};

// The stored settings; a value out of range is logged and its default used.
SwitchAccess storedSwitchAccess(Engine& engine);
// Hands the stored settings to the focus (or, for this run only, the given ones).
void applySwitchAccess(Engine& engine, std::optional<SwitchAccess> runOnly = std::nullopt);
// Stores new settings and applies them at once.
void setSwitchAccess(Engine& engine, SwitchAccess access);
// What the focus runs with now: the stored settings, or this run's where the command line gave
// them.
SwitchAccess currentSwitchAccess(Engine& engine);
// A grown-up's choice of one of the two: stored and applied at once, while the other goes on as
// this run has it (a run-only speed stays run-only when the mode is chosen, and so on).
void chooseSwitchMode(Engine& engine, SwitchMode mode);
void chooseScanSeconds(Engine& engine, int seconds);

}  // namespace bw
