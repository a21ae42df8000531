#include "grownup/play_time.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/settings_store.h"
#include "engine/ui/dropdown.h"
#include "grownup/grownup_fixture.h"
#include "grownup/play_time_builder.h"
#include "grownup/settings_panel_builder.h"

namespace bw {
namespace {

using namespace std::chrono_literals;
namespace keys = play_time_keys;

TEST(PlayTimeLedger, CountsADayAgainstTheLimitAndStartsAgainTheNextDay) {
    PlayTimeLedger day;
    day.add("2026-05-01", 599.0);
    EXPECT_FALSE(day.over(10));
    EXPECT_FALSE(day.over(0)) << "off never runs out";
    day.add("2026-05-01", 1.0);
    EXPECT_TRUE(day.over(10));
    EXPECT_FALSE(day.over(20));

    // Ten more minutes from now, even when the day went past the limit unseen.
    day.add("2026-05-01", 100.0);
    day.grantMore(10);
    EXPECT_FALSE(day.over(10));
    day.add("2026-05-01", 599.0);
    EXPECT_FALSE(day.over(10));
    day.add("2026-05-01", 1.0);
    EXPECT_TRUE(day.over(10));
    day.grantRestOfDay();
    day.add("2026-05-01", 5000.0);
    EXPECT_FALSE(day.over(10));

    day.add("2026-05-02", 30.0);  // a new day: nothing carried over, extra time included
    EXPECT_EQ(day.usedSeconds(), 30.0);
    EXPECT_EQ(day.extraSeconds(), 0);
    day.add("2026-05-02", 570.0);
    EXPECT_TRUE(day.over(10));
}

TEST(PlayTimeLedger, KeepsOnlyTodaysCountInTheStore) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("bw-play-time-" + std::to_string(::getpid()));
    {
        SettingsStore store(file);
        PlayTimeLedger day;
        day.add("2026-05-01", 1234.7);
        day.grantRestOfDay();
        day.save(store);
    }
    SettingsStore store(file);
    PlayTimeLedger same;
    same.load(store, "2026-05-01");
    EXPECT_EQ(same.usedSeconds(), 1234.0);
    EXPECT_EQ(same.extraSeconds(), PlayTimeLedger::kRestOfDay);
    PlayTimeLedger next;
    next.load(store, "2026-05-02");
    EXPECT_EQ(next.usedSeconds(), 0.0);
    EXPECT_EQ(next.extraSeconds(), 0);
    // Nonsense in the store counts as nothing played.
    store.setInt(keys::kUsed, -50);
    store.setInt(keys::kExtra, -7);
    same.load(store, "2026-05-01");
    EXPECT_EQ(same.usedSeconds(), 0.0);
    EXPECT_EQ(same.extraSeconds(), 0);
    std::filesystem::remove(file);
}

class PlayTimeTest : public testing::GrownUpTest {
  protected:
    // A day with that much play already counted, as a run earlier today left it.
    void playedToday(int limitMinutes, int seconds) {
        engine().clock().setWallClock(kMorning);
        settings().setInt(keys::kLimit, limitMinutes);
        settings().setString(keys::kDay, "2026-05-01");
        settings().setInt(keys::kUsed, seconds);
    }
    PlayTimeControl& limit() { return *PlayTimeControl::find(engine()); }
    GameObject& breakScreen() { return *limit().breakScreen; }
    GameObject& offers() { return *limit().grownUpTools; }

