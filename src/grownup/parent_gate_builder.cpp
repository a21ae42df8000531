#include "grownup/parent_gate_builder.h"

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/ui/focus.h"
#include "grownup/grownup_assets.h"
#include "grownup/parent_auth.h"
#include "shell/central_control.h"
#include "shell/shell_assets.h"
#include "shell/ui_builders.h"

namespace bw {

namespace {

// Layout on the 1100 x 760 pop-up, from its centre: the heading on the band at the top, the
// words to tap on the left, the pad of nine on the right, the close button on the corner.
constexpr Vec2 kPopUpSize{1100.0f, 760.0f};
constexpr Vec2 kHeadingAt{0.0f, 269.0f};
constexpr Vec2 kInstructionAt{-262.0f, 118.0f};
constexpr Vec2 kInstructionSize{450.0f, 150.0f};
constexpr int kInstructionFontSize = 40;
constexpr Vec2 kChallengeAt{-262.0f, -90.0f};
constexpr Vec2 kChallengeSize{450.0f, 250.0f};
constexpr int kChallengeFontSize = 66;
constexpr Color kChallengeColor{0.227f, 0.525f, 1.0f, 1.0f};  // blue
constexpr Vec2 kPadAt{252.0f, -86.0f};
constexpr float kButtonSize = 150.0f;
// Centre to centre, which leaves a gap of 16 between buttons 150 wide.
constexpr float kButtonPitch = 166.0f;
constexpr float kDigitSize = 92.0f;
constexpr Vec2 kCloseAt{520.0f, 350.0f};

using ClipRef = std::shared_ptr<AudioClip>;

// The gate's object on the central hierarchy: the one the central controller set aside for it,
// else one made now.
GameObject& gateObject(GameObject& centralRoot) {
    auto* central = centralRoot.getComponent<CentralControl>();
    GameObject* gate = central ? central->parentAuthObject.get() : nullptr;
    if (!gate) gate = centralRoot.find(CentralControl::kParentAuthName);
    if (!gate) {
        gate = &centralRoot.addChild(CentralControl::kParentAuthName);
        if (central) central->parentAuthObject = gate;
    }
    ui::fillParent(*gate);
    if (!gate->getComponent<GrownUpScreen>()) gate->addComponent<GrownUpScreen>();
    // A grown-up's task: switch scanning waits while it shows.
    if (!gate->getComponent<ScanExempt>()) gate->addComponent<ScanExempt>();
    return *gate;
}

// Child 0: the dimming image; it also keeps taps off the screen below.
Image& buildDimmer(GameObject& gate) {
    GameObject& dimmer = ui::makeImage(gate, gate_names::kDimmer, grownup_assets::kDimOverlay);
    ui::fillParent(dimmer);
    auto& dimImage = *dimmer.getComponent<Image>();
    dimImage.color = {0.0f, 0.0f, 0.0f, 0.0f};
    dimmer.addComponent<GateDimmerTaps>();
    return dimImage;
}

// Child 1: the pop-up, parked above the screen.
GameObject& buildPopUp(GameObject& gate) {
    GameObject& popUp = ui::makeImage(gate, gate_names::kPopUp, grownup_assets::kGatePopup);
    popUp.setSizeDelta(kPopUpSize);
    popUp.setAnchoredPosition({0.0f, ParentAuth::kParkedY});
    return popUp;
}

// The pop-up's child 1: the heading, English until the current language's has loaded.
Image& buildHeading(GameObject& popUp, AssetLoader& assets) {
    GameObject& heading = popUp.addChild(gate_names::kHeading);
    heading.makeRect();
    auto& headingImage = heading.addComponent<Image>();
    headingImage.raycastTarget = false;
    headingImage.sprite =
        assets.picture(shell_assets::languageAsset("en", grownup_assets::kGrownUpsTitleSuffix));
    if (headingImage.sprite)
        headingImage.setNativeSize();
    else
        heading.setSizeDelta({900.0f, 160.0f});
    heading.setAnchoredPosition(kHeadingAt);
    return headingImage;
}

// The number words to tap.
Text& buildChallenge(GameObject& popUp) {
    GameObject& challenge = popUp.addChild(gate_names::kChallenge);
    challenge.makeRect();
    challenge.setSizeDelta(kChallengeSize);
    challenge.setAnchoredPosition(kChallengeAt);
    auto& challengeText = challenge.addComponent<Text>();
    challengeText.fontSize = kChallengeFontSize;
    challengeText.color = kChallengeColor;
    challengeText.outlineColor = ui::kInk;
    return challengeText;
}

// The pad of nine, in rows from the top as on a phone's keypad: 1 2 3, 4 5 6, 7 8 9.
GameObject& buildNumberPad(GameObject& popUp, ParentAuth& auth, AssetLoader& assets,
                           const ClipRef& click) {
    auth.buttonSprites = {assets.picture(grownup_assets::kGateButton),
                          assets.picture(grownup_assets::kGateButtonSelected)};
    GameObject& pad =
        ui::makePanel(popUp, gate_names::kNumberPad,
                      {kButtonPitch * 2.0f + kButtonSize, kButtonPitch * 2.0f + kButtonSize});
    pad.setAnchoredPosition(kPadAt);
    for (int k = 0; k < ParentAuth::kNumberCount; ++k) {
        GameObject& button = ui::makeImageButton(pad, std::to_string(k + 1),
                                                 grownup_assets::kGateButton, nullptr, click);
        button.setSizeDelta({kButtonSize, kButtonSize});
        button.setAnchoredPosition({static_cast<float>(k % 3 - 1) * kButtonPitch,
                                    static_cast<float>(1 - k / 3) * kButtonPitch});
        auto* image = button.getComponent<Image>();
        auth.buttonSettings[static_cast<std::size_t>(k)] = image;
        button.getComponent<Button>()->addListener(
            [self = Ref<ParentAuth>(&auth), img = Ref<Image>(image)] {
                if (self && img) self->numberButton(*img);
            });
        GameObject& digit = ui::makeImage(button, "Digit",
                                          grownup_assets::kGateDigits[static_cast<std::size_t>(k)]);
        digit.setSizeDelta({kDigitSize, kDigitSize});
        digit.getComponent<Image>()->raycastTarget = false;
    }
    return pad;
}

// The spoken request for a grown-up and the gate's own sound.
void buildGateSounds(GameObject& gate, ParentAuth& auth, AssetLoader& assets) {
    auto& voice = gate.addComponent<AudioSource>();
    voice.outputGroup = "Sfx";
    auth.audioSource = &voice;
    auto& sfx = gate.addComponent<AudioSource>();
    sfx.outputGroup = "Sfx";
    sfx.setClip(assets.clip(grownup_assets::kGateSound));
    auth.sfxAudioSource = &sfx;
}

}  // namespace

ParentAuth& buildParentGate(GameObject& centralRoot) {
    Engine& engine = centralRoot.boundEngine();
    AssetLoader& assets = engine.assets();
    auto click = ui::clickClip(engine, grownup_assets::kClick);
    GameObject& gate = gateObject(centralRoot);
    auto& auth = gate.addComponent<ParentAuth>();

    auth.blurSprite = &buildDimmer(gate);
    GameObject& popUp = buildPopUp(gate);
    auth.popUp = &popUp;
    GameObject& instruction =
        ui::makeLabel(popUp, gate_names::kInstruction, kInstructionSize, kInstructionFontSize);
    instruction.setAnchoredPosition(kInstructionAt);
    buildHeading(popUp, assets);
    auth.parentalCheck = &buildChallenge(popUp);
    buildNumberPad(popUp, auth, assets, click);
    ui::makeImageButton(
        popUp, gate_names::kClose, grownup_assets::kCloseButton,
        [self = Ref<ParentAuth>(&auth)] {
            if (self) self->popOutButton();
        },
        click)
        .setAnchoredPosition(kCloseAt);
    buildGateSounds(gate, auth, assets);

    if (auto* central = centralRoot.getComponent<CentralControl>())
        central->translation.emplace_back(instruction.getComponent<Text>());
    gate.setActive(false);
    return auth;
}

}  // namespace bw
