/*
 * Runs the parental gate: number words are shown, and the matching buttons must be tapped in that
 * order before the requester is called. readyAuth draws the challenge and starts the slide in;
 * numberButton collects the taps and delayedCheck judges them, ending in updateActionParent or in
 * wrongAnswer, which shakes the pop-up or shuts the gate for a while. animationLock is held
 * through each movement and check and turns taps away meanwhile; panelIn tells open from closed,
 * and so the direction of the slide. Movements are single steps that re-invoke themselves by
 * registered name.
 */
#include "grownup/parent_auth.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "grownup/grownup_assets.h"
#include "shell/central_control.h"
#include "shell/common_used.h"
#include "shell/language.h"
#include "shell/shell_assets.h"

namespace bw {

namespace {

constexpr Color kDimClear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr Color kDimShown{0.0f, 0.0f, 0.0f, ParentAuth::kDimAlpha};

// One leg of the shake: the pop-up's x goes from one value to the other while animationCount runs
// from 0 to 1.
struct ShakeStage {
    float from;
    float to;
};
// Stage 2 starts with a jump from 150 back to -150.
constexpr std::array<ShakeStage, 6> kShake = {{{0.0f, -150.0f},
                                               {-150.0f, 150.0f},
                                               {-150.0f, 150.0f},
                                               {150.0f, -50.0f},
                                               {-50.0f, 50.0f},
                                               {50.0f, 0.0f}}};
constexpr int kLastShakeStage = static_cast<int>(kShake.size()) - 1;

}  // namespace

ParentAuth::ParentAuth() {
    registerOps();
}

// These strings must match the ones passed to invoke and cancelInvoke, which name the method to
// run.
void ParentAuth::registerOps() {
    registerOp("popUpAnim", &ParentAuth::popUpAnim);
    registerOp("shakeAnim", &ParentAuth::shakeAnim);
    registerOp("delayedCheck", &ParentAuth::delayedCheck);
}

void ParentAuth::awake() {
    // The scene may leave these to be found: the dimming image is child 0, the pop-up child 1.
    if (!blurSprite)
        if (GameObject* dimmer = gameObject().child(0)) blurSprite = dimmer->getComponent<Image>();
    if (!popUp) popUp = gameObject().child(1);
}

// ---------------------------------------------------------------- opening

void ParentAuth::readyAuth(IControlParent& requester, bool value) {
    // The requester is kept as a Component, so the interface is cast across here and back again in
    // delayedCheck.
    auto* component = dynamic_cast<Component*>(&requester);
    if (!component) {
        logWarning("ParentAuth: a requester that is no component cannot be called back");
        return;
    }
    readyAuth(*component, value);
}

bool ParentAuth::isShut() const {
    return engine().clock().time() < shutUntil_;
}

void ParentAuth::readyAuth(Component& controlScript, bool playParentAudio) {
    // A request while the gate is open or moving is dropped, so it cannot replace the first
    // requester or the challenge.
    if (animationLock || panelIn) return;
    if (isShut()) {
        logInfo("Parental gate: shut after wrong answers, opens again in " +
                std::to_string(static_cast<int>(shutUntil_ - engine().clock().time()) + 1) + " s");
        return;
    }
    gameControl = &controlScript;
    animationLock = true;
    if (auto* screen = gameObject().getComponent<GrownUpScreen>()) screen->setEnabled(true);

    security->clear();
    inputSecurity->clear();
    if (Text* label = parentalCheck.get()) label->text.clear();

    // A partial Fisher-Yates shuffle: three distinct numbers, every ordered triple alike.
    std::array<std::string, kNumberCount> words = numTranslate;
    Random& random = engine().random();
    for (int k = 0; k < kChallengeLength; ++k) {
        int r = random.range(k, kNumberCount);
        std::swap(words[static_cast<std::size_t>(k)], words[static_cast<std::size_t>(r)]);
        const std::string& word = words[static_cast<std::size_t>(k)];
        // The index in numTranslate, not in the shuffled copy, is the answer: index 3 is looked up
        // under key "4" and matches the button at sibling place 3. This needs numTranslate free of
        // duplicates, as find stops at the first.
        auto at = std::find(numTranslate.begin(), numTranslate.end(), word);
        int index = static_cast<int>(at - numTranslate.begin());
        security->push_back(index);
        std::string shown = GetTranslate(std::to_string(index + 1)).value_or("");
        const char* separator = security->size() == kChallengeLength ? "" : ", ";
        if (Text* label = parentalCheck.get()) label->text += shown + separator;
    }

    showUnselected();
    animationCount = 0.0f;
    slideFromY_ = justAboveTheScreen();
    gameObject().setActive(true);

    if (playParentAudio) {
        if (AudioSource* voice = audioSource.get()) {
            voice->setClip(CommonUsed::askAdultHelps(engine()));
            voice->play();
        }
    }
    if (AudioSource* sfx = sfxAudioSource.get()) sfx->play();
    pace_.restart();
    popUpAnim();
}

// ---------------------------------------------------------------- the slide

void ParentAuth::popUpAnim() {
    // Drops a step still pending, so a direct call does not start a second chain beside it.
    cancelInvoke("popUpAnim");
    float t = clamp01(animationCount);
    place(lerp(Vec2{0.0f, slideFromY_}, Vec2{0.0f, 0.0f}, t));
    dim(lerp(kDimClear, kDimShown, t));
    const float step = kSlideStep * pace_.steps(engine().clock(), kStepSeconds);
    animationCount += panelIn ? -step : step;
    // Opening ends once the count passes 1, closing once it falls below 0; the lines after this
    // set the exact end position and then flip panelIn.
    if (animationCount >= 0.0f && animationCount <= 1.0f) {
        invoke("popUpAnim", kStepSeconds);
        return;
    }
    place(panelIn ? Vec2{0.0f, kParkedY} : Vec2{0.0f, 0.0f});
    dim(panelIn ? kDimClear : kDimShown);
    panelIn = !panelIn;
    gameObject().setActive(panelIn);
    animationLock = false;
    // The time taken to answer is counted from here, so the slide itself is not part of it.
    takesTapsSince_ = engine().clock().time();
}

// ---------------------------------------------------------------- the answer

void ParentAuth::numberButton(Image& button) {
    if (animationLock) return;
    int k = button.gameObject().siblingIndex();
    if (k < 0 || k >= kNumberCount) {
        logWarning("ParentAuth: number button " + button.gameObject().name() +
                   " is not one of the nine");
        return;
    }
    // Looked up by sibling place, so buttonSettings must list the buttons in their order under the
    // parent.
    Image* image = buttonSettings[static_cast<std::size_t>(k)].get();
    if (!image) return;

    // A second tap takes the number back. With the challenge 3, 0, 7 (as indices), tapping 3, 7,
    // 7, 0, 7 leaves 3, 0, 7 and matches, while 3, 7, 0 fails at the second place.
    if (image->sprite && image->sprite == buttonSprites[1]) {
        auto at = std::find(inputSecurity->begin(), inputSecurity->end(), k);
        if (at != inputSecurity->end()) inputSecurity->erase(at);
        image->sprite = buttonSprites[0];
        return;
    }
    image->sprite = buttonSprites[1];
    inputSecurity->push_back(k);
    if (inputSecurity->size() < security->size()) return;

    isParent = true;
    animationLock = true;
    // A right answer given too soon still fails: the loop below can only turn isParent to false,
    // not back.
    tooFast_ = engine().clock().time() - takesTapsSince_ < kFastestAnswerSeconds;
    if (tooFast_) isParent = false;
    for (std::size_t i = 0; i < security->size(); ++i) {
        if ((*inputSecurity)[i] != (*security)[i]) {
            isParent = false;
            break;
        }
    }
    invoke("delayedCheck", kCheckDelaySeconds);
}

void ParentAuth::delayedCheck() {
    cancelInvoke("delayedCheck");
    if (!isParent) {
        wrongAnswer(tooFast_ ? " (too fast)" : "");
        return;
    }
    // Closing the gate by its button keeps both counts, so reopening it gives no fresh set of
    // tries; a right answer clears them.
    wrongInARow_ = 0;
    shutsInARow_ = 0;
    logInfo("Parental gate passed");
    // The gate is fully closed, without the slide, before the requester hears of it, so
    // updateActionParent may ask for the gate again at once.
    place({0.0f, kParkedY});
    dim(kDimClear);
    animationLock = false;
    panelIn = false;
    gameObject().setActive(false);
    if (auto* requester = dynamic_cast<IControlParent*>(gameControl.get()))
        requester->updateActionParent();
}

// Counts as a wrong answer. The lock is taken first because the shake started by wrongAnswer
// expects it held and releases it at the end.
void ParentAuth::strayTap() {
    if (animationLock || !panelIn) return;
    animationLock = true;
    isParent = false;
    wrongAnswer(" (tap beside the numbers)");
}

// Doubles for each shut in a row: the first lasts kShutSeconds, the third four times that, held to
// kLongestShutSeconds.
double ParentAuth::nextShutSeconds() const {
    double seconds = kShutSeconds;
    for (int i = 0; i < shutsInARow_ && seconds < kLongestShutSeconds; ++i)
        seconds *= 2.0;
    return std::min(seconds, kLongestShutSeconds);
}

void ParentAuth::wrongAnswer(const std::string& why) {
    inputSecurity->clear();
    showUnselected();
    ++wrongInARow_;
    logInfo("Parental gate: wrong answer" + why + ", " + std::to_string(wrongInARow_) +
            " in a row");
    if (wrongInARow_ >= kWrongAnswersToShut) {
        // Read before shutsInARow_ goes up, otherwise the first shut would already be doubled.
        const double seconds = nextShutSeconds();
        wrongInARow_ = 0;
        ++shutsInARow_;
        shutUntil_ = engine().clock().time() + seconds;
        logInfo("Parental gate: " + std::to_string(kWrongAnswersToShut) +
                " wrong answers in a row, shut for " + std::to_string(static_cast<int>(seconds)) +
                " s");
        slideOut();
        return;
    }
    animStage = 0;
    animationCount = 0.0f;
    pace_.restart();
    shakeAnim();
}

void ParentAuth::shakeAnim() {
    cancelInvoke("shakeAnim");
    int stage = std::clamp(*animStage, 0, kLastShakeStage);
    const ShakeStage& s = kShake[static_cast<std::size_t>(stage)];
    place({lerp(s.from, s.to, clamp01(animationCount)), 0.0f});
    animationCount += kShakeStep * pace_.steps(engine().clock(), kStepSeconds);
    if (stage < kLastShakeStage) {
        // The surplus above 1 is not carried over; the next stage starts at its own first
        // position.
        if (animationCount > 1.0f) {
            animStage = stage + 1;
            animationCount = 0.0f;
        }
    } else if (!(animationCount < 1.0f)) {
        place({0.0f, 0.0f});
        animationLock = false;
        takesTapsSince_ = engine().clock().time();
        return;
    }
    invoke("shakeAnim", kStepSeconds);
}

// ---------------------------------------------------------------- closing

void ParentAuth::popOutButton() {
    if (animationLock) return;
    slideOut();
}

void ParentAuth::slideOut() {
    animationLock = true;
    animationCount = 1.0f;
    pace_.restart();
    // On its way out: no longer a screen that holds the call back.
    if (auto* screen = gameObject().getComponent<GrownUpScreen>()) screen->setEnabled(false);
    popUpAnim();
    // Whoever asked, the pretend call may ring again.
    if (CentralControl* central = CentralControl::Instance(engine()).get())
        central->OpenDialPanel();
}

// ---------------------------------------------------------------- words and heading

std::optional<std::string> ParentAuth::GetTranslate(const std::string& _itemName) {
    std::string error;
    // Asked for on each call with the current language code, so the words follow a language change
    // the next time the gate opens. On a missing table or key readyAuth shows an empty word.
    auto table = loadTranslationTable(engine(), LanguageService::of(engine()).code(), &error);
    if (!table) {
        logError(error + ": File not found");
        return std::nullopt;
    }
    auto it = table->find(_itemName);
    if (it == table->end()) {
        logWarning("Missing key");
        return std::nullopt;
    }
    return it->second;
}

void ParentAuth::LoadGrownUpSprite() {
    std::string key = shell_assets::languageAsset(LanguageService::of(engine()).code(),
                                                  grownup_assets::kGrownUpsTitleSuffix);
    engine().assets().loadPictures(
        key, [this](const AssetLoadHandle& load) { OnInitializeComplete(load); }, this);
}

void ParentAuth::OnInitializeComplete(const AssetLoadHandle& load) {
    // A failed or empty load leaves the heading as it was.
    if (!load || load->status() != LoadStatus::Succeeded || load->pictures().empty()) return;
    GameObject* pop = popUp.get();
    GameObject* heading = pop ? pop->child(1) : nullptr;
    Image* image = heading ? heading->getComponent<Image>() : nullptr;
    if (!image) return;
    image->sprite = load->pictures().front();
    image->setNativeSize();
}

// ---------------------------------------------------------------- helpers

void ParentAuth::showUnselected() {
    // Changes only the pictures; readyAuth and wrongAnswer clear inputSecurity along with it, so
    // that the two agree.
    for (auto& ref : buttonSettings)
        if (Image* image = ref.get()) image->sprite = buttonSprites[0];
}

float ParentAuth::justAboveTheScreen() const {
    GameObject* pop = popUp.get();
    if (!pop) return kParkedY;
    // Open, the pop-up's lowest point is this far below the canvas's top edge.
    const Vec2 before = pop->anchoredPosition();
    // Moved to its open place just to be measured, then put back. On a canvas 1080 high with the
    // lowest corner at 200, below is 880 and the slide starts at 888, or at kParkedY if that is
    // less.
    pop->setAnchoredPosition({0.0f, 0.0f});
    const float below = engine().canvasSize().y - pop->worldCorners()[0].y;
    pop->setAnchoredPosition(before);
    constexpr float kMargin = 8.0f;
    return std::clamp(below + kMargin, 0.0f, kParkedY);
}

void ParentAuth::place(Vec2 anchored) {
    if (GameObject* pop = popUp.get()) pop->setAnchoredPosition(anchored);
}

void ParentAuth::dim(Color color) {
    if (Image* dimmer = blurSprite.get()) dimmer->color = color;
}

void GateDimmerTaps::onPointerClick(const PointerEvent&) {
    // The gate is looked for on the parent object, so this component has to sit on a direct child
    // of it, such as the dimming image.
    GameObject* gate = gameObject().parent();
    if (ParentAuth* auth = gate ? gate->getComponent<ParentAuth>() : nullptr) auth->strayTap();
}

}  // namespace bw