    // 2026-05-01 10:00 local time.
    static inline const std::chrono::system_clock::time_point kMorning = [] {
        std::tm tm{};
        tm.tm_year = 126;
        tm.tm_mon = 4;
        tm.tm_mday = 1;
        tm.tm_hour = 10;
        tm.tm_isdst = -1;
        return std::chrono::system_clock::from_time_t(std::mktime(&tm));
    }();
};

TEST_F(PlayTimeTest, OffByDefaultNothingIsCountedOrStopped) {
    engine().clock().setWallClock(kMorning);
    boot();
    stepSeconds(20);
    EXPECT_FALSE(limit().onBreak());
    EXPECT_FALSE(settings().hasKey(keys::kUsed));
}

TEST_F(PlayTimeTest, TheBreakComesWhenTheDaysMinutesAreUsedAndOnlyAGrownUpLiftsIt) {
    playedToday(10, 590);
    boot();
    EXPECT_FALSE(limit().onBreak());
    ASSERT_TRUE(stepUntil([&] { return limit().onBreak(); }, 60 * 15));
    EXPECT_GE(settings().getInt(keys::kUsed, 0), 600);  // written when it ran out
    EXPECT_TRUE(limit().chime->isPlaying());
    EXPECT_EQ(logs().count("the day's 10 minutes are used up"), 1);
    // A grown-up's screen: a pretend call armed before it stays quiet, and none is armed.
    EXPECT_TRUE(central().grownUpScreenShown());
    const char* kept = "The pretend call is not armed while a grown-up screen is shown";
    const int before = logs().count(kept);
    central().OpenDialPanel();
    EXPECT_EQ(logs().count(kept), before + 1);

    // Taps meet the break, not the home screen under it; waiting changes nothing.
    tap(centreOf(*home().gameObject().findDescendant("openSettingPanel")));
    stepSeconds(30);
    EXPECT_TRUE(limit().onBreak());
    EXPECT_FALSE(gate().gameObject().activeSelf());
    EXPECT_FALSE(offers().activeSelf());

    // The gate opens over the break; passing it offers ten minutes or the day.
    passGateFrom(play_time_names::kGrownUp);
    ASSERT_TRUE(offers().activeInHierarchy());
    tapObject(play_time_names::kMoreTime);
    EXPECT_FALSE(limit().onBreak());
    EXPECT_FALSE(central().grownUpScreenShown());
    EXPECT_GE(settings().getInt(keys::kExtra, 0), PlayTimeLedger::kMoreSeconds);
    stepSeconds(9 * 60);
    EXPECT_FALSE(limit().onBreak());
    ASSERT_TRUE(stepUntil([&] { return limit().onBreak(); }, 60 * 65));

    passGateFrom(play_time_names::kGrownUp);
    tapObject(play_time_names::kRestOfDay);
    EXPECT_FALSE(limit().onBreak());
    EXPECT_EQ(settings().getInt(keys::kExtra, 0), PlayTimeLedger::kRestOfDay);
    stepSeconds(60);
    EXPECT_FALSE(limit().onBreak());
}

TEST_F(PlayTimeTest, ARestartKeepsTheBreakAndTheNextDayLiftsIt) {
    playedToday(20, 1200);
    boot();
    EXPECT_TRUE(limit().onBreak()) << "a restart does not reset the day";
    engine().clock().setWallClock(kMorning + 24h);
    stepFrames(2);
    EXPECT_FALSE(limit().onBreak());
    EXPECT_EQ(settings().getString(keys::kDay), "2026-05-02");
    EXPECT_LT(settings().getInt(keys::kUsed, -1), 5);
}

TEST_F(PlayTimeTest, TheSettingsListSetsTheLimitAtOnce) {
    playedToday(0, 700);
    boot();
    openSettings();
    auto& list = *named(settings_names::kPlayTimeList).getComponent<Dropdown>();
    EXPECT_EQ(list.value(), 0);
    EXPECT_EQ(list.options.front(), "No limit");
    list.setValue(1);  // 10 minutes: today's 700 s are already over
    EXPECT_EQ(settings().getInt(keys::kLimit, -1), 10);
    stepFrames(1);
    EXPECT_TRUE(limit().onBreak());
    // The break lies over the panel as well; a grown-up lifting it finds the panel as it was.
    passGateFrom(play_time_names::kGrownUp);
    tapObject(play_time_names::kRestOfDay);
    EXPECT_TRUE(panel().activeSelf());
    list.setValue(4);
    EXPECT_EQ(settings().getInt(keys::kLimit, -1), 60);
    list.setValue(0);
    EXPECT_EQ(settings().getInt(keys::kLimit, -1), 0);
}

}  // namespace
}  // namespace bw
