#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>

#include "engine/core/canvas.h"
#include "phone_chrome/clock_time.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

// The wall-clock moment of a local time today, so the test holds in any time zone.
std::chrono::system_clock::time_point localMoment(int hour, int minute, int second) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

GameObject& canvasRoot(Scene& s) {
    GameObject& root = s.createObject("Canvas");
    root.makeRect();
    root.setAnchors({0, 0}, {1, 1});
    root.setSizeDelta({0, 0});
    root.addComponent<Canvas>();
    return root;
}

class ClockTest : public testing::EngineTest {
  protected:
    // A clock in a scene of its own at that local time, after its first frame.
    Time* openClockAt(int hour, int minute, int second) {
        engine().clock().setWallClock(localMoment(hour, minute, second));
        Time* time = nullptr;
        openScene("Clock", [&](Scene& s) {
            time = buildClock(canvasRoot(s), engine()).getComponent<Time>();
        });
        stepFrames(1);
        return time;
    }
};

// The digits the clock shows, read from the names of its places' pictures.
std::string shown(const Time& time) {
    std::string out;
    for (const auto& place : time.timeImage) {
        const auto& sprite = place->sprite;
        out += sprite ? sprite->name().substr(sprite->name().size() - 1) : "?";
    }
    return out;
}

TEST_F(ClockTest, ShowsLocalHoursAndMinutesAsFourDigits) {
    struct Case {
        int hour, minute;
        const char* digits;
    };
    for (const Case& c :
         {Case{9, 5, "0905"}, Case{23, 59, "2359"}, Case{0, 0, "0000"}, Case{12, 30, "1230"}}) {
        SCOPED_TRACE(c.digits);
        Time* time = openClockAt(c.hour, c.minute, 10);
        ASSERT_NE(time, nullptr);
        EXPECT_EQ(shown(*time), c.digits);
    }
}

TEST_F(ClockTest, TurnsToMidnightWithinASecondAndKeepsTicking) {
    Time* time = openClockAt(23, 59, 59);
    EXPECT_EQ(shown(*time), "2359");
    stepSeconds(1.05);
    EXPECT_EQ(shown(*time), "0000");
    stepSeconds(60.0);
    EXPECT_EQ(shown(*time), "0001");
    EXPECT_TRUE(time->isInvoking("DisplayTime"));
}

// An idle home screen sleeps: the clock's next call is due as the minute turns, not sooner.
TEST_F(ClockTest, WakesOnlyAsTheMinuteTurns) {
    Time* time = openClockAt(10, 15, 10);
    EXPECT_EQ(shown(*time), "1015");
    const double due = engine().nextDueTime() - engine().clock().time();
    EXPECT_GT(due, 49.0);
    EXPECT_LT(due, 50.5);
    stepSeconds(49.5);
    EXPECT_EQ(shown(*time), "1015");
    stepSeconds(1.0);
    EXPECT_EQ(shown(*time), "1016");
    EXPECT_GT(engine().nextDueTime() - engine().clock().time(), 58.0);
}

// No game time passes in the background, so the timer would still wait there: the clock shows
// the time of day as soon as the app is back, before any timer is due.
TEST_F(ClockTest, ShowsTheTimeAtOnceWhenTheAppComesBack) {
    Time* time = openClockAt(8, 5, 30);
    EXPECT_EQ(shown(*time), "0805");
    engine().clock().setWallClock(localMoment(9, 42, 30));  // an hour and more away
    EXPECT_EQ(shown(*time), "0805");
    engine().notifyForeground();
    EXPECT_EQ(shown(*time), "0942");
    EXPECT_GT(engine().nextDueTime() - engine().clock().time(), 29.0);  // one timer, rescheduled
}

TEST_F(ClockTest, OddSetUpsFillWhatTheyCanWithAtMostOneLogLine) {
    struct Case {
        const char* name;
        void (*change)(Time&);
        const char* digits;  // the first four places
        int logLines;
    };
    const Case cases[] = {
        {"three places show the leading digits", [](Time& t) { t.timeImage.pop_back(); }, "184", 0},
        {"a missing digit picture leaves its place as it was",
         [](Time& t) { t.sprites[4] = nullptr; }, "1807", 1},
        {"a fifth place is left alone", [](Time& t) { t.timeImage.push_back(t.timeImage.front()); },
         "1847", 1},
        {"nine digit pictures", [](Time& t) { t.sprites.pop_back(); }, "1847", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs().clear();
        engine().clock().setWallClock(localMoment(18, 47, 0));
        Time* time = nullptr;
        openScene("Clock", [&](Scene& s) {
            time = buildClock(canvasRoot(s), engine()).getComponent<Time>();
            c.change(*time);
        });
        stepSeconds(3.0);
        EXPECT_EQ(shown(*time).substr(0, 4), c.digits);
        EXPECT_EQ(logs().count("Time on Time"), c.logLines);
        EXPECT_TRUE(time->isInvoking("DisplayTime"));
    }
}

}  // namespace
}  // namespace bw
