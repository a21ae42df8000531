/*
 * Drives the booted app through home-screen visits and taps to check when a store review is
 * requested, when the rating and feedback prompts show, and where each answer leads. A trip to an
 * activity raises a play count; the review check runs on arrival home and the prompt decision only
 * after the icon pulse, so both the count and the waiting matter. Answers that leave the app go
 * through the parent gate first. Fakes record review requests, opened addresses and screen views,
 * while stored settings keep the asks from repeating. The day count is also tested alone, under a
 * fixed time zone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "engine/fakes/fake_review_client.h"
#include "grownup/gate_answer.h"
#include "grownup/grownup_config.h"
#include "grownup/grownup_setup.h"
#include "grownup/parent_auth.h"
#include "grownup/parent_gate_builder.h"
#include "grownup/rating_control.h"
#include "phone/incoming_call.h"
#include "shell/shell_fixture.h"

namespace bw {
namespace {

using namespace std::chrono_literals;
namespace names = rating_names;

// Screen names under which analytics reports the prompt and the review check; views() counts them.
constexpr const char* kPromptView = "ask_for_rating_panel";
constexpr const char* kReviewView = "ask_for_rating_iar";
constexpr const char* kVersion = "2.0.0";

class RatingTest : public testing::PassesTheGate<testing::ShellTest> {
  protected:
    // The whole app up to the home screen, on a later visit's timing (no intro), with the
    // icon pulse, and so the rating decision, over.
    void boot(std::optional<std::string> installer = std::nullopt) {
        device().setInstallerPackageName(std::move(installer));
        device().setAppVersion(kVersion);
        registerGrownUp(engine());
        registerRating(engine());
        registerIncomingCall(engine());
        MainControl::isReadyToMainScene(engine()) = true;
        bootToHome();
        afterPulse();
    }
    // One second covers both the pulse and the delay between the review check and its request, so
    // after this call both have happened.
    void afterPulse() { stepSeconds(1.0); }

    // One activity from the home screen and back, up to the end of the home screen's pulse.
    void visitActivity() {
        tapObject("icon_pet");
        waitForScene("PetScene");
        tapObject("backMain");
        waitForScene("MainScene");
        afterPulse();
    }
    // The home visit on which the prompt shows: the fifth activity of a new version's run.
    void reachPrompt() {
        // Starting one short lets a single visit bring the count to the exact number the prompt
        // needs.
        central().playGameCount = RatingControl::kActivitiesBeforeAsking - 1;
        visitActivity();
        ASSERT_TRUE(ratingPrompt().activeSelf());
    }

    RatingControl& rating() { return *central().gameObject().getComponent<RatingControl>(); }
    // The cast is to a reference, so a different client throws std::bad_cast here instead of
    // giving a null pointer.
    FakeReviewClient& review() { return dynamic_cast<FakeReviewClient&>(*services().review); }
    GameObject& ratingPrompt() { return *central().askForRatingPanel; }
    GameObject& feedbackPrompt() { return *central().askForFeedbackPanel; }
    bool callArmed() { return central().isInvoking(IncomingCall::kOpName); }
    // The total runs over the whole test, so a check on one visit has to subtract the count taken
    // before it.
    int views(const char* screen) {
        return analytics().countEvent(analytics::kEventScreenView, screen);
    }

    // Call this straight after the tap that opens the gate: it first expects the gate to be
    // locked, then steps until it is open and takes input. ASSERT macros return from the function
    // they stand in, which is why this helper returns void.
    void waitForGate() {
        ASSERT_TRUE(gate().locked()) << "the gate did not open";
        ASSERT_TRUE(stepUntil([&] { return gate().isOpen() && !gate().locked(); }));
    }
    void passGate() {
        waitForGate();
        answerGate();
    }
    void closeGate() {
        waitForGate();
        tapObject(gate_names::kClose);
        // The gate is still active just after the tap; the wait lets it finish closing.
        stepSeconds(1.5);
        ASSERT_FALSE(gate().gameObject().activeSelf());
    }
};

TEST_F(RatingTest, TheFifthActivityBringsTheReviewOnceAndThePromptOnTheSameVisit) {
    boot();
    EXPECT_TRUE(central().GetisNewUpdate());
    EXPECT_EQ(settings().getString("AppVersion"), kVersion);  // stored on every check
    for (int i = 0; i < 4; ++i)
        visitActivity();
    // Four visits make a count of four, one short, so neither the review nor the prompt has left a
    // trace.
    EXPECT_EQ(views(kReviewView), 0);
    EXPECT_FALSE(settings().hasKey("InAppReview"));
    EXPECT_FALSE(ratingPrompt().activeSelf());
    EXPECT_TRUE(callArmed());

    tapObject("icon_pet");
    waitForScene("PetScene");
    tapObject("backMain");
    waitForScene("MainScene");
    // The pulse has not been waited for yet: the view is reported and the key stored on arrival,
    // before the store is asked.
    EXPECT_EQ(views(kReviewView), 1);
    EXPECT_EQ(settings().getInt("InAppReview", 0), 1);
    EXPECT_EQ(review().requests(), 0);  // a second after the check
    EXPECT_FALSE(callArmed());
    afterPulse();
    EXPECT_EQ(review().requests(), 1);
    EXPECT_EQ(review().launchedTickets(), std::vector<std::string>{"fake-review-ticket"});
    EXPECT_FALSE(rating().reviewTicket().has_value());
    EXPECT_FALSE(rating().reviewInFlight());

    // The decision ran with the count still at five.
    EXPECT_TRUE(ratingPrompt().activeSelf());
    EXPECT_EQ(views(kPromptView), 1);
    // Showing the prompt uses up both of its conditions, the count and the new-version flag.
    EXPECT_EQ(central().playGameCount, 0);
    EXPECT_FALSE(central().GetisNewUpdate());
    EXPECT_FALSE(callArmed());

    tapObject(names::kRatingClose);
    EXPECT_FALSE(ratingPrompt().activeSelf());
    EXPECT_TRUE(callArmed());
    EXPECT_TRUE(urls().urls().empty());
    // Six visits take the count from 0 past five again; the stored review key and the cleared flag
    // keep both asks from coming back.
    for (int i = 0; i < 6; ++i)
        visitActivity();
    EXPECT_EQ(review().requests(), 1);
    EXPECT_EQ(views(kPromptView), 1);
    EXPECT_EQ(views(kReviewView), 1);
}

TEST_F(RatingTest, SixActivitiesBeforeTheDecisionShowNoPromptAndNoSecondReview) {
    boot();
    for (int i = 0; i < 4; ++i)
        visitActivity();
    // The fifth return: the review check runs, but an icon is tapped before the pulse, so the
    // decision never runs on this visit.
    tapObject("icon_pet");
    waitForScene("PetScene");
    tapObject("backMain");
    waitForScene("MainScene");
    // No time may be stepped between arriving and this tap, or the decision would run with the
    // count at five and show the prompt.
    tapObject("icon_pet");
    waitForScene("PetScene");
    tapObject("backMain");
    waitForScene("MainScene");
    afterPulse();
    // The decision now runs for the first time, at six. The count has to match exactly, so going
    // past five skips the prompt although the new-version flag is still set.
    EXPECT_EQ(central().playGameCount, 6);
    EXPECT_FALSE(ratingPrompt().activeSelf());
    EXPECT_EQ(views(kPromptView), 0);
    EXPECT_TRUE(central().GetisNewUpdate());  // the check goes on running on every visit
    EXPECT_TRUE(callArmed());
    EXPECT_EQ(review().requests(), 1);
    EXPECT_EQ(views(kReviewView), 1);
}

TEST_F(RatingTest, AFailedReviewRequestStopsAndALaunchHoldsItsTicketUntilItEnds) {
    boot();
    review().setRequestResult({false, {}, "no store"});
    central().playGameCount = 5;
    rating().CallInAppReview();
    EXPECT_TRUE(rating().reviewInFlight());
    stepSeconds(1.1);
    EXPECT_EQ(review().requests(), 1);
    EXPECT_TRUE(review().launchedTickets().empty());
    EXPECT_FALSE(rating().reviewInFlight());

    // A store that takes its time: the ticket is kept while the flow is launched.
    settings().deleteKey("InAppReview");
    review().setRequestResult({true, "ticket-7", {}});
    // From here the fake holds its answers until completePending(): the first call delivers the
    // ticket and starts the launch, the second ends the launch.
    review().setDeferred(true);
    rating().CallInAppReview();
    stepSeconds(1.1);
    EXPECT_EQ(review().requests(), 2);
    EXPECT_FALSE(rating().reviewTicket().has_value());
    review().completePending();
    stepFrames(2);
    EXPECT_EQ(rating().reviewTicket(), std::optional<std::string>("ticket-7"));
    EXPECT_EQ(review().launchedTickets(), std::vector<std::string>{"ticket-7"});
    // Time alone does not end a launch; the ticket and the in-flight state last until the store
    // answers.
    stepSeconds(5.0);
    EXPECT_TRUE(rating().reviewInFlight());
    review().setLaunchResult(false);  // its outcome is not looked at
    review().completePending();
    stepFrames(2);
    EXPECT_FALSE(rating().reviewTicket().has_value());
    EXPECT_FALSE(rating().reviewInFlight());
}

TEST_F(RatingTest, HomeVisitsReportTheReviewViewOnTheDaysAfterTheFirstStart) {
    const auto now = std::chrono::system_clock::now();
    engine().clock().setWallClock(now);
    settings().setInt("InAppReview", 1);
    boot();
    logs().clear();
    struct Case {
        long long days;
        bool reported;
    };
    // The view is due on days 3, 7 and 14 and on multiples of 30. Day -30, a first start in the
    // future, divides evenly by 30 too but must not count.
    for (Case c : {Case{0, false}, Case{2, false}, Case{3, true}, Case{7, true}, Case{14, true},
                   Case{29, false}, Case{30, true}, Case{31, false}, Case{45, false},
                   Case{60, true}, Case{90, true}, Case{-30, false}}) {
        // Two hours into the day count, so the whole days are c.days.
        auto first = now - std::chrono::days(c.days) - (c.days < 0 ? -2h : 2h);
        // The two-hour margin also absorbs a clock change between the dates: 30 days and 2 hours
        // may become 30 days and 1 or 3 hours, still 30 whole days.
        settings().setString("DateInitialized", std::to_string(toLocalDateBinary(first)));
        int before = views(kReviewView);
        // The visit raises this to six, past the prompt's five, so no prompt comes up between the
        // cases.
        central().playGameCount = 5;  // the review itself is done: only the day counts
        visitActivity();
        EXPECT_EQ(views(kReviewView) - before, c.reported ? 1 : 0) << "day " << c.days;
    }
    EXPECT_EQ(review().requests(), 0);
    EXPECT_EQ(logs().count("DateInitialized"), 0);

    // Text that is no number gives no day count: no view is reported, and one log line names the
    // key.
    settings().setString("DateInitialized", "not a date");
    int before = views(kReviewView);
    visitActivity();
    EXPECT_EQ(views(kReviewView), before);
    EXPECT_EQ(logs().count("\"DateInitialized\" holds no date"), 1);
}

// Restores the time zone however the test ends.
struct TimeZone {
    explicit TimeZone(const char* zone) {
        // The old value is copied into a string because setenv may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv("TZ")) previous = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // An unset TZ is removed again, not set to an empty string, which would mean something else to
    // the C library.
    ~TimeZone() {
        if (previous)
            setenv("TZ", previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // A copy would restore the zone a second time, at the end of its own life.
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;
    std::optional<std::string> previous;
};

TEST(RatingDayCountTest, DaysAreCountedOnTheLocalClockAcrossAClockChange) {
    TimeZone paris("Europe/Paris");
    using std::chrono::sys_days;
    // 28 March 2024 12:00 in Paris (UTC+1); summer time starts on the 31st (UTC+2).
    auto first = sys_days{std::chrono::March / 28 / 2024} + 11h;
    auto value = toLocalDateBinary(first);
    // 31 March 12:30 in Paris is three days and half an hour later on the wall clock, though
    // only 2 days 23.5 hours have passed.
    EXPECT_EQ(daysSinceFirstStart(value, sys_days{std::chrono::March / 31 / 2024} + 10h + 30min),
              3);
    // 9:30 UTC is 11:30 in Paris by then, half an hour short of the third day.
    EXPECT_EQ(daysSinceFirstStart(value, sys_days{std::chrono::March / 31 / 2024} + 9h + 30min), 2);
    // Partial days are cut toward zero: an hour before the start is day 0, and 25 hours before is
    // day -1, not -2.
    EXPECT_EQ(daysSinceFirstStart(value, first - 1h), 0);
    EXPECT_EQ(daysSinceFirstStart(value, first - 25h), -1);
    EXPECT_EQ(daysSinceFirstStart(12345, first), std::nullopt);  // not a local date value
    // The top of the local range, year 14,615, is no first start (and no overflow).
    EXPECT_EQ(daysSinceFirstStart(-4611686018427387905LL, first), std::nullopt);
    // With a nanosecond clock the maximum lies in the year 2262, about 87,000 days after the
    // start. Stopping 48 hours short leaves room for adding the zone offset.
    auto farFuture = std::chrono::system_clock::time_point::max() - 48h;
    EXPECT_GT(daysSinceFirstStart(value, farFuture), 80000);
}

struct StoreCase {
    const char* name;
    // Empty when the device names no installer; the Google Play address is expected then.
    std::optional<std::string> installer;
    std::string storePage;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StoreCase.
void PrintTo(const StoreCase& c, std::ostream* out) {
    *out << c.name;
}

// RatingTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class RatingStoreTest : public RatingTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(RatingStoreTest, YesAndTheGateOpenTheStorePageAndTheAskIsOverForGood) {
    boot(GetParam().installer);
    reachPrompt();
    // The visit has just stored the real version, so it is overwritten to show that the Yes answer
    // stores it again.
    settings().setString("AppVersion", "old");
    tapObject(names::kRatingYes);
    EXPECT_FALSE(ratingPrompt().activeSelf());
    // The state remembers which answer opened the gate, and so whether passing it leads to the
    // store page or the mail.
    EXPECT_EQ(central().currentState, RatingControl::kRateState);
    passGate();
    EXPECT_EQ(urls().urls(), std::vector<std::string>{GetParam().storePage});
    EXPECT_EQ(settings().getInt("AskForRate", 0), 1);
    EXPECT_EQ(settings().getString("AppVersion"), kVersion);
    EXPECT_TRUE(callArmed());

    // Even with a new version and five activities again, the prompt stays away.
    central().isNewUpdate = true;
    // Version flag and count both allow the prompt again, which leaves the stored AskForRate as
    // the one thing holding it back.
    central().playGameCount = RatingControl::kActivitiesBeforeAsking - 1;
    visitActivity();
    EXPECT_FALSE(ratingPrompt().activeSelf());
    EXPECT_EQ(views(kPromptView), 1);
    EXPECT_TRUE(callArmed());
}

INSTANTIATE_TEST_SUITE_P(
    Stores, RatingStoreTest,
    ::testing::Values(
        StoreCase{"Amazon", "com.amazon.venezia",
                  "amzn://apps/android?p=" + std::string(kGrownUpConfig.appIdentifier)},
        StoreCase{"GooglePlay", "com.android.vending",
                  "market://details?id=" + std::string(kGrownUpConfig.appIdentifier)},
        StoreCase{"InstalledByHand", std::nullopt,
                  "market://details?id=" + std::string(kGrownUpConfig.appIdentifier)}),
    [](const ::testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

TEST_F(RatingTest, ClosingTheGateAfterYesLeavesTheAskOpenAndRearmsTheCall) {
    boot();
    reachPrompt();
    tapObject(names::kRatingYes);
    EXPECT_FALSE(callArmed());
    closeGate();
    EXPECT_TRUE(urls().urls().empty());
    // The ask is marked as done only once the gate is passed; a missing key reads as 0 here.
    EXPECT_EQ(settings().getInt("AskForRate", 0), 0);
    EXPECT_TRUE(callArmed());
    EXPECT_FALSE(ratingPrompt().activeSelf());
}

TEST_F(RatingTest, NoThenYesComposesTheFeedbackMailOnlyAfterTheGate) {
    // Machine details the mail must leave out.
    device().setDeviceModel("Téléphone d'été");
    device().setOsText("Línea 1\nLínea 2");
    boot();
    reachPrompt();
    settings().setString("AppVersion", "old");
    tapObject(names::kRatingNo);
    EXPECT_FALSE(ratingPrompt().activeSelf());
    EXPECT_TRUE(feedbackPrompt().activeSelf());
    EXPECT_EQ(settings().getString("AppVersion"), kVersion);
    // The call stays disarmed through the second prompt and the gate, and is armed again when the
    // mail has been opened.
    EXPECT_FALSE(callArmed());

    tapObject(names::kFeedbackYes);
    EXPECT_FALSE(feedbackPrompt().activeSelf());
    EXPECT_EQ(central().currentState, RatingControl::kFeedbackState);
    EXPECT_TRUE(urls().urls().empty()) << "the mail waits for the gate";
    EXPECT_FALSE(callArmed());
    passGate();
    ASSERT_EQ(urls().urls().size(), 1u);
    // The whole address is compared, so any added field fails the test. Six encoded line breaks
    // come before the app details.
    EXPECT_EQ(urls().urls()[0], "mailto:" + std::string(kGrownUpConfig.supportMail) +
                                    "?subject=Bindlewick%20Feedback&body=%0A%0A%0A%0A%0A%0A"
                                    "App%20name:%20Bindlewick%0A"
                                    "App%20Version:%202.0.0%0A"
                                    "Language:%20en");  // nothing about the machine
    EXPECT_TRUE(callArmed());
    // Sending feedback does not count as having rated.
    EXPECT_EQ(settings().getInt("AskForRate", 0), 0);
}

TEST_F(RatingTest, TheFeedbackPromptsOtherWaysOutOpenNothingAndRearmTheCall) {
    boot();
    for (bool closeTheGate : {true, false}) {
        SCOPED_TRACE(closeTheGate ? "yes, then the gate closed" : "no");
        // Showing the prompt cleared this flag, so without setting it the second round would never
        // reach the prompt.
        central().isNewUpdate = true;  // the prompt once more, as in a run of another version
        reachPrompt();
        tapObject(names::kRatingNo);
        ASSERT_TRUE(feedbackPrompt().activeSelf());
        if (closeTheGate) {
            tapObject(names::kFeedbackYes);
            closeGate();
        } else {
            tapObject(names::kFeedbackNo);
        }
        EXPECT_FALSE(feedbackPrompt().activeSelf());
        EXPECT_FALSE(ratingPrompt().activeSelf());
        EXPECT_TRUE(urls().urls().empty());
        EXPECT_TRUE(callArmed());
        central().CancelDialPanel();
    }
}

TEST_F(RatingTest, TheDecisionOutsideTheHomeScreenShowsNothingAndLeavesTheCallDisarmed) {
    boot();
    tapObject("icon_pet");
    waitForScene("PetScene");
    // Five activities and a new version would bring the prompt at home, so only the scene can hold
    // it back here.
    central().playGameCount = 5;
    // Arms the call first, so that finding it disarmed below is the decision's doing.
    central().OpenDialPanel();
    rating().AskforRating();
    EXPECT_FALSE(callArmed());
    EXPECT_FALSE(ratingPrompt().activeSelf());
    // Flag and count are left as they were, so this run of the decision does not use up the ask.
    EXPECT_TRUE(central().GetisNewUpdate());
    EXPECT_EQ(central().playGameCount, 5);
    EXPECT_EQ(views(kPromptView), 0);
}

}  // namespace
}  // namespace bw
