/*
 * Checks the switch settings on their way between the settings store and the FocusSystem.
 * setSwitchAccess must act at once and store; applySwitchAccess without a value takes over what is
 * stored, and with one it acts for the run and stores nothing. storedSwitchAccess is the reading
 * side, which must turn a number out of range into its default and log it.
 */
#include "shell/switch_access.h"

#include <gtest/gtest.h>

#include "engine/core/services.h"
#include "engine/core/settings_store.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

class SwitchAccessTest : public testing::EngineTest {
  protected:
    FocusSystem& focus() { return *engine().subsystem<FocusSystem>(); }
};

TEST_F(SwitchAccessTest, StoredSettingsReachTheFocusAndSurviveARestart) {
    applySwitchAccess(engine());
    EXPECT_EQ(focus().switchMode(), SwitchMode::Off) << "off on a new install";
    EXPECT_EQ(focus().scanSeconds(), 2.0f);

    setSwitchAccess(engine(), {SwitchMode::OneSwitch, 4});
    EXPECT_EQ(focus().switchMode(), SwitchMode::OneSwitch);
    EXPECT_EQ(focus().scanSeconds(), 4.0f);
    settings().flush();
    // A second store on the same file stands for the next start of the app, so the flush has to
    // come first.
    SettingsStore again(settings().file());
    EXPECT_EQ(again.getInt(switch_access::kModeKey), 1);
    EXPECT_EQ(again.getInt(switch_access::kSpeedKey), 4);

    // For one run only: the store keeps what the grown-up chose.
    applySwitchAccess(engine(), SwitchAccess{SwitchMode::TwoSwitches, 1});
    EXPECT_EQ(focus().switchMode(), SwitchMode::TwoSwitches);
    EXPECT_EQ(settings().getInt(switch_access::kModeKey), 1);
}

TEST_F(SwitchAccessTest, ValuesOutOfRangeAreLoggedAndTheDefaultsUsed) {
    struct Case {
        int mode, seconds;
        SwitchMode wantMode;
        int wantSeconds;
    };
    for (Case c : {Case{3, 2, SwitchMode::Off, 2}, Case{-1, 9, SwitchMode::Off, 2},
                   Case{2, 0, SwitchMode::TwoSwitches, 2}, Case{1, 5, SwitchMode::OneSwitch, 5}}) {
        settings().setInt(switch_access::kModeKey, c.mode);
        settings().setInt(switch_access::kSpeedKey, c.seconds);
        logs().clear();
        SwitchAccess a = storedSwitchAccess(engine());
        EXPECT_EQ(a.mode, c.wantMode) << c.mode;
        EXPECT_EQ(a.seconds, c.wantSeconds) << c.seconds;
        // A log line is due when a value was replaced: {2, 0} keeps its mode but its seconds go
        // from 0 to 2, while {1, 5} passes unchanged.
        const bool bad = c.mode != static_cast<int>(c.wantMode) || c.seconds != c.wantSeconds;
        EXPECT_EQ(logs().contains("Settings: "), bad) << c.mode << " " << c.seconds;
    }
}

}  // namespace
}  // namespace bw
