/*
 * Runs the rating and feedback prompts and the store's in-app review, from the object that also
 * holds the central controller. AskforRating() decides whether the rating card shows; its yes goes
 * to the parental gate and its no to the feedback card, whose yes goes to the gate as well. The
 * choice waits in the controller's currentState until updateActionParent() acts on it by opening
 * the store page or the mail. CallInAppReview() is a separate path: it starts a routine that waits
 * frame by frame for the review client's answers. The functions at the end build both cards, wire
 * their buttons and register the whole with the central hierarchy and the home screen.
 */
#include "grownup/rating_control.h"

#include <charconv>
#include <functional>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/core/time.h"
#include "grownup/feedback_mail.h"
#include "grownup/grownup_config.h"
#include "grownup/link_note.h"
#include "phone_chrome/button_utils.h"
#include "shell/central_control.h"
#include "shell/common_used.h"
#include "shell/main_control.h"
#include "shell/scenes.h"
#include "shell/ui_builders.h"

namespace bw {

namespace {

// Every asset the prompts load.
constexpr const char* kDim = "pictures/common/dim_overlay.svg";
constexpr const char* kRatingCardPicture = "pictures/grownup/rating_panel.svg";
constexpr const char* kFeedbackCardPicture = "pictures/grownup/feedback_panel.svg";
constexpr const char* kYesButton = "pictures/grownup/button_yes.svg";
constexpr const char* kNoButton = "pictures/grownup/button_no.svg";
constexpr const char* kCloseButton = "pictures/common/button_close.svg";

// Becomes 1 once a grown-up has passed the gate for the rating; any value but 0 keeps the rating
// card away.
constexpr const char* kAskForRateKey = "AskForRate";
// Only the presence of this key is tested, not its value.
constexpr const char* kInAppReviewKey = "InAppReview";
constexpr const char* kAppVersionKey = "AppVersion";
// Holds a 64-bit date value written out as decimal text; it is only read here.
constexpr const char* kDateInitializedKey = "DateInitialized";
constexpr const char* kReviewScreen = "ask_for_rating_iar";
constexpr const char* kPromptScreen = "ask_for_rating_panel";

// Layout on the 1000 x 640 prompt card, centre origin: the picture on the card's top band,
// the title and the text under it, yes and no side by side at the bottom.
constexpr Color kDimColor{0.0f, 0.0f, 0.0f, 0.6f};
// y grows upward: the title spans 134 to 50, the text 45 to -105 and the 130-high buttons -135 to
// -265, all inside the card's lower edge at -320.
constexpr Vec2 kTitleAt{0.0f, 92.0f};
constexpr Vec2 kTitleSize{930.0f, 84.0f};
constexpr int kTitleFontSize = 50;
constexpr Vec2 kTextAt{0.0f, -30.0f};
constexpr Vec2 kTextSize{820.0f, 150.0f};
constexpr int kTextFontSize = 38;
constexpr float kButtonsY = -200.0f;
// Each button's distance from the middle: faces 320 wide at -190 and 190 leave a gap of 60 between
// them.
constexpr float kButtonsApart = 190.0f;
// On a yes or no face (320 x 130) the tick or cross takes the left; the word sits right of it.
constexpr Vec2 kButtonLabelAt{42.0f, 4.0f};
// Centred at x 42, the label runs from -65 to 149 on a face that runs from -160 to 160, which
// leaves 95 on the left for the tick or cross.
constexpr Vec2 kButtonLabelSize{214.0f, 104.0f};
constexpr int kButtonLabelFontSize = kTextFontSize;  // never under the words above
constexpr Vec2 kCloseAt{455.0f, 275.0f};

// Accepts the text only if all of it is one number in range. Empty text, a leading space, trailing
// characters as in "12a" and an overflow all give nothing.
std::optional<std::int64_t> parseInt64(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end) return std::nullopt;
    return value;
}

// Shifts a moment by its own UTC offset, so that differences follow the local clock. From 10:00 to
// 10:00 three days later stays three days, even if a daylight saving change made it 71 hours.
std::chrono::system_clock::time_point wallClock(std::chrono::system_clock::time_point moment) {
    return moment + std::chrono::seconds(utcOffsetSeconds(moment));
}

GameObject& promptButton(GameObject& card, const char* name, const char* picture,
                         const std::string& labelKey, float x, std::function<void()> onClick) {
    GameObject& button = ui::makeImageButton(card, name, picture, std::move(onClick));
    button.setAnchoredPosition({x, kButtonsY});
    GameObject& label =
        ui::makeLabel(button, labelKey, kButtonLabelSize, kButtonLabelFontSize, kWhite);
    label.setAnchoredPosition(kButtonLabelAt);
    label.getComponent<Text>()->outlineColor = ui::kInk;
    return button;
}

// A prompt: the dim over the whole screen, which keeps taps off the scene, and the card.
GameObject& buildPrompt(Engine& engine, GameObject& panel, const char* cardName,
                        const char* picture, const std::string& keyPrefix) {
    auto& dim = panel.addComponent<Image>();
    dim.sprite = engine.assets().picture(kDim);
    dim.color = kDimColor;
    GameObject& card = ui::makeImage(panel, cardName, picture);
    // The card's picture takes no taps itself; they are left to the dim on the panel behind it.
    card.getComponent<Image>()->raycastTarget = false;
    // The prefix makes the label names: "Rating" gives "RatingTitle" and "RatingText".
    ui::makeLabel(card, keyPrefix + "Title", kTitleSize, kTitleFontSize)
        .setAnchoredPosition(kTitleAt);
    ui::makeLabel(card, keyPrefix + "Text", kTextSize, kTextFontSize).setAnchoredPosition(kTextAt);
    return card;
}

}  // namespace

