/*
 * Exercises the one long-lived controller object: how it is built, outlives scene loads, turns a
 * second copy away, and reads or writes the stored settings when it starts. A typical case
 * arranges the settings, the fake device or the clock, builds the controller in a scratch scene
 * with buildCentralControl, and steps a frame so that its start code runs. Results are then read
 * from the settings, the logs or the controller itself. Cases that loop destroy the controller and
 * step again, because the settings carry over from one round to the next while the controller must
 * start afresh.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <limits>

#include "engine/core/assets.h"
#include "engine/fakes/recording_analytics.h"
#include "shell/central_control.h"
#include "shell/common_used.h"
#include "shell/shell_fixture.h"

namespace bw {
namespace {

using CentralTest = testing::ShellTest;
using std::chrono::sys_days;
using namespace std::chrono_literals;

TEST_F(CentralTest, SingleInstanceSurvivesSceneLoadsWithItsHierarchy) {
    bootToHome();
    CentralControl& c = central();
    EXPECT_TRUE(c.gameObject().persistent());
    EXPECT_EQ(c.gameObject().name(), "CentralControl");
    ASSERT_NE(c.CentralBGM(), nullptr);
    EXPECT_EQ(&c.CentralBGM()->gameObject(), c.gameObject().find("CentralBGM"));
    EXPECT_NE(c.gameObject().find("CentralBGM/CrossSceneAudio"), nullptr);
    for (const char* panel :
         {"DialPanel", "AskForRatingPanel", "AskForFeedbackPanel", "ParentAuth"}) {
        GameObject* p = c.gameObject().find(panel);
        ASSERT_NE(p, nullptr) << panel;
        // The panels are built along with the controller but stay switched off, so find has to
        // return inactive objects as well.
        EXPECT_FALSE(p->activeSelf()) << panel;
    }
    EXPECT_EQ(c.dialPanel.get(), c.gameObject().find("DialPanel"));

    engine().loadScene("PetScene");
    waitForScene("PetScene");
    // The same address after the load shows that the controller was kept, not rebuilt under the
    // same name.
    EXPECT_EQ(CentralControl::Instance(engine()).get(), &c);
    EXPECT_EQ(engine().findAll("CentralControl").size(), 1u);
}

TEST_F(CentralTest, ASecondCopyRemovesItselfAndLeavesTheInstanceAlone) {
    bootToHome();
    CentralControl& first = central();
    // A new controller starts its count at 0, so 3 would be lost if the copy replaced or reset the
    // first one.
    first.playGameCount = 3;
    first.isNewUpdate = true;
    auto clip = music().clip();
    int checks = analytics().dependencyChecks();
    logs().clear();

    openScene("WithCopy", [](Scene& s) { buildCentralControl(s); });
    // The frames give the copy time to meet the existing instance and for its removal to take
    // effect before anything is counted.
    stepFrames(2);
    EXPECT_EQ(CentralControl::Instance(engine()).get(), &first);
    EXPECT_EQ(engine().findAll("CentralControl").size(), 1u);
    // With no roots left, the whole copied hierarchy is gone, not just its component. The
    // surviving controller is persistent and is not listed among this scene's roots.
    EXPECT_TRUE(engine().activeScene()->roots().empty());
    EXPECT_EQ(first.playGameCount, 3);
    EXPECT_TRUE(first.isNewUpdate);
    EXPECT_EQ(music().clip(), clip);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(analytics().dependencyChecks(), checks);  // the copy never starts
}

TEST_F(CentralTest, TheSystemLanguageIsFollowedUntilOneIsChosen) {
    struct Case {
        const char* system;
        const char* code;
    };
    // Italian has no entry in the language table and falls back to English. It comes right after
    // German, so a language left over from the round before would read as "de" and fail.
    for (Case c : {Case{"de", "de"}, Case{"it", "en"}, Case{"fr", "fr"}, Case{"es", "es"},
                   Case{"en", "en"}}) {
        SCOPED_TRACE(c.system);
        // Empties the instance slot before the build; a controller that finds it taken treats
        // itself as a second copy and removes itself.
        CentralControl::Instance(engine()).reset();
        device().setSystemLanguage(c.system);
        openScene("Central", [](Scene& s) { buildCentralControl(s); });
        stepFrames(1);
        EXPECT_FALSE(settings().hasKey("Language"));  // a later start follows the desktop again
        EXPECT_EQ(CommonUsed::getLanguage(engine()), c.code);
        engine().destroy(central().gameObject());
        // Destruction is finished by the next frame, so the old object is out of the way before
        // another is built.
        stepFrames(1);
    }
    // One stored before (chosen, or an older first start's) stays whatever the system says.
    settings().setInt("Language", 3);
    // The system says German while the stored 3 stands for Spanish, so the two sources disagree
    // and the result shows which one wins.
    device().setSystemLanguage("de");
    openScene("Central", [](Scene& s) { buildCentralControl(s); });
    stepFrames(1);
    EXPECT_EQ(settings().getInt("Language"), 3);
    EXPECT_EQ(CommonUsed::getLanguage(engine()), "es");
}

TEST_F(CentralTest, StoredLanguagesOutsideTheTableReadAsEnglish) {
    // Valid indexes run from 0 to 3. The value 4 is the first one past the end, -1 lies just below
    // the start, and 7 is well outside.
    for (int stored : {7, -1, 4}) {
        settings().setInt("Language", stored);
        EXPECT_EQ(CommonUsed::getLanguage(engine()), "en") << stored;
    }
    // Text under the key is not parsed as a language code: "de" reads as English, not as German.
    settings().setString("Language", "de");  // not an int at all
    EXPECT_EQ(CommonUsed::getLanguage(engine()), "en");
    EXPECT_EQ(languageCodeOf(1), "fr");
    EXPECT_EQ(languageCodeOf(2), "de");
    EXPECT_EQ(languageCodeOf(3), "es");
}

TEST_F(CentralTest, MarketplaceComesFromTheInstallerWithItsLogLines) {
    struct Case {
        std::optional<std::string> installer;
        MarketplaceEnum expected;
        const char* line;  // "" when none is logged
    };
    // A null installer and an empty one are both treated as none. The ".beta" name begins like the
    // Amazon one yet gives GOOGLE, so the whole package name has to match and not just its start.
    for (const Case& c :
         {Case{std::nullopt, MarketplaceEnum::UNSUPPORTED, "No installer found.Ignoring..."},
          Case{"", MarketplaceEnum::UNSUPPORTED, "No installer found.Ignoring..."},
          Case{"com.amazon.venezia", MarketplaceEnum::AMAZON, ""},
          Case{"com.android.vending", MarketplaceEnum::GOOGLE,
               "Unsupported marketplace default Google"},
          Case{"com.amazon.venezia.beta", MarketplaceEnum::GOOGLE,
               "Unsupported marketplace default Google"}}) {
        SCOPED_TRACE(c.installer.value_or("(none)"));
        CentralControl::Instance(engine()).reset();
        device().setInstallerPackageName(c.installer);
        logs().clear();
        openScene("Central", [](Scene& s) { buildCentralControl(s); });
        EXPECT_EQ(central().GetAndroidMarketplace(), c.expected);
        // The debug log only: a desktop's own log has no store wording.
        EXPECT_EQ(logs().count("[debug] No installer found.Ignoring..."),
                  std::string(c.line) == "No installer found.Ignoring..." ? 1 : 0);
        // Both messages are counted in every round, so an extra line fails just as a missing one
        // does. For the Amazon installer both counts must be 0.
        EXPECT_EQ(logs().count("[debug] Unsupported marketplace default Google"),
                  std::string(c.line) == "Unsupported marketplace default Google" ? 1 : 0);
        engine().destroy(central().gameObject());
        stepFrames(1);
    }
    EXPECT_EQ(storePageLink(MarketplaceEnum::AMAZON, "app.id"), "amzn://apps/android?p=app.id");
    EXPECT_EQ(storePageLink(MarketplaceEnum::GOOGLE, "app.id"), "market://details?id=app.id");
    // An unsupported marketplace gets the same form of link as GOOGLE, so a caller has a link to
    // open for any of the three values.
    EXPECT_EQ(storePageLink(MarketplaceEnum::UNSUPPORTED, "app.id"), "market://details?id=app.id");
}

// 2024-01-01 00:00 UTC is day 738885 after 0001-01-01 (2023 years: 2023 * 365 + 490 leap
// days); 738885 * 864000000000 ticks a day = 638396640000000000. With the top bit set that is
// 638396640000000000 - 2^63 = -8584975396854775808 as a signed value.
TEST_F(CentralTest, DateValueHasTheLocalKindAndUtcTicks) {
    auto newYear = sys_days{std::chrono::year{2024} / 1 / 1};
    EXPECT_EQ(toLocalDateBinary(newYear), -8584975396854775807LL - 1);
    // A tick is 100 nanoseconds, so one second adds 10,000,000. The offset raises the signed value
    // even though the value is negative, because the ticks sit in the low bits.
    EXPECT_EQ(toLocalDateBinary(newYear + 1s), -8584975396854775807LL - 1 + 10000000LL);
    EXPECT_EQ(fromLocalDateBinary(toLocalDateBinary(newYear)), newYear);
    EXPECT_EQ(fromLocalDateBinary(638396640000000000LL), std::nullopt);  // no local kind
    // Local date values the clock cannot hold: year 1, the year 14,615 at the top, 1899, 2200.
    for (std::int64_t outside : std::initializer_list<std::int64_t>{
             std::numeric_limits<std::int64_t>::min(), -4611686018427387905LL,
             toLocalDateBinary(sys_days{std::chrono::year{1899} / 12 / 31}),
             toLocalDateBinary(sys_days{std::chrono::year{2200} / 1 / 1})})
        EXPECT_EQ(fromLocalDateBinary(outside), std::nullopt) << outside;
    // The last day of 2199 is still accepted while the first day of 2200 is refused above, which
    // pins the upper limit between the two.
    EXPECT_TRUE(
        fromLocalDateBinary(toLocalDateBinary(sys_days{std::chrono::year{2199} / 12 / 31})));
}

TEST_F(CentralTest, DateInitializedIsWrittenOnceAtTheVeryFirstStart) {
    auto firstRun = sys_days{std::chrono::year{2024} / 3 / 5} + 10h;
    engine().clock().setWallClock(firstRun);
    openScene("Central", [](Scene& s) { buildCentralControl(s); });
    stepFrames(1);
    std::string stored = settings().getString("DateInitialized");
    ASSERT_FALSE(stored.empty());
    // The mark for local kind is the top bit, so a correctly stored value is negative and its
    // decimal text begins with a minus sign.
    EXPECT_EQ(stored.front(), '-');
    auto moment = fromLocalDateBinary(std::stoll(stored));
    ASSERT_TRUE(moment.has_value());
    // Compared within a second, not exactly, since the clock may move on with the frames stepped
    // around the write.
    EXPECT_LT(std::chrono::abs(*moment - firstRun), 1s);

    // A value no clock can hold reads as no date at all, and the first start counts from now.
    for (const char* bad : {"-4611686018427387905", "-9223372036854775808", "soon", ""}) {
        // The date is examined when a controller starts, so the old one has to go before the bad
        // text is stored and a new one is built to read it.
        engine().destroy(central().gameObject());
        stepFrames(1);
        settings().setString("DateInitialized", bad);
        openScene("Central", [](Scene& s) { buildCentralControl(s); });
        stepFrames(1);
        // std::stoll throws on "soon" and on an empty text, so a bad value left in place also
        // fails here.
        auto rewritten = fromLocalDateBinary(std::stoll(settings().getString("DateInitialized")));
        ASSERT_TRUE(rewritten.has_value()) << bad;
        EXPECT_LT(std::chrono::abs(*rewritten - firstRun), 1s);
        // The logs are not cleared between rounds. The message quotes the rejected text, which
        // keeps the count at 1 for each value.
        EXPECT_EQ(logs().count(std::string("holds no usable date (\"") + bad + "\")"), 1);
        // Keeps the last rewritten text, which the later start below must leave untouched.
        stored = settings().getString("DateInitialized");
    }

    // A later start, a month on.
    engine().destroy(central().gameObject());
    stepFrames(1);
    // With the clock 30 days further on, a rewritten date would produce a different text and be
    // noticed.
    engine().clock().setWallClock(firstRun + std::chrono::days{30});
    openScene("Central", [](Scene& s) { buildCentralControl(s); });
    stepFrames(1);
    // Makes sure that a controller really exists after this start; otherwise an unchanged date
    // would prove nothing.
    ASSERT_NE(CentralControl::Instance(engine()).get(), nullptr);
    EXPECT_EQ(settings().getString("DateInitialized"), stored);
}

TEST_F(CentralTest, NewUpdateWhenTheStoredVersionDiffersExactly) {
    struct Case {
        std::optional<std::string> stored;
        const char* running;
        bool expected;
    };
    // No stored version counts as an update, and so does a difference in letter case alone ("RC"
    // against "rc"). The versions are compared as plain text, not by which is newer.
    for (const Case& c : {Case{std::nullopt, "1.2.0", true}, Case{"1.2.0", "1.2.0", false},
                          Case{"1.1.0", "1.2.0", true}, Case{"1.2.0-RC", "1.2.0-rc", true}}) {
        SCOPED_TRACE(c.running);
        CentralControl::Instance(engine()).reset();
        // Removes the version left by the previous round, so that the case with nothing stored
        // really has nothing.
        settings().deleteKey("AppVersion");
        if (c.stored) settings().setString("AppVersion", *c.stored);
        device().setAppVersion(c.running);
        openScene("Central", [](Scene& s) { buildCentralControl(s); });
        stepFrames(1);
        EXPECT_EQ(central().GetisNewUpdate(), c.expected);
        EXPECT_EQ(central().playGameCount, 0);
        engine().destroy(central().gameObject());
        stepFrames(1);
    }
}

TEST_F(CentralTest, AnalyticsCheckStoresTheAppOrLogsTheStatus) {
    bootToHome();
    EXPECT_EQ(analytics().dependencyChecks(), 1);
    EXPECT_EQ(central().app(), "recording");

    // The first controller is not destroyed here. Emptying the slot is enough for the next one to
    // take its place and run its own check.
    CentralControl::Instance(engine()).reset();
    analytics().setCompletion(RecordingAnalytics::Completion::OtherThread);
    analytics().setDependencyStatus(DependencyStatus::UnavailableMissing);
    logs().clear();
    openScene("Central", [](Scene& s) { buildCentralControl(s); });
    stepFrames(1);
    // The answer arrives on another thread, so that thread has to finish before the app name and
    // the logs are read.
    analytics().joinCompletionThreads();
    EXPECT_EQ(central().app(), "");
    auto lines = logs().snapshot();
    int errors = 0;
    // A line counts only if it starts with the error tag (rfind at position 0 tests just the
    // prefix) and names both analytics and the status.
    for (auto& l : lines)
        if (l.rfind("[error]", 0) == 0 && l.find("analytics") != std::string::npos &&
            l.find(toString(DependencyStatus::UnavailableMissing)) != std::string::npos)
            ++errors;
    EXPECT_EQ(errors, 1);
}

TEST_F(CentralTest, GrownUpClipFollowsTheLanguageAndKeepsTheLastOnFailure) {
    // Stored before the boot, because the clip for the current language is requested during
    // startup.
    settings().setInt("Language", 1);
    bootToHome();
    settleAssets();
    ASSERT_NE(CommonUsed::askAdultHelps(engine()), nullptr);
    EXPECT_NE(CommonUsed::askAdultHelps(engine())->file().string().find("/fr/"), std::string::npos);

    settings().setInt("Language", 2);
    CommonUsed::LoadGrownUpClip(engine());
    settleAssets();
    auto german = CommonUsed::askAdultHelps(engine());
    ASSERT_NE(german, nullptr);
    EXPECT_NE(german->file().string().find("/de/"), std::string::npos);

    // A catalogue without the clip: the load fails, the German clip stays.
    testing::TempDir empty;
    // The temporary stream closes at the end of this statement, so the file is completely written
    // before the catalogue is read from it.
    std::ofstream(empty.path() / "catalogue.json") << R"({"assets": {}})";
    engine().assets().setCatalogue(AssetCatalogue::load(empty.path()));
    logs().clear();
    CommonUsed::LoadGrownUpClip(engine());
    settleAssets();
    EXPECT_EQ(CommonUsed::askAdultHelps(engine()), german);
    EXPECT_EQ(logs().count("Init Async Operation Failed: "), 1);
}

TEST_F(CentralTest, AGrownUpClipLandingAfterTheControllerIsGoneIsDropped) {
    bootToHome();
    settleAssets();
    // Starts a load and does not settle it, so it is still under way when the controller is
    // destroyed on the next line.
    CommonUsed::LoadGrownUpClip(engine());
    engine().destroy(central().gameObject());  // its clean-up lets go of the clip at once
    // Lets the late load finish; a clip stored at that point would show up as non-null below.
    settleAssets();
    EXPECT_EQ(CommonUsed::askAdultHelps(engine()), nullptr);
}

}  // namespace
}  // namespace bw
