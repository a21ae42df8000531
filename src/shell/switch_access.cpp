/*
 * Moves the switch mode and scan interval between the settings store and the FocusSystem. The
 * running values may differ from the stored ones, so the choose functions start from the running
 * pair, change one value, store only that one and apply both.
 */
#include "shell/switch_access.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/core/settings_store.h"

namespace bw {

SwitchAccess storedSwitchAccess(Engine& engine) {
    SettingsStore& store = *engine.services().settings;
    SwitchAccess a;
    const int mode = store.getInt(switch_access::kModeKey, 0);
    // Checked before the cast; a value out of range is logged and leaves the default in place.
    if (mode >= 0 && mode <= 2)
        a.mode = static_cast<SwitchMode>(mode);
    else
        logWarning(std::string("Settings: ") + switch_access::kModeKey + " " +
                   std::to_string(mode) + " is not 0, 1 or 2; switch access stays off");
    const int seconds = store.getInt(switch_access::kSpeedKey, switch_access::kDefaultSeconds);
    if (seconds >= 1 && seconds <= 5)
        a.seconds = seconds;
    else
        logWarning(std::string("Settings: ") + switch_access::kSpeedKey + " " +
                   std::to_string(seconds) + " is not 1 to 5; scanning every " +
                   std::to_string(switch_access::kDefaultSeconds) + " s");
    return a;
}

void applySwitchAccess(Engine& engine, std::optional<SwitchAccess> runOnly) {
    auto* focus = engine.subsystem<FocusSystem>();
    if (!focus) return;
    // Values given for this run are applied without being stored.
    const SwitchAccess a = runOnly ? *runOnly : storedSwitchAccess(engine);
    focus->setSwitchMode(a.mode, static_cast<float>(a.seconds));
}

void setSwitchAccess(Engine& engine, SwitchAccess access) {
    SettingsStore& store = *engine.services().settings;
    store.setInt(switch_access::kModeKey, static_cast<int>(access.mode));
    store.setInt(switch_access::kSpeedKey, access.seconds);
    // Reads the store back, so the new values pass the range checks in storedSwitchAccess.
    applySwitchAccess(engine);
}

SwitchAccess currentSwitchAccess(Engine& engine) {
    auto* focus = engine.subsystem<FocusSystem>();
    if (!focus) return storedSwitchAccess(engine);
    // Rounded, as a plain cast would turn 2.9999 into 2.
    return {focus->switchMode(), static_cast<int>(std::lround(focus->scanSeconds()))};
}

void chooseSwitchMode(Engine& engine, SwitchMode mode) {
    SwitchAccess a = currentSwitchAccess(engine);
    a.mode = mode;
    // With 2 s running and 4 s stored, choosing a mode keeps 2 s running and leaves 4 s in the
    // store.
    engine.services().settings->setInt(switch_access::kModeKey, static_cast<int>(mode));
    applySwitchAccess(engine, a);
    // Indexed by the mode's value, so the order must follow SwitchMode.
    static constexpr const char* kNames[] = {"off", "one switch", "two switches"};
    logInfo(std::string("Switch access: ") + kNames[static_cast<int>(mode)]);
}

void chooseScanSeconds(Engine& engine, int seconds) {
    SwitchAccess a = currentSwitchAccess(engine);
    // 0 becomes 1 and 9 becomes 5, which storedSwitchAccess will accept.
    a.seconds = std::clamp(seconds, 1, 5);
    engine.services().settings->setInt(switch_access::kSpeedKey, a.seconds);
    applySwitchAccess(engine, a);
    logInfo("Switch access: scanning every " + std::to_string(a.seconds) + " s");
}

}  // namespace bw