// ---------------------------------------------------------------- helpers

CentralControl* RatingControl::central() const {
    // Null when the controller is not on this same object; callers test for that and then do
    // nothing.
    return gameObject().getComponent<CentralControl>();
}

void RatingControl::storeAppVersion() {
    engine().services().settings->setString(kAppVersionKey,
                                            engine().services().device->appVersion());
}

void RatingControl::reportScreen(const char* screen) {
    engine().services().analytics->logScreenView(screen, screen);
}

void RatingControl::hidePrompts() {
    CentralControl* c = central();
    if (!c) return;
    if (c->askForRatingPanel) c->askForRatingPanel->setActive(false);
    if (c->askForFeedbackPanel) c->askForFeedbackPanel->setActive(false);
}

void RatingControl::askGrownUp(int state) {
    CentralControl* c = central();
    if (!c) return;
    // Set before the gate opens, because updateActionParent() chooses its action by it once the
    // gate has been passed.
    c->currentState = state;
    ParentGate* gate = c->ParentAuth();
    if (!gate) {
        logWarning("RatingControl: no parental gate in this build, so nothing opens");
        // The callers have already hidden their prompts, so without a gate the dial panel comes
        // back here.
        c->OpenDialPanel();
        return;
    }
    // The requester is the central controller, not this component.
    gate->readyAuth(*c, true);
}

// ---------------------------------------------------------------- in-app review

void RatingControl::CallInAppReview() {
    // Either starts the one review request or, when that is not due, may report a screen view on
    // certain days after the first start. The dial panel is cancelled and the app version stored
    // in both cases.
    CentralControl* c = central();
    if (!c) return;
    c->CancelDialPanel();
    storeAppVersion();
    SettingsStore& settings = *engine().services().settings;
    // With too few activities the key stays unwritten, so a later call can still make the request.
    if (!settings.hasKey(kInAppReviewKey) && c->playGameCount >= kActivitiesBeforeAsking) {
        reportScreen(kReviewScreen);
        // Written before the routine starts, so the request is made once, whatever the client
        // answers.
        settings.setInt(kInAppReviewKey, 1);
        _reviewClient = engine().services().review.get();
        reviewInFlight_ = startRoutine(RequestReview()) != 0;
        return;
    }
    if (!settings.hasKey(kDateInitializedKey)) return;
    std::string stored = settings.getString(kDateInitializedKey);
    auto value = parseInt64(stored);
    // Text that is no number and a number that is no date both end up empty here and share the
    // warning below.
    auto days = value ? daysSinceFirstStart(*value, engine().clock().now()) : std::nullopt;
    if (!days) {
        logWarning("RatingControl: \"DateInitialized\" holds no date: \"" + stored + "\"");
        return;
    }
    // Nothing is shown on these days; only the screen view is logged.
    if (isReviewReportDay(*days)) reportScreen(kReviewScreen);
}

