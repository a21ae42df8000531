/*
 * Runs a pretend phone call from the central controller's object and builds the overlay that shows
 * it. Arming sets a delayed call by name on the controller; when it fires, a random caller is
 * picked, a ring tone loops and the panel appears. Answering swaps the tone for that caller's
 * chatter, while declining or hanging up silences the sound, hides the panel and arms the next
 * call. The controller holds the shared state: the caller's index, the picture and sound lists,
 * the panel and its audio source. Views are found by child position, so the builders must add them
 * in a fixed order.
 */
#include "phone/incoming_call.h"

#include <array>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "phone/call_assets.h"
#include "phone/friends.h"
#include "shell/central_control.h"
#include "shell/common_used.h"
#include "shell/ui_builders.h"

namespace bw {

namespace {

// The incoming call's own assets; the rest it shares with the dialer's call.
using namespace call_assets;
constexpr const char* kAcceptButton = "pictures/phone/button_accept.svg";
constexpr const char* kDeclineButton = "pictures/phone/button_decline.svg";

// Joined with the caller's index to name the caller's label, for example Friend3.
constexpr const char* kFriendKeyPrefix = "Friend";

// Layout on the call card (700 x 950, centre origin): the portrait's circle is centred 330
// below its top edge.
constexpr float kCardMargin = 56.0f;
// The top edge lies 950 / 2 = 475 above the centre, and 475 - 330 = 145.
constexpr Vec2 kPortraitAt{0.0f, 145.0f};
constexpr Vec2 kPortraitSize{240.0f, 240.0f};
constexpr Vec2 kTitleAt{0.0f, 405.0f};
constexpr Vec2 kTitleSize{600.0f, 56.0f};
constexpr int kTitleFontSize = 40;
constexpr Vec2 kNameAt{0.0f, -90.0f};
constexpr Vec2 kNameSize{600.0f, 84.0f};
constexpr int kNameFontSize = 68;
constexpr Vec2 kLineAt{0.0f, -160.0f};
constexpr Vec2 kLineSize{600.0f, 60.0f};
constexpr int kLineFontSize = 44;
constexpr Vec2 kBarsAt{0.0f, -70.0f};
constexpr float kButtonsY = -272.0f;  // their labels clear of the card's lower border
// Measured from the middle, so the centres of the two ringing buttons are 300 apart.
constexpr float kButtonsApart = 150.0f;

// Positions among the card's children. They must match the order in which buildIncomingCall adds
// them, or showViews switches the wrong object.
constexpr int kRingingViewIndex = 1;
constexpr int kTalkingViewIndex = 2;

// A picture that holds no taps.
GameObject& decoration(GameObject& parent, const std::string& name, const std::string& picture) {
    GameObject& object = ui::makeImage(parent, name, picture);
    object.getComponent<Image>()->raycastTarget = false;
    return object;
}

GameObject& addView(GameObject& card, const char* name) {
    GameObject& v = card.addChild(name);
    ui::fillParent(v);
    return v;
}

}  // namespace

// ---------------------------------------------------------------- the component

void IncomingCall::awake() {
    // The controller keeps this handler, so it holds a checked Ref instead of a bare pointer and
    // does nothing once the component is gone.
    if (CentralControl* c = central())
        c->registerOp(kOpName, [self = Ref<IncomingCall>(this)] {
            if (self) self->PhoneDialCome();
        });
}

CentralControl* IncomingCall::central() const {
    return gameObject().getComponent<CentralControl>();
}

// Does not cancel a call that is already pending; use CancelDialPanel first where only one may be
// waiting.
void IncomingCall::OpenDialPanel() {
    CentralControl* c = central();
    if (!c) return;
    c->invoke(kOpName, engine().random().range(kMinDelay, kMaxDelay));
}

void IncomingCall::CancelDialPanel() {
    if (CentralControl* c = central()) c->cancelInvoke(kOpName);
}

// Runs when the timed call fires. Picture, name and view are set before the panel is activated, so
// it opens already showing the new caller.
void IncomingCall::PhoneDialCome() {
    CentralControl* c = central();
    if (!c) return;
    // A call armed before a grown-up screen opened stays quiet; closing the screen arms anew.
    if (c->grownUpScreenShown()) {
        logInfo("The pretend call does not ring over a grown-up screen");
        return;
    }
    // Must come before the draw below, which has no valid index to give for an empty list.
    if (c->profiles.empty()) {
        logWarning("IncomingCall: no caller pictures, so no call comes in");
        return;
    }
    PlayRingTone();
    // With 8 pictures the index runs from 0 to 7. It stays on the controller because Chatter uses
    // it later to find the same caller's voice.
    c->randomIcon = engine().random().range(0, static_cast<int>(c->profiles.size()));
    if (Image* picture = callerPicture())
        picture->sprite = c->profiles[static_cast<std::size_t>(c->randomIcon)];
    if (Text* name = callerName.get()) {
        // The label's object name serves as its text key, so it is renamed first and then
        // translated again; for caller 2 it becomes Friend2.
        name->gameObject().setName(kFriendKeyPrefix + std::to_string(c->randomIcon));
        translateLabels(engine(), {callerName});
    }
    showViews(true);
    if (GameObject* panel = c->dialPanel.get()) panel->setActive(true);
}

// The panel stays up and only the sound and the view change. The caller's index is the one stored
// when the call came in, so voice and picture belong together.
void IncomingCall::AcceptPhoneDial() {
    Chatter();
    showViews(false);
}

// Serves both the decline and the hang-up button. The ringing view is restored for the next call,
// which is armed here at once, so calls keep coming until CancelDialPanel is used.
void IncomingCall::CancelPhoneDial() {
    StopRingtone();
    if (CentralControl* c = central())
        if (GameObject* panel = c->dialPanel.get()) panel->setActive(false);
    showViews(true);
    OpenDialPanel();
}

// The tone loops until Chatter or StopRingtone takes over the source. Without a source nothing
// sounds, but the call is still shown.
void IncomingCall::PlayRingTone() {
    CentralControl* c = central();
    AudioSource* source = c ? c->dialPanelAudioSource.get() : nullptr;
    if (!source) return;
    source->pause();
    source->loop = true;
    if (c->dialRingtone.empty()) {
        logWarning("IncomingCall: no ring tones; the call rings silently");
    } else {
        int tone = engine().random().range(0, static_cast<int>(c->dialRingtone.size()));
        source->setClip(c->dialRingtone[static_cast<std::size_t>(tone)]);
    }
    source->play();
    logInfo("play");
}

// Loops the caller's voice on the source that played the ring tone, so the tone ends here. With no
// voice for this caller the clip is cleared and the talking view is shown in silence.
void IncomingCall::Chatter() {
    CentralControl* c = central();
    AudioSource* source = c ? c->dialPanelAudioSource.get() : nullptr;
    if (!source) return;
    source->pause();
    source->loop = true;
    auto caller = static_cast<std::size_t>(c->randomIcon);
    // Refuses a negative index and one past the end of the list, before the index is used.
    if (c->randomIcon < 0 || caller >= c->profileChatterSfx.size()) {
        logWarning("IncomingCall: no chatter for caller " + std::to_string(c->randomIcon));
        source->setClip(nullptr);
        return;
    }
    source->setClip(c->profileChatterSfx[caller]);
    source->play();
}

// Also ends the chatter, as both sounds share one source. Clearing the loop flag and the clip
// leaves nothing of this call on it.
void IncomingCall::StopRingtone() {
    CentralControl* c = central();
    AudioSource* source = c ? c->dialPanelAudioSource.get() : nullptr;
    if (!source) return;
    source->pause();
    source->loop = false;
    source->setClip(nullptr);
}

// Takes the panel's first child as the card, so nothing may be placed ahead of it. Null when the
// controller or the panel is missing; callers test for that.
GameObject* IncomingCall::card() const {
    CentralControl* c = central();
    GameObject* panel = c ? c->dialPanel.get() : nullptr;
    return panel ? panel->child(0) : nullptr;
}

GameObject* IncomingCall::view(int index) const {
    GameObject* holder = card();
    return holder ? holder->child(index) : nullptr;
}

// Goes down by position: the card's child 0 is the frame, and the frame's child 0 carries the
// picture.
Image* IncomingCall::callerPicture() const {
    GameObject* frame = view(0);
    GameObject* picture = frame ? frame->child(0) : nullptr;
    return picture ? picture->getComponent<Image>() : nullptr;
}

// Leaves one of the two views active. The portrait frame at position 0 is not touched, so the
// caller's picture stays visible in both.
void IncomingCall::showViews(bool ringing) {
    if (GameObject* v = view(kRingingViewIndex)) v->setActive(ringing);
    if (GameObject* v = view(kTalkingViewIndex)) v->setActive(!ringing);
}

// ---------------------------------------------------------------- building

namespace {

// The portraits, their chatter and the ringtones, on the central controller.
void loadCallAssets(CentralControl& central, AssetLoader& assets) {
    // Both lists grow together and load results are pushed untested, so entry i of each belongs to
    // friend i. Leaving out a failed one would shift all later voices against their pictures.
    for (int i = 0; i < friends::kCount; ++i) {
        central.profiles.push_back(assets.picture(friends::portrait(i)));
        central.profileChatterSfx.push_back(assets.clip(friends::chatter(i)));
    }
    for (const char* tone : kRingTones)
        central.dialRingtone.push_back(assets.clip(tone));
}

// The central controller's hidden dial panel, made if it has none. The dim takes every tap, so
// the scene underneath rests while a call is shown.
GameObject& buildDialPanel(GameObject& centralRoot, CentralControl& central, AssetLoader& assets) {
    // An existing panel is reused as it stands. A new one is hidden at once, so it stays out of
    // sight until a call comes in.
    GameObject* panel = central.dialPanel.get();
    if (!panel) {
        panel = &centralRoot.addChild(CentralControl::kDialPanelName);
        ui::fillParent(*panel);
        panel->setActive(false);
        central.dialPanel = panel;
    }
    // Its raycastTarget keeps the default, unlike the card and portrait images, since this is the
    // image meant to catch taps.
    panel->addComponent<Image>().sprite = assets.picture(kOverlayDim);
    return *panel;
}

// The card's child 0: the frame holding the caller's picture.
Image& buildPortrait(GameObject& card, const CentralControl& central) {
    GameObject& frame = ui::makePanel(card, incoming_call_names::kPortrait, kPortraitSize);
    frame.setAnchoredPosition(kPortraitAt);
    GameObject& picture = frame.addChild(incoming_call_names::kPicture);
    ui::fillParent(picture);
    auto& pictureImage = picture.addComponent<Image>();
    pictureImage.raycastTarget = false;
    pictureImage.preserveAspect = true;
    // Needs a non-empty list, so loadCallAssets has to run before this. The first portrait only
    // fills the place until PhoneDialCome sets the drawn caller.
    pictureImage.sprite = central.profiles.front();
    return pictureImage;
}

GameObject& buildRingingView(GameObject& card, IncomingCall& call) {
    Ref<IncomingCall> self(&call);
    GameObject& ringing = addView(card, incoming_call_names::kRinging);
    decoration(ringing, "Rings", kRinging).setAnchoredPosition(kPortraitAt);
    ui::makeLabel(ringing, "IncomingCall", kTitleSize, kTitleFontSize)
        .setAnchoredPosition(kTitleAt);
    // Starts as Friend0 to match the first portrait on the card; PhoneDialCome replaces both.
    GameObject& name =
        ui::makeLabel(ringing, kFriendKeyPrefix + std::string("0"), kNameSize, kNameFontSize);
    name.setAnchoredPosition(kNameAt);
    call.callerName = name.getComponent<Text>();
    ui::makeLabel(ringing, "IsCalling", kLineSize, kLineFontSize).setAnchoredPosition(kLineAt);
    ui::makeImageButton(
        ringing, incoming_call_names::kAccept, kAcceptButton,
        [self] {
            if (self) self->AcceptPhoneDial();
        },
        nullptr, "AcceptButton")
        .setAnchoredPosition({-kButtonsApart, kButtonsY});
    ui::makeImageButton(
        ringing, incoming_call_names::kDecline, kDeclineButton,
        [self] {
            if (self) self->CancelPhoneDial();
        },
        nullptr, "DeclineButton")
        .setAnchoredPosition({kButtonsApart, kButtonsY});
    return ringing;
}

GameObject& buildTalkingView(GameObject& card, IncomingCall& call) {
    GameObject& talking = addView(card, incoming_call_names::kTalking);
    decoration(talking, "SoundBars", kTalking).setAnchoredPosition(kBarsAt);
    ui::makeLabel(talking, "Talking", kLineSize, kNameFontSize).setAnchoredPosition(kLineAt);
    // Shares the decline button's object name and handler, so hanging up also arms the next call.
    ui::makeImageButton(
        talking, incoming_call_names::kDecline, kHangUpButton,
        [self = Ref<IncomingCall>(&call)] {
            if (self) self->CancelPhoneDial();
        },
        nullptr, "EndCallButton")
        .setAnchoredPosition({0.0f, kButtonsY});
    // Hidden from the start, so the card opens with the ringing view alone.
    talking.setActive(false);
    return talking;
}

}  // namespace

// Without a controller the bare component is returned: no overlay is built and its methods find
// nothing to act on. Otherwise the assets are loaded first, because the portrait reads the list of
// pictures.
IncomingCall& buildIncomingCall(GameObject& centralRoot) {
    Engine& engine = centralRoot.boundEngine();
    AssetLoader& assets = engine.assets();
    auto& call = centralRoot.addComponent<IncomingCall>();
    auto* central = centralRoot.getComponent<CentralControl>();
    if (!central) {
        logError("IncomingCall: no central controller on " + centralRoot.name());
        return call;
    }
    loadCallAssets(*central, assets);
    GameObject& panel = buildDialPanel(centralRoot, *central, assets);

    // Child 0: the card. Its child 0 holds the picture, 1 is the ringing view, 2 the talking one.
    GameObject& card = decoration(panel, incoming_call_names::kCard, kCallCard);
    auto& fit = card.addComponent<ui::AspectFit>();
    fit.designSize = card.sizeDelta();
    fit.margin = kCardMargin;
    buildPortrait(card, *central);
    buildRingingView(card, call);
    buildTalkingView(card, call);

    // Runs after all views are built; a label added to the panel later would be absent from the
    // controller's translation list.
    for (const Ref<Text>& label : collectLabels(panel))
        central->translation.push_back(label);
    return call;
}

// Hands over the builder as a callback, since the overlay needs the central root and that is not
// at hand here.
void registerIncomingCall(Engine& engine) {
    addCentralExtension(engine, "phone.incomingCall",
                        [](GameObject& centralRoot) { buildIncomingCall(centralRoot); });
}

}  // namespace bw
