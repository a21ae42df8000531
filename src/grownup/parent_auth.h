#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/audio.h"
#include "engine/core/object.h"
#include "engine/core/picture.h"
#include "engine/core/ref.h"
#include "engine/core/step_pace.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"
#include "shell/hooks.h"

namespace bw {

// The parental gate: a pop-up that asks for three number words to be tapped in order and only
// then calls its requester back. One gate, on the persistent central object, serves every
// scene. Its children: 0 the dimming image, 1 the pop-up (whose child 1 is the heading).
class ParentAuth : public ComponentOf<ParentAuth>, public ParentGate, public TranslationListener {
  public:
    static constexpr int kNumberCount = 9;
    static constexpr int kChallengeLength = 3;
    // Offset of the pop-up from its anchor while parked far above the screen.
    static constexpr float kParkedY = 4000.0f;
    static constexpr float kDimAlpha = 0.75f;
    // One step of the slide and of the shake, and the slide's progress per step.
    static constexpr float kStepSeconds = 0.016666668f;
    static constexpr float kSlideStep = 0.016666668f;
    static constexpr float kShakeStep = 0.16666667f;
    static constexpr float kCheckDelaySeconds = 0.5f;
    // Wrong answers in a row that shut the gate, and for how long (game seconds): random
    // tapping must not wear it down.
    static constexpr int kWrongAnswersToShut = 3;
    static constexpr double kShutSeconds = 60.0;
    // Each further shut without a right answer between lasts twice as long, up to an hour.
    static constexpr double kLongestShutSeconds = 3600.0;
    // No one finds three buttons this fast, let alone reads their words first: a third number
    // tapped sooner after the gate took taps (after its slide-in or its shake) is wrong.
    static constexpr double kFastestAnswerSeconds = 0.5;

    ParentAuth();

    // Set in the scene. Entry k is the image of the button for the number k + 1, which is the
    // (k + 1)-th child of its parent.
    std::array<Ref<Image>, kNumberCount> buttonSettings;
    // [0] unselected, [1] selected.
    std::array<Sprite, 2> buttonSprites;
    Ref<Text> parentalCheck;
    Ref<GameObject> popUp;
    Ref<Image> blurSprite;
    Ref<AudioSource> audioSource;
    Ref<AudioSource> sfxAudioSource;

    // Opens the gate for a requester; the callback goes to it only if it is an
    // IControlParent. Dropped while the gate is open or animating.
    void readyAuth(Component& controlScript, bool playParentAudio);
    void readyAuth(IControlParent& requester, bool value) override;
    bool isShut() const override;

    void numberButton(Image& button);
    void popOutButton();
    // A tap on the dimmed screen around the pop-up: no grown-up answers there, so while the
    // gate waits for taps it counts as a wrong answer.
    void strayTap();
    // The text of a key in the current language's table, read afresh; nothing (and one log
    // line) when the key or the table is missing.
    std::optional<std::string> GetTranslate(const std::string& _itemName);

    void popUpAnim();
    void shakeAnim();
    void delayedCheck();

    // The heading picture follows the language: reloaded whenever labels are translated.
    void LoadGrownUpSprite();
    void OnInitializeComplete(const AssetLoadHandle& load);
    void onTranslationUpdated() override { LoadGrownUpSprite(); }

    void awake() override;
    // The objects and components this one refers to, for its copies.
    template <class F>
    void forEachReference(F&& f) {
        for (auto& image : buttonSettings)
            f(image);
        f(parentalCheck);
        f(popUp);
        f(blurSprite);
        f(audioSource);
        f(sfxAudioSource);
        f(gameControl);
    }

    // State, for the screens and tests that watch the gate.
    const std::vector<int>& challenge() const { return security; }
    const std::vector<int>& entered() const { return inputSecurity; }
    const std::array<std::string, kNumberCount>& numberWords() const { return numTranslate; }
    bool locked() const { return animationLock; }
    bool isOpen() const { return panelIn; }
    bool passed() const { return isParent; }
    int shakeStage() const { return animStage; }
    float progress() const { return animationCount; }
    Component* requester() const { return gameControl.get(); }
    int wrongAnswersInARow() const { return wrongInARow_; }
    // How long the next shut would last.
    double nextShutSeconds() const;
    // Where the slides start and end: just above the screen, so that the pop-up is seen
    // moving from the first step on; it parks far above once closed.
    float slideFrom() const { return slideFromY_; }

  private:
    void registerOps();
    void showUnselected();
    void place(Vec2 anchored);
    void dim(Color color);
    void slideOut();
    float justAboveTheScreen() const;
    void wrongAnswer(const std::string& why);

    FreshOnCopy<std::vector<int>> security;
    FreshOnCopy<std::vector<int>> inputSecurity;
    std::array<std::string, kNumberCount> numTranslate = {"One", "Two",   "Three", "Four", "Five",
                                                          "Six", "Seven", "Eight", "Nine"};
    FreshOnCopy<bool> animationLock = false;
    FreshOnCopy<bool> panelIn = false;
    FreshOnCopy<bool> isParent = false;
    FreshOnCopy<int> animStage = 0;
    FreshOnCopy<float> animationCount = 0.0f;
    StepPace pace_;  // the slides' and the shake's
    Ref<Component> gameControl;
    // Counted across openings, so closing and reopening does not start afresh.
    FreshOnCopy<int> wrongInARow_ = 0;
    FreshOnCopy<int> shutsInARow_ = 0;
    FreshOnCopy<double> shutUntil_ = 0.0;  // game time
    FreshOnCopy<double> takesTapsSince_ = 0.0;
    FreshOnCopy<bool> tooFast_ = false;
    FreshOnCopy<float> slideFromY_ = kParkedY;
};

// On the gate's dimming image: hands its taps to the gate on the parent object.
class GateDimmerTaps : public ComponentOf<GateDimmerTaps>, public PointerClickHandler {
  public:
    void onPointerClick(const PointerEvent& event) override;
};

}  // namespace bw