// Asks the client for a ticket, then launches the review with it. Each way out clears
// reviewInFlight_, so the flag does not outlast the routine.
Routine RatingControl::RequestReview() {
    co_await seconds(kReviewDelay);
    ReviewClient* client = _reviewClient;
    if (!client) {
        logWarning("RatingControl: no in-app review client");
        reviewInFlight_ = false;
        co_return;
    }
    // The answers land in shared slots, so a late answer never touches an ended routine.
    auto requested = std::make_shared<std::optional<ReviewClient::Result>>();
    client->requestReviewFlow(
        [requested](ReviewClient::Result result) { *requested = std::move(result); });
    // Looks once a frame, which works the same whether the answer came during the call or comes
    // many frames later.
    while (!requested->has_value())
        co_await nextFrame();
    if (!(*requested)->ok) {
        reviewInFlight_ = false;
        co_return;
    }
    // The ticket is held in the member until the launch has been answered, and only then released.
    _reviewTicket = (*requested)->ticket;
    auto launched = std::make_shared<bool>(false);
    client->launchReviewFlow(*_reviewTicket, [launched](bool) { *launched = true; });
    while (!*launched)
        co_await nextFrame();
    // Whether the store showed its dialogue is the store's business.
    _reviewTicket.reset();
    reviewInFlight_ = false;
}

// Counts full 24-hour spans of local clock time, not calendar dates: a first start at 18:00 and a
// check at 09:00 the next day are 15 hours apart and give 0. A value that is no date gives
// nothing.
std::optional<long long> daysSinceFirstStart(std::int64_t dateInitialized,
                                             std::chrono::system_clock::time_point now) {
    auto first = fromLocalDateBinary(dateInitialized);
    if (!first) return std::nullopt;
    // In whole seconds, which no clock reading can overflow; duration_cast truncates toward
    // zero, so a clock set back gives a negative count.
    auto seconds = [](std::chrono::system_clock::time_point t) {
        return std::chrono::floor<std::chrono::seconds>(wallClock(t).time_since_epoch());
    };
    return std::chrono::duration_cast<std::chrono::days>(seconds(now) - seconds(*first)).count();
}

// Days 3, 7 and 14, then each 30th: 30, 60, 90. The test for at least 30 keeps out 0 and negative
// counts such as -30, which also divide evenly.
bool isReviewReportDay(long long days) {
    return days == 3 || days == 7 || days == 14 || (days >= 30 && days % 30 == 0);
}

// ---------------------------------------------------------------- the rating prompt

void RatingControl::AskforRating() {
    CentralControl* c = central();
    if (!c) return;
    int askForRate = engine().services().settings->getInt(kAskForRateKey, 0);
    // The card needs all three: a new update, no rating so far, and exactly the set number of
    // activities. Otherwise the dial panel opens as usual.
    if (!c->isNewUpdate || askForRate != 0 || c->playGameCount != kActivitiesBeforeAsking) {
        c->OpenDialPanel();
        return;
    }
    c->CancelDialPanel();
    // Away from the main scene the flag and the count are left as they are, so the question is not
    // used up unseen.
    if (engine().activeSceneName() != scenes::kMain) return;
    // Cleared before the card shows, so the next call takes the early way out above and does not
    // ask again for the same update.
    c->isNewUpdate = false;
    c->playGameCount = 0;
    DisplayAskForRatingPanel();
}

