/*
 * Works the grown-ups' settings panel with taps, drags and keys. The usual path is boot(), then
 * the number gate, then one control, after which the stored setting and the live part it steers
 * (mixer, focus scan, analytics log, labels or opened links) are checked together. A setting that
 * should hold from the start is written before boot(), and run-only choices are handed over
 * without being stored. Reads of stored settings pass -1 as the default, so a key that was never
 * written can't be mistaken for a 0. The last test needs no app: it checks the text escaping
 * behind the feedback mail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/analytics.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/focus.h"
#include "engine/ui/slider.h"
#include "grownup/feedback_mail.h"
#include "grownup/grownup_config.h"
#include "grownup/grownup_fixture.h"
#include "grownup/grownup_setup.h"
#include "grownup/link_note.h"
#include "grownup/parent_auth.h"
#include "grownup/parent_gate_builder.h"
#include "grownup/settings_control.h"
#include "grownup/settings_panel_builder.h"
#include "shell/sound_levels.h"
#include "shell/switch_access.h"

namespace bw {
namespace {

// Adds nothing to the shared fixture. It gives these tests a suite name of their own and is the
// base from which the fixtures below get boot(), openSettings() and the other helpers.
class SettingsPanelTest : public testing::GrownUpTest {};

// While the gate is shut, a grown-up button says "not now" with a shake and opens nothing.
TEST_F(SettingsPanelTest, AShutGateShakesTheGrownUpButtonInstead) {
    boot();
    GameObject* pad = nullptr;
    // The wrong answers add up over several rounds. The lock is waited out before the digits and
    // again after them, so that each round types into a gate that listens.
    for (int wrong = 0; wrong < ParentAuth::kWrongAnswersToShut; ++wrong) {
        tapObject("GoMoreApps");
        ASSERT_TRUE(stepUntil([&] { return gate().isOpen() && !gate().locked(); }));
        pad = gate().popUp->find(gate_names::kNumberPad);
        // A copy, so the three values stay put while the taps go in, whatever the gate does with
        // its own challenge meanwhile.
        std::vector<int> right(gate().challenge());
        // The right digits with the first two swapped: a challenge of 4, 7, 2 is entered as 7, 4,
        // 2. The values are also the child numbers of the keys on the pad.
        for (int index : {right[1], right[0], right[2]})
            tap(centreOf(*pad->child(index)));
        stepSeconds(0.6);
        ASSERT_TRUE(stepUntil([&] { return !gate().locked(); }, 90));
    }
    ASSERT_TRUE(gate().isShut());
    // Counted only now, because the rounds above went through the gate and may have disarmed the
    // calls themselves. The check after the loop then shows that a shaking button leaves them
    // alone.
    const int disarmed = calls().disarmed;
    for (const char* button : {"openSettingPanel", "GoMoreApps"}) {
        SCOPED_TRACE(button);
        tapObject(button);
        float widest = 0.0f;
        // A shake swings through zero, so one sample could catch the button upright. The largest
        // tilt over 30 frames is kept instead, without regard to its side.
        for (int frame = 0; frame < 30; ++frame) {
            stepFrames(1);
            widest = std::max(widest, std::abs(named(button).localEulerAngles().z));
        }
        EXPECT_GT(widest, 3.0f);
        stepSeconds(0.5);
        // The shake must end where it began; a leftover angle would leave the button crooked on
        // the home screen.
        EXPECT_NEAR(named(button).localEulerAngles().z, 0.0f, 0.01f);
        EXPECT_FALSE(gate().gameObject().activeSelf());
    }
    EXPECT_EQ(calls().disarmed, disarmed);
    // The shut time began before the shakes, which have used up part of it, so a full kShutSeconds
    // from here runs past its end.
    stepSeconds(ParentAuth::kShutSeconds);
    passGateFrom("openSettingPanel");
    EXPECT_TRUE(panel().activeInHierarchy());
}

TEST_F(SettingsPanelTest, TheSettingsButtonLeadsThroughTheGateToThePanelAndBack) {
    boot();
    EXPECT_FALSE(panel().activeSelf());
    const int disarmedBefore = calls().disarmed;
    passGateFrom("openSettingPanel");
    EXPECT_EQ(calls().disarmed, disarmedBefore + 1);
    // The button leaves a 1 here and GoMoreApps leaves a 0, which is how the one gate knows where
    // to lead once it is passed.
    EXPECT_EQ(home().currentState, 1);
    EXPECT_TRUE(panel().activeInHierarchy());
    EXPECT_EQ(music().clip(), home().settingBGM);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(analytics().countEvent(analytics::kEventScreenView, "setting_scene"), 1);
    auto views = analytics().events();
    EXPECT_EQ(views.back().param(analytics::kParamScreenClass), "setting_scene");
    // Calls stay disarmed while the panel is open. They are armed again by closing it, as the
    // count of 1 below shows.
    EXPECT_EQ(calls().armed, 0);

    // The backdrop keeps taps off the home screen around the board.
    tapObject("openSettingPanel");
    EXPECT_FALSE(gate().gameObject().activeSelf());
    EXPECT_EQ(calls().disarmed, disarmedBefore + 1);

    tapObject(settings_names::kClose);
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_TRUE(bgm().isMainMusic());
    EXPECT_EQ(music().clip(), bgm().mainMusicClip);
    EXPECT_EQ(calls().armed, 1);
    EXPECT_TRUE(urls().urls().empty());
}

TEST_F(SettingsPanelTest, ClosingTheGateOpensNothing) {
    boot();
    // Set to 1 by hand so that the 0 checked at the end can only come from the tap on GoMoreApps,
    // not from a value that was there already.
    home().currentState = 1;
    tapObject("GoMoreApps");
    // The close button is tapped only once the gate is fully open and unlocked, so the tap can't
    // be lost to the opening.
    ASSERT_TRUE(stepUntil([&] { return gate().isOpen() && !gate().locked(); }));
    tap(centreOf(*gate().popUp->find(gate_names::kClose)));
    stepSeconds(1.5);
    EXPECT_FALSE(gate().gameObject().activeSelf());
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_TRUE(urls().urls().empty());
    EXPECT_EQ(home().currentState, 0);  // stored before the gate opened
    EXPECT_EQ(calls().armed, 1);        // the gate's close re-arms the call
}

// Ends a parameterised test's name with the case's name, as in "/Amazon", instead of a bare
// number. gtest needs these names to be unique within a suite and made of plain letters and
// digits.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// One way the app may have been installed, with the two links expected for it: moreApps after the
// home screen's button, rate after the panel's. An empty installer means the system names none.
struct StoreCase {
    std::string name;
    std::optional<std::string> installer;
    std::string moreApps;
    std::string rate;
};

// gtest finds this by its argument type and uses it in failure messages, which would otherwise
// show the struct as raw bytes.
void PrintTo(const StoreCase& c, std::ostream* out) {
    *out << c.name;
}

// SettingsPanelTest already brings in the gtest base class, so only the parameter interface, which
// supplies GetParam(), is added.
class SettingsStoreLinkTest : public SettingsPanelTest,
                              public ::testing::WithParamInterface<StoreCase> {};

TEST_P(SettingsStoreLinkTest, MoreAppsAndRateOpenTheStoreTheAppCameFrom) {
    const StoreCase& c = GetParam();
    boot(c.installer);
    passGateFrom("GoMoreApps");
    // More apps goes from the gate straight to the store: one link is opened, the panel stays
    // closed and the calls are armed again at once.
    ASSERT_EQ(urls().urls(), std::vector<std::string>{c.moreApps});
    EXPECT_EQ(calls().armed, 1);
    EXPECT_FALSE(panel().activeSelf());

    openSettings();
    tapObject(settings_names::kRate);
    // Links pile up in the order they were opened, so the rating's is at index 1. The size is
    // asserted first because the next line indexes without a check.
    ASSERT_EQ(urls().urls().size(), 2u);
    EXPECT_EQ(urls().urls()[1], c.rate);
    // Unlike the rating prompt, this rating never silences the prompt.
    EXPECT_FALSE(settings().hasKey("AskForRate"));
    // Neither key may appear at all; a key holding a harmless value would fail here too.
    EXPECT_FALSE(settings().hasKey("AppVersion"));
}

const std::string kPlay(kGrownUpConfig.otherAppGooglePlayUrl);
const std::string kId(kGrownUpConfig.appIdentifier);

// Of these cases only Amazon's installer gets amzn links, which name the other app by its asin but
// this app by its identifier. With no installer the same pair is expected as for Google Play, so
// that store is the fallback.
INSTANTIATE_TEST_SUITE_P(
    Stores, SettingsStoreLinkTest,
    ::testing::Values(
        StoreCase{"Amazon", "com.amazon.venezia",
                  "amzn://apps/android?asin=" + std::string(kGrownUpConfig.otherAppAmazonAsin),
                  "amzn://apps/android?p=" + kId},
        StoreCase{"GooglePlay", "com.android.vending", kPlay, "market://details?id=" + kId},
        StoreCase{"NoInstaller", std::nullopt, kPlay, "market://details?id=" + kId}),
    caseName<StoreCase>);

// The stored "Music" value before the start and the state the switch must show when the panel
// first wakes.
struct MusicCase {
    std::string name;
    int stored;
    bool onAtWake;
};

void PrintTo(const MusicCase& c, std::ostream* out) {
    *out << c.name;
}

class SettingsMusicTest : public SettingsPanelTest,
                          public ::testing::WithParamInterface<MusicCase> {};

TEST_P(SettingsMusicTest, TheSwitchMovesTheHandleSwapsTheBackgroundStoresAndSetsTheMixer) {
    const MusicCase& c = GetParam();
    // Has to come before boot(), so that the app starts with the value already stored.
    settings().setInt("Music", c.stored);
    boot();
    GameObject& handle = named(settings_names::kHandle);
    // Read before the panel is first opened, while the handle is still where it was built. That is
    // the off side even when Music is stored as 1; the move to the on side comes with the opening.
    const Vec2 offPlace = handle.anchoredPosition();
    // The two places mirror each other about the middle of the switch: off at x = -30 would mean
    // on at x = 30.
    const Vec2 onPlace = -offPlace;
    ASSERT_LT(offPlace.x, 0.0f);
    Image& background = *named(settings_names::kToggle).getComponent<Image>();
    const Sprite onLook = settingsControl().backgroundColor[0];
    const Sprite offLook = settingsControl().backgroundColor[1];
    ASSERT_NE(onLook, nullptr);
    // If both looks were the same picture, the background checks below would pass without proving
    // a swap.
    ASSERT_NE(offLook, onLook);

    // One state seen from four sides, which must agree after every change. No level is stored in
    // this test, so on means the full 20 dB; off is -80 dB.
    auto expectState = [&](bool on) {
        EXPECT_EQ(handle.anchoredPosition(), on ? onPlace : offPlace);
        EXPECT_EQ(background.sprite, on ? onLook : offLook);
        EXPECT_EQ(settings().getInt("Music", -1), on ? 1 : 0);
        EXPECT_EQ(musicVolume(), on ? 20.0f : -80.0f);
    };
    openSettings();
    EXPECT_EQ(settingsControl().musicOffHandlePosition(), offPlace);
    {
        SCOPED_TRACE("at wake-up");
        expectState(c.onAtWake);
    }
    // Two taps lead back to the state at wake-up. With both stored values as cases, the switch is
    // tried in each direction and from each start.
    tapObject(settings_names::kToggle);
    {
        SCOPED_TRACE("after one tap");
        expectState(!c.onAtWake);
    }
    tapObject(settings_names::kToggle);
    {
        SCOPED_TRACE("after two taps");
        expectState(c.onAtWake);
    }
}

INSTANTIATE_TEST_SUITE_P(Stored, SettingsMusicTest,
                         ::testing::Values(MusicCase{"StoredOn", 1, true},
                                           MusicCase{"StoredOff", 0, false}),
                         caseName<MusicCase>);

TEST_F(SettingsPanelTest, TheLevelSlidersSetTheMixerGroupsAtOnceAndAreStored) {
    boot();
    openSettings();
    // Reads the group's own volume in decibels. The 0 is returned only if the read fails, and the
    // expectation inside has then already reported it.
    auto groupDb = [&](const char* group) {
        float db = 0.0f;
        EXPECT_TRUE(audio().mixer().group(group).getFloat("Volume", db));
        return db;
    };
    // Full at first; the handle sits at the right end.
    EXPECT_EQ(groupDb("Sfx"), 20.0f);
    // The middle of the track stands for half, so one tap there, without a drag, must store 50 per
    // cent.
    const Vec2 effectsMiddle = centreOf(named(settings_names::kEffectsLevel));
    tap(effectsMiddle);
    EXPECT_EQ(settings().getInt(sound_levels::kEffectsKey, -1), 50);
    // Full level is 20 dB, not 0. Half of it is 20 + 20 * log10(0.5), about 13.98 dB, which
    // decibelsToGain() turns back into 0.5.
    EXPECT_NEAR(groupDb("Sfx"), 20.0f + 20.0f * std::log10(0.5f), 0.01f);
    EXPECT_NEAR(decibelsToGain(groupDb("Sfx")), 0.5f, 0.01f);

    GameObject& music = named(settings_names::kMusicLevel);
    const Vec2 middle = centreOf(music);
    // The music level is still full, so the centre of its handle marks the right end of the
    // handle's travel.
    const Vec2 right = centreOf(*music.findDescendant(settings_names::kSliderHandle));
    // The points below are worked out from this distance; if the two lay close together, the drag
    // would hardly move the handle.
    ASSERT_GT(right.x, middle.x + 100.0f);
    // As far left of the middle as half the way from middle to right. With middle at x = 500 and
    // right at 700 this is 750 - 350 = 400, a quarter of the way along a travel from 300 to 700.
    const Vec2 quarter = middle * 1.5f - right * 0.5f;
    drag(right, quarter, 0.4);
    EXPECT_EQ(settings().getInt(sound_levels::kMusicKey, -1), 25);
    EXPECT_NEAR(decibelsToGain(musicVolume()), 0.25f, 0.01f);
    EXPECT_NEAR(centreOf(*music.findDescendant(settings_names::kSliderHandle)).x, quarter.x, 2.0f);

    // Off stays silent whatever the level, and on comes back at the level.
    tapObject(settings_names::kToggle);
    EXPECT_EQ(musicVolume(), -80.0f);
    tap(middle);
    EXPECT_EQ(settings().getInt(sound_levels::kMusicKey, -1), 50);
    EXPECT_EQ(musicVolume(), -80.0f);
    tapObject(settings_names::kToggle);
    EXPECT_NEAR(decibelsToGain(musicVolume()), 0.5f, 0.01f);

    // Dragged right off the end: full, never more.
    drag(middle, right + (right - middle), 0.3);
    // With middle at 500 and right at 700 the finger lets go at 900, 200 past the end. The
    // handle's limit, not the finger, decides what is stored.
    EXPECT_EQ(settings().getInt(sound_levels::kMusicKey, -1), 100);
    EXPECT_EQ(musicVolume(), 20.0f);
}

TEST_F(SettingsPanelTest, StoredLevelsAreHeardFromTheStartAndShownOnTheSliders) {
    settings().setInt(sound_levels::kMusicKey, 40);
    settings().setInt(sound_levels::kEffectsKey, 0);
    boot();
    // Heard before the panel has been opened, so the stored levels are applied by the start-up and
    // don't wait for the sliders to wake.
    EXPECT_NEAR(decibelsToGain(musicVolume()), 0.4f, 0.01f);
    // Level 0 has no finite value in decibels, as the logarithm of 0 has none, so silence is
    // checked as a gain of exactly 0.
    EXPECT_EQ(audio().mixer().gainOf("Sfx"), 0.0f);
    openSettings();
    // Levels are stored as whole per cent and shown as a fraction: 40 becomes 0.4.
    EXPECT_FLOAT_EQ(named(settings_names::kMusicLevel).getComponent<Slider>()->value(), 0.4f);
    EXPECT_FLOAT_EQ(named(settings_names::kEffectsLevel).getComponent<Slider>()->value(), 0.0f);
}

// Adds short ways to the switch access controls. They look the object up on each call and follow
// the pointer without a check, so they are for use after boot().
class SwitchAccessRowsTest : public SettingsPanelTest {
  protected:
    FocusSystem& focus() { return *engine().subsystem<FocusSystem>(); }
    Dropdown& modeList() {
        return *named(settings_names::kSwitchAccessList).getComponent<Dropdown>();
    }
    Slider& speed() { return *named(settings_names::kScanSpeed).getComponent<Slider>(); }
    std::string secondsShown() { return textOf(panel(), settings_names::kScanSeconds); }
};

// Each choice is stored and followed at once; the speed rests on whole seconds. The panel
// itself, like the gate, is never scanned.
TEST_F(SwitchAccessRowsTest, ChoicesAreStoredAndAppliedAtOnce) {
    boot();
    openSettings();
    EXPECT_EQ(modeList().value(), 0);
    EXPECT_EQ(modeList().options, (std::vector<std::string>{"Off", "1 switch", "2 switches"}));
    EXPECT_EQ(secondsShown(), "2 s");
    // The slider's 0 to 1 covers 1 to 5 seconds, so the first setting of 2 s sits at (2 - 1) / 4 =
    // 0.25.
    EXPECT_FLOAT_EQ(speed().value(), 0.25f);

    tapObject(settings_names::kSwitchAccessList);
    tapObject("Item 1: 1 switch");
    // The place in the list is itself the stored number: 0 for off, 1 for one switch, 2 for two.
    EXPECT_EQ(settings().getInt(switch_access::kModeKey, -1), 1);
    EXPECT_EQ(focus().switchMode(), SwitchMode::OneSwitch);
    EXPECT_FALSE(focus().scanning()) << "the panel is a grown-up's screen";

    struct Case {
        float level;
        int seconds;
    };
    // The expected time is 1 + 4 * level, rounded to a whole second. 0.1 gives 1.4 and so 1 s,
    // 0.13 gives 1.52 and so 2 s, and 0.6 gives 3.4 and so 3 s.
    for (Case c : {Case{0.0f, 1}, Case{0.1f, 1}, Case{0.13f, 2}, Case{0.4f, 3}, Case{0.6f, 3},
                   Case{0.7f, 4}, Case{0.9f, 5}, Case{1.0f, 5}}) {
        SCOPED_TRACE(c.level);
        speed().setValue(c.level);
        EXPECT_EQ(settings().getInt(switch_access::kSpeedKey, -1), c.seconds);
        EXPECT_EQ(focus().scanSeconds(), static_cast<float>(c.seconds));
        EXPECT_EQ(secondsShown(), std::to_string(c.seconds) + " s");
        // The slider moves itself to the place of the rounded time: set to 0.6 it stands for 3 s
        // and comes to rest at 2 / 4 = 0.5.
        EXPECT_FLOAT_EQ(speed().value(), static_cast<float>(c.seconds - 1) / 4.0f);
    }
    // The loop left 5 s behind. The tap in the middle brings it to 3 s, the step length timed
    // after the panel closes.
    tap(centreOf(named(settings_names::kScanSpeed)));
    EXPECT_EQ(settings().getInt(switch_access::kSpeedKey, -1), 3);

    // Closed: the scan runs at once, 3 s a step.
    tapObject(settings_names::kClose);
    stepFrames(1);
    ASSERT_TRUE(focus().scanning());
    GameObject* first = focus().focused();
    ASSERT_NE(first, nullptr);
    // 2.9 s falls just short of a 3 s step and the further 0.2 s just beyond it, so a scan at any
    // other whole second would fail one of the two checks.
    stepSeconds(2.9);
    EXPECT_EQ(focus().focused(), first);
    stepSeconds(0.2);
    EXPECT_NE(focus().focused(), first);
}

// By keyboard alone: Return on a slider moves it a step up and round from the top, so each
// speed and level can be reached without a pointer.
TEST_F(SwitchAccessRowsTest, ReturnOnASliderStepsItRound) {
    boot();
    openSettings();
    // Press and release come together, then a frame passes so that the app acts on the key before
    // the result is read.
    const auto keyPress = [&](Key k) {
        focus().keyDown(k);
        focus().keyUp(k);
        stepFrames(1);
    };
    // Tabs at most 60 times, so a control that can't be reached by keyboard fails the test instead
    // of looping for ever. A failed ASSERT in here leaves the lambda only; the checks after the
    // call still run.
    const auto focusOn = [&](const char* name) {
        for (int i = 0; i < 60 && focus().focused() != &named(name); ++i)
            keyPress(Key::Tab);
        ASSERT_EQ(focus().focused(), &named(name));
    };
    focusOn(settings_names::kScanSpeed);
    // Starts from the default of 2 s. The fourth press goes from 5 round to 1 and the fifth is
    // back at 2, so the whole ring is covered.
    for (int seconds : {3, 4, 5, 1, 2}) {
        keyPress(Key::Return);
        EXPECT_EQ(settings().getInt(switch_access::kSpeedKey, -1), seconds);
        EXPECT_EQ(secondsShown(), std::to_string(seconds) + " s");
    }
    // A level a finger left between steps goes to the next step above it.
    Slider& music = *named(settings_names::kMusicLevel).getComponent<Slider>();
    music.setValue(0.4f);
    focusOn(settings_names::kMusicLevel);
    // Steps are a quarter wide and fixed in place: from 0.4 the first press gives 0.5, not 0.65.
    // The press after 1.0 goes round to 0.
    for (float level : {0.5f, 0.75f, 1.0f, 0.0f}) {
        keyPress(Key::Return);
        EXPECT_FLOAT_EQ(music.value(), level);
    }
}

// --switch-access one --scan-seconds 4 for this run: the panel shows what runs, and a choice
// of one setting stores that one alone; the other stays this run's.
TEST_F(SwitchAccessRowsTest, ARunOnlySettingStaysRunOnly) {
    boot();
    // Given straight to the engine after the start, as the command line would, so neither key is
    // stored.
    applySwitchAccess(engine(), SwitchAccess{SwitchMode::OneSwitch, 4});
    // The switch picks the grown-ups' button; the gate takes the pointer as usual.
    ASSERT_TRUE(
        stepUntil([&] { return focus().focused() == &named("openSettingPanel"); }, 60 * 4 * 20));
    // While scanning with one switch, a tap acts as the switch wherever it lands, so this corner
    // point presses the focused settings button. The wait before it allows 4800 frames, which is
    // 20 steps of 4 s at 60 frames a second.
    tap({10.0f, 10.0f});
    passOpeningGate();
    ASSERT_TRUE(panel().activeInHierarchy());
    stepFrames(1);
    EXPECT_EQ(modeList().value(), 1);
    EXPECT_EQ(secondsShown(), "4 s");

    speed().setValue(0.5f);
    EXPECT_EQ(settings().getInt(switch_access::kSpeedKey, -1), 3);
    // Storing the mode along with the speed would turn a choice made for one run into a lasting
    // one. The missing key, read as -1, shows that it wasn't written.
    EXPECT_EQ(settings().getInt(switch_access::kModeKey, -1), -1) << "the mode stays run-only";
    EXPECT_EQ(focus().switchMode(), SwitchMode::OneSwitch);
    EXPECT_EQ(focus().scanSeconds(), 3.0f);

    tapObject(settings_names::kSwitchAccessList);
    tapObject("Item 2: 2 switches");
    EXPECT_EQ(settings().getInt(switch_access::kModeKey, -1), 2);
    EXPECT_EQ(focus().switchMode(), SwitchMode::TwoSwitches);
    // The speed chosen a moment ago must outlive the change of mode and not fall back to the 4 s
    // of the start.
    EXPECT_EQ(focus().scanSeconds(), 3.0f);
}

TEST_F(SettingsPanelTest, TheActivityLogSwitchAndClear) {
    settings().setInt(kAnalyticsSwitchKey, 0);
    boot();
    EXPECT_FALSE(analytics().recording()) << "the stored switch holds from the start";
    const auto screenViews = [&] { return analytics().countEvent(analytics::kEventScreenView); };
    openSettings();
    EXPECT_EQ(screenViews(), 0) << "the panel's own screen view is not kept";
    GameObject& handle = named(settings_names::kAnalyticsHandle);
    // The sign alone tells the state: left of the middle is off, right is on.
    EXPECT_LT(handle.anchoredPosition().x, 0.0f);

    tapObject(settings_names::kAnalyticsToggle);
    EXPECT_EQ(settings().getInt(kAnalyticsSwitchKey, -1), 1);
    EXPECT_TRUE(analytics().recording());
    EXPECT_GT(handle.anchoredPosition().x, 0.0f);
    analytics().logScreenView("x", "x");
    // Exactly 1: views that came while the log was off are dropped, not kept back and added when
    // it is switched on.
    EXPECT_EQ(screenViews(), 1);

    tapObject(settings_names::kClearLog);
    EXPECT_TRUE(analytics().events().empty());
    tapObject(settings_names::kAnalyticsToggle);
    // This tap stores 0, so the log was still on after the clearing: emptying it doesn't touch the
    // switch.
    EXPECT_EQ(settings().getInt(kAnalyticsSwitchKey, -1), 0);
    analytics().logScreenView("x", "x");
    EXPECT_EQ(screenViews(), 0);
}

TEST_F(SettingsPanelTest, ChoosingGermanChangesEveryLabelAndTheNextPromptsVoice) {
    boot();
    openSettings();
    GameObject& board = named(settings_names::kBoard);
    EXPECT_EQ(textOf(board, "SettingsTitle"), "Settings");
    auto& list = *named(settings_names::kLanguageList).getComponent<Dropdown>();
    EXPECT_EQ(list.value(), 0);
    EXPECT_EQ(list.options,
              (std::vector<std::string>{"English", "Français", "Deutsch", "Español"}));

    tapObject(settings_names::kLanguageList);
    ASSERT_TRUE(list.isOpen());
    tapObject("Item 2: Deutsch");
    // The list's order is the stored numbering, so Deutsch, third in the list, is stored as 2.
    EXPECT_EQ(settings().getInt("Language", -1), 2);
    EXPECT_EQ(list.value(), 2);
    // The panel, the central controller's own labels (the gate's) and the home screen behind.
    EXPECT_EQ(textOf(board, "SettingsTitle"), "Einstellungen");
    EXPECT_EQ(textOf(board, "MusicLabel"), "Musik");
    EXPECT_EQ(textOf(board, "RateButton"), "Bewerten");
    EXPECT_EQ(textOf(central().gameObject(), gate_names::kInstruction),
              "Tippen Sie die Zahlen in dieser Reihenfolge an:");
    EXPECT_EQ(textOf(home().gameObject(), "ActivityMusic"), "Musik");
    EXPECT_EQ(list.captionText->text, "Deutsch");

    // The new language's sound and pictures are looked at only once the assets have settled; the
    // labels above change without that wait.
    settleAssets();
    ASSERT_NE(CommonUsed::askAdultHelps(engine()), nullptr);
    EXPECT_NE(CommonUsed::askAdultHelps(engine())->file().string().find("/de/"), std::string::npos);
    // The heading picture is found by its place, second among the pop-up's children, so a change
    // in that order breaks this check.
    Image& heading = *gate().popUp->child(1)->getComponent<Image>();
    EXPECT_NE(heading.sprite->file().string().find("/de/"), std::string::npos);

    tapObject(settings_names::kClose);
    settleAssets();
    EXPECT_NE(home().fizzletTitle->sprite->file().string().find("/de/"), std::string::npos);
    tapObject("GoMoreApps");
    EXPECT_EQ(gate().audioSource->clip(), CommonUsed::askAdultHelps(engine()));
    EXPECT_TRUE(gate().audioSource->isPlaying());
    const std::vector<std::string> german = {"Eins",  "Zwei",   "Drei", "Vier", "Fünf",
                                             "Sechs", "Sieben", "Acht", "Neun"};
    // The challenge counts from 0, so it indexes the words directly: 0, 4, 8 must read "Eins,
    // Fünf, Neun".
    std::string words;
    for (int index : gate().challenge())
        words += (words.empty() ? "" : ", ") + german[static_cast<std::size_t>(index)];
    EXPECT_EQ(gate().parentalCheck->text, words);
}

TEST_F(SettingsPanelTest, AStoredLanguageIsChosenInTheListWhenThePanelOpens) {
    settings().setInt("Language", 3);
    boot();
    openSettings();
    auto& list = *named(settings_names::kLanguageList).getComponent<Dropdown>();
    EXPECT_EQ(list.value(), 3);
    EXPECT_EQ(textOf(named(settings_names::kBoard), "LanguageLabel"), "Idioma");
    // Opening the panel sets the list from the setting, and the setting must come through
    // unchanged.
    EXPECT_EQ(settings().getInt("Language", -1), 3);
}

// --lang fr speaks French for the run: the list says so too, and the stored choice stays.
TEST_F(SettingsPanelTest, TheListShowsTheCommandLinesLanguage) {
    settings().setInt("Language", 0);
    boot(std::nullopt, "fr");
    openSettings();
    auto& list = *named(settings_names::kLanguageList).getComponent<Dropdown>();
    EXPECT_EQ(list.value(), 1);
    EXPECT_EQ(textOf(named(settings_names::kBoard), "LanguageLabel"), "Langue");
    // The list moves to 1 as the panel opens. If that counted as a choice, it would overwrite the
    // stored 0 with the language of a single run.
    EXPECT_EQ(settings().getInt("Language", -1), 0);
}

TEST_F(SettingsPanelTest, TheMailButtonComposesTheFeedbackMail) {
    boot();
    openSettings();
    tapObject(settings_names::kMail);
    // Asserted, not just expected, because the next check reads the first link.
    ASSERT_EQ(urls().urls().size(), 1u);
    EXPECT_EQ(urls().urls()[0],
              "mailto:support@bindlewick.app?subject=Bindlewick%20Feedback&body="
              "%0A%0A%0A%0A%0A%0AApp%20name:%20Bindlewick%0AApp%20Version:%201.2.3%0A"
              "Language:%20en");
}

TEST_F(SettingsPanelTest, LinkButtonsOpenOnlyTheAppsOwnAddresses) {
    boot();
    openSettings();
    tapObject(settings_names::kWebsite);
    tapObject(settings_names::kPrivacy);
    EXPECT_EQ(urls().urls(), (std::vector<std::string>{std::string(kGrownUpConfig.websiteUrl),
                                                       std::string(kGrownUpConfig.privacyUrl)}));
    logs().clear();
    // Called directly with an address outside the app's settings. It is logged and refused, so the
    // count of opened links stays at 2. The log was emptied first so that the message must come
    // from this call.
    settingsControl().socialLink("https://example.com/somewhere-else");
    EXPECT_EQ(urls().urls().size(), 2u);
    EXPECT_TRUE(logs().contains("not one of the app's links"));
}

// A machine where nothing opens links: the grown-up sees the address to type, in words of the
// chosen language, above the panel; closing the note leaves the panel as it was.
TEST_F(SettingsPanelTest, ALinkNothingCanOpenIsShownOnTheScreen) {
    settings().setInt("Language", 1);
    boot();
    openSettings();
    // From here each attempt to open a link reports failure, which is what brings up the note.
    urls().setResult(false);
    GameObject& note = *central().gameObject().find(link_note_names::kPanel);
    // What is shown is meant for typing, so it differs from what was tried: the rating shows a web
    // address in place of the market link, and the mail button the bare address without "mailto:".
    const std::pair<const char*, const char*> cases[] = {
        {settings_names::kRate,
         "https://play.google.com/store/apps/details?id=com.bindlewick.pretendphone"},
        {settings_names::kMail, "support@bindlewick.app"},
        {settings_names::kPrivacy, "https://bindlewick.app/privacy"},
    };
    for (auto [button, shown] : cases) {
        SCOPED_TRACE(button);
        logs().clear();
        tapObject(button);
        EXPECT_TRUE(note.activeInHierarchy());
        EXPECT_EQ(textOf(note, link_note_names::kAddress), shown);
        EXPECT_EQ(textOf(note, link_note_names::kLine),
                  "Rien ici n’a pu ouvrir ce lien. Son adresse :");
        EXPECT_EQ(logs().count("its address is shown on the screen"), 1);
        tapObject(button);  // the note keeps taps off the panel under it
        // The second tap fell on the same point as the first. Had it reached the button below, a
        // second failure would have been logged; the log is emptied for each case, so the count
        // must stay 1.
        EXPECT_EQ(logs().count("Could not open"), 1);
        tapObject(link_note_names::kClose);
        EXPECT_FALSE(note.activeSelf());
        EXPECT_TRUE(panel().activeInHierarchy());
    }
    // With links opening again the note must stay away, so it depends on the result of each
    // attempt and not on an earlier failure.
    urls().setResult(true);
    tapObject(settings_names::kWebsite);
    EXPECT_FALSE(note.activeSelf());
}

TEST(SettingsMailTest, EscapingKeepsReservedAndUnreservedCharactersOnly) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Escaping works byte by byte on UTF-8, so è becomes the two groups %C3%A8. A percent sign is
    // escaped too, as %25, so text that is already escaped must not be passed through again.
    for (const Case& c :
         {Case{"Bindlewick Feedback", "Bindlewick%20Feedback"}, Case{"a\nb", "a%0Ab"},
          Case{"-._~", "-._~"}, Case{":/?#[]@!$&'()*+,;=", ":/?#[]@!$&'()*+,;="},
          Case{"100% \"sure\" <ok>", "100%25%20%22sure%22%20%3Cok%3E"},
          Case{"Système é", "Syst%C3%A8me%20%C3%A9"}, Case{"", ""}}) {
        EXPECT_EQ(escapeUriString(c.in), c.out) << c.in;
    }
    EXPECT_EQ(feedbackMailLink("a@b.c", "x y", "1\n2"), "mailto:a@b.c?subject=x%20y&body=1%0A2");
}

}  // namespace
}  // namespace bw
