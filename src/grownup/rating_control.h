#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/device.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "shell/hooks.h"

namespace bw {

class CentralControl;
class Engine;

// Object names of the two prompts' buttons, for tests and scripts.
namespace rating_names {
inline constexpr const char* kRatingCard = "RatingCard";
inline constexpr const char* kFeedbackCard = "FeedbackCard";
inline constexpr const char* kRatingClose = "HandleAskForRatingPanelCloseButtonClick";
inline constexpr const char* kRatingYes = "HandleAskForRatingPanelYesButtonClick";
inline constexpr const char* kRatingNo = "HandleAskForRatingPanelNoButtonClick";
inline constexpr const char* kFeedbackYes = "HandleAskForFeedbackPanelYesButtonClick";
inline constexpr const char* kFeedbackNo = "HandleAskForFeedbackPanelNoButtonClick";
}  // namespace rating_names

// The central controller's asks for store ratings: the store's in-app review once per
// installation, the app's own rating prompt once per new version, and the feedback prompt and
// mail behind its no. Lives on the persistent central object with the prompts.
class RatingControl : public ComponentOf<RatingControl>, public ReviewHooks {
  public:
    // The central controller's currentState: what the gate was opened for.
    static constexpr int kRateState = 0;      // the app's store page, to rate it
    static constexpr int kFeedbackState = 1;  // the feedback mail (it leaves the app too)
    static constexpr int kActivitiesBeforeAsking = 5;
    static constexpr float kReviewDelay = 1.0f;

    // Run on every home visit while the version is new.
    void CallInAppReview() override;
    Routine RequestReview();
    // Run on the home screen once its icon pulse has ended.
    void AskforRating();
    void DisplayAskForRatingPanel();

    void HandleAskForRatingPanelCloseButtonClick();
    void HandleAskForRatingPanelYesButtonClick();
    void HandleAskForRatingPanelNoButtonClick();
    void HandleAskForFeedbackPanelYesButtonClick();
    void HandleAskForFeedbackPanelNoButtonClick();

    void sendEmail();
    void sendFeedback(const std::string& email, const std::string& subject,
                      const std::string& body);

    // The central controller's gate callback.
    void updateActionParent() override;

    // A review flow asked for and not yet ended; its ticket while it is being launched.
    bool reviewInFlight() const { return reviewInFlight_; }
    const std::optional<std::string>& reviewTicket() const { return _reviewTicket; }

  private:
    CentralControl* central() const;
    void storeAppVersion();
    void reportScreen(const char* screen);
    void askGrownUp(int state);
    void hidePrompts();
    // While the gate is shut the prompt stays and its yes button shakes.
    bool gateShut(GameObject* prompt, const char* yesButton);

    // The device's review client, taken afresh for each request.
    ReviewClient* _reviewClient = nullptr;
    std::optional<std::string> _reviewTicket;
    bool reviewInFlight_ = false;
};

// Put on the home scene: runs the rating decision when the icon pulse has ended.
class RatingHomeTrigger : public ComponentOf<RatingHomeTrigger>, public HomePulseListener {
  public:
    void onIconPulseEnded() override;
};

// Whole days from the first start (a "DateInitialized" value) to now, both read as local
// wall-clock times, truncated toward zero; nothing when the value is not a local date.
std::optional<long long> daysSinceFirstStart(std::int64_t dateInitialized,
                                             std::chrono::system_clock::time_point now);
// The days after the first start on which a home visit reports a review screen view.
bool isReviewReportDay(long long days);

// Builds the rating and feedback prompts into the central hierarchy's hidden panels.
RatingControl& buildRatingPrompts(GameObject& centralRoot);

// Adds rating, review and feedback to the app: the prompts on the persistent central object
// and the trigger on the home screen. Call once, before the first scene opens.
void registerRating(Engine& engine);

}  // namespace bw