void RatingControl::DisplayAskForRatingPanel() {
    CentralControl* c = central();
    if (!c) return;
    reportScreen(kPromptScreen);
    if (c->askForRatingPanel) c->askForRatingPanel->setActive(true);
    // Done here as well, so that a direct call also puts the dial panel away.
    c->CancelDialPanel();
}

// Closing is not a rating: the version is stored, but the "AskForRate" key is left alone.
void RatingControl::HandleAskForRatingPanelCloseButtonClick() {
    CentralControl* c = central();
    if (!c) return;
    if (c->askForRatingPanel) c->askForRatingPanel->setActive(false);
    storeAppVersion();
    c->OpenDialPanel();
}

// Tells whether the gate is shut after wrong answers, and if so shakes the prompt's yes button as
// a refusal. A missing gate counts as not shut, which leaves that case to askGrownUp().
bool RatingControl::gateShut(GameObject* prompt, const char* yesButton) {
    CentralControl* c = central();
    ParentGate* gate = c ? c->ParentAuth() : nullptr;
    if (!gate || !gate->isShut()) return false;
    if (GameObject* button = prompt ? prompt->findDescendant(yesButton) : nullptr) shakeNo(*button);
    return true;
}

void RatingControl::HandleAskForRatingPanelYesButtonClick() {
    CentralControl* c = central();
    if (!c) return;
    // Tested before the card is hidden, so that with the gate shut the card stays up and can be
    // answered later.
    if (gateShut(c->askForRatingPanel.get(), rating_names::kRatingYes)) return;
    if (c->askForRatingPanel) c->askForRatingPanel->setActive(false);
    askGrownUp(kRateState);
}

void RatingControl::HandleAskForRatingPanelNoButtonClick() {
    CentralControl* c = central();
    if (!c) return;
    // The feedback card takes over from the rating card, so the dial panel stays away until that
    // one is answered.
    if (c->askForRatingPanel) c->askForRatingPanel->setActive(false);
    if (c->askForFeedbackPanel) c->askForFeedbackPanel->setActive(true);
    storeAppVersion();
}

// The mail leaves the app, so like every other way out it waits for a grown-up.
void RatingControl::HandleAskForFeedbackPanelYesButtonClick() {
    // Without a controller this falls through to two calls that check for it themselves and do
    // nothing.
    if (CentralControl* c = central();
        c && gateShut(c->askForFeedbackPanel.get(), rating_names::kFeedbackYes))
        return;
    hidePrompts();
    askGrownUp(kFeedbackState);
}

// Declining ends the prompts: both cards go and the dial panel returns, with nothing stored.
void RatingControl::HandleAskForFeedbackPanelNoButtonClick() {
    hidePrompts();
    if (CentralControl* c = central()) c->OpenDialPanel();
}

void RatingControl::updateActionParent() {
    CentralControl* c = central();
    if (!c) return;
    switch (c->currentState) {
        case kRateState:
            // Written only now that the gate has been passed, not at the tap on yes, so giving up
            // at the gate does not count as having rated.
            engine().services().settings->setInt(kAskForRateKey, 1);
            storeAppVersion();
            openGrownUpLink(engine(), ownStorePage(c->marketplaceInfo));
            c->OpenDialPanel();
            break;
        case kFeedbackState:
            sendEmail();
            c->OpenDialPanel();
            break;
        // currentState belongs to the central controller, so values other than these two are left
        // alone here.
        default:
            break;
    }
}

// ---------------------------------------------------------------- the feedback mail

void RatingControl::sendEmail() {
    // The body is made from the app version and the current language, so the mail carries both.
    sendFeedback(std::string(kGrownUpConfig.supportMail), std::string(kFeedbackSubject),
                 feedbackMailBody(engine().services().device->appVersion(),
                                  CommonUsed::getLanguage(engine())));
}

void RatingControl::sendFeedback(const std::string& email, const std::string& subject,
                                 const std::string& body) {
    openGrownUpLink(engine(), feedbackMailLink(email, subject, body));
}

// ---------------------------------------------------------------- the home screen

void RatingHomeTrigger::onIconPulseEnded() {
    CentralControl* c = CentralControl::Instance(engine()).get();
    // If the controller's review slot holds some other type, the cast gives null and the end of
    // the icon pulse does nothing here.
    auto* rating = c ? dynamic_cast<RatingControl*>(c->review->get()) : nullptr;
    if (rating) rating->AskforRating();
}

// ---------------------------------------------------------------- building

RatingControl& buildRatingPrompts(GameObject& centralRoot) {
    Engine& engine = centralRoot.boundEngine();
    auto& rating = centralRoot.addComponent<RatingControl>();
    auto* central = centralRoot.getComponent<CentralControl>();
    // Without the controller and both panels no card is built, but the component is still added
    // and returned, so the caller always gets a valid reference.
    if (!central || !central->askForRatingPanel || !central->askForFeedbackPanel) {
        logError("RatingControl: the central hierarchy has no prompt panels");
        return rating;
    }
    Ref<RatingControl> self(&rating);
    // Turns a handler of this class into a click callback that first tests the reference, so a
    // button that outlives the component does nothing.
    auto bind = [self](void (RatingControl::*handler)()) {
        return [self, handler] {
            if (self) (self.get()->*handler)();
        };
    };

    GameObject& ratingPanel = *central->askForRatingPanel;
    GameObject& ratingCard =
        buildPrompt(engine, ratingPanel, rating_names::kRatingCard, kRatingCardPicture, "Rating");
    promptButton(ratingCard, rating_names::kRatingYes, kYesButton, "RatingYes", -kButtonsApart,
                 bind(&RatingControl::HandleAskForRatingPanelYesButtonClick));
    promptButton(ratingCard, rating_names::kRatingNo, kNoButton, "RatingNo", kButtonsApart,
                 bind(&RatingControl::HandleAskForRatingPanelNoButtonClick));
    // Only the rating card gets a close button; the feedback card is left by its yes or no.
    ui::makeImageButton(ratingCard, rating_names::kRatingClose, kCloseButton,
                        bind(&RatingControl::HandleAskForRatingPanelCloseButtonClick))
        .setAnchoredPosition(kCloseAt);

    GameObject& feedbackPanel = *central->askForFeedbackPanel;
    GameObject& feedbackCard = buildPrompt(engine, feedbackPanel, rating_names::kFeedbackCard,
                                           kFeedbackCardPicture, "Feedback");
    promptButton(feedbackCard, rating_names::kFeedbackYes, kYesButton, "FeedbackYes",
                 -kButtonsApart, bind(&RatingControl::HandleAskForFeedbackPanelYesButtonClick));
    promptButton(feedbackCard, rating_names::kFeedbackNo, kNoButton, "FeedbackNo", kButtonsApart,
                 bind(&RatingControl::HandleAskForFeedbackPanelNoButtonClick));

    // Runs after both cards are complete, because collectLabels() is to find the button words as
    // well as the titles and texts.
    for (GameObject* panel : {&ratingPanel, &feedbackPanel})
        for (const Ref<Text>& label : collectLabels(*panel))
            central->translation.push_back(label);
    return rating;
}

// Hooks in at two places: the prompts are built on the central root, while the trigger that asks
// for them goes on the home screen's canvas. The trigger finds the prompts through the controller
// when the icon pulse ends, so neither side keeps a reference to the other.
void registerRating(Engine& engine) {
    addCentralExtension(engine, "grownup.rating",
                        [](GameObject& centralRoot) { buildRatingPrompts(centralRoot); });
    addHomeExtension(engine, "grownup.rating", [](GameObject& canvas, HomeScreen&) {
        canvas.addComponent<RatingHomeTrigger>();
    });
}

}  // namespace bw
