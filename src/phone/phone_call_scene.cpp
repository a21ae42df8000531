/*
 * Builds the dialer's object tree and hands the control references to the parts it drives. The
 * control and its pictures and sounds come first, because the keypad builder already reads the
 * normal key face from it. The number field, keypad and call button sit in one layout panel, while
 * the call overlay is a separate child of the canvas. Taps come back through listeners that call
 * ButtonClick, Calling and ResetCalling. The overlay is built visible and is hidden when the
 * control starts.
 */
#include "phone/phone_call_scene.h"

#include <array>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "phone/call_assets.h"
#include "phone/friends.h"
#include "phone/phone_call_control.h"
#include "phone_chrome/button_utils.h"
#include "phone_chrome/top_panel_control.h"
#include "shell/activity_control.h"
#include "shell/click_sound.h"
#include "shell/common_used.h"
#include "shell/ui_builders.h"

namespace bw {

namespace {

// Every asset the dialer loads.
constexpr const char* kBackground = "pictures/phone/dialer_background.svg";
constexpr const char* kKeypadPanel = "pictures/phone/keypad_panel.svg";
constexpr const char* kDialFieldFace = "pictures/phone/dial_field.svg";
constexpr const char* kKeyNormal = "pictures/phone/keys/key_normal.svg";
constexpr const char* kKeyPressed = "pictures/phone/keys/key_pressed.svg";
constexpr const char* kGlyphPrefix = "pictures/phone/keys/glyph_";
constexpr const char* kCallButton = "pictures/phone/button_dial_call.svg";
using namespace call_assets;  // the call's card, views and ring tones
constexpr const char* kCallingSound = "sounds/phone/calling.ogg";
constexpr const char* kMusic = "music/dialer.ogg";
constexpr const char* kKeyClick = "sounds/ui/click_wood.ogg";

// Keypad order, row by row; each key is named by the character it types.
constexpr std::array<const char*, 12> kKeys = {"1", "2", "3", "4", "5", "6",
                                               "7", "8", "9", "*", "0", "#"};
constexpr int kKeyColumns = 3;

// Layout on the 1920 x 1080 design canvas, centre origin.
constexpr Vec2 kFieldPosition{0.0f, 392.0f};
constexpr float kFieldScale = 0.9f;
constexpr int kDialFontSize = 84;
constexpr Vec2 kKeypadPosition{0.0f, -100.0f};
constexpr float kKeypadScale = 0.9f;
constexpr Vec2 kKeySpacing{197.0f, 202.0f};
constexpr Vec2 kCallButtonPosition{500.0f, -100.0f};
constexpr float kCallButtonScale = 1.35f;
// On the call card (700 x 950): the portrait's circle is centred 330 below its top.
constexpr Vec2 kCardPosition{0.0f, -24.0f};
// Half the card's height less the 330 to the circle: 950 / 2 - 330 = 145 above the card's centre.
constexpr Vec2 kPortraitPosition{0.0f, 145.0f};
constexpr Vec2 kPortraitSize{240.0f, 240.0f};
constexpr Vec2 kTalkingBarsPosition{0.0f, -30.0f};
constexpr Vec2 kStatusLabelPosition{0.0f, -130.0f};
constexpr Vec2 kHangUpPosition{0.0f, -272.0f};  // its label clear of the card's border
constexpr Vec2 kStatusLabelSize{600.0f, 80.0f};
constexpr int kStatusFontSize = 56;

// Gives the picture path a word where the key is a symbol: * leads to glyph_star.svg, while 7
// simply leads to glyph_7.svg.
std::string glyphName(const std::string& key) {
    if (key == "*") return "star";
    if (key == "#") return "hash";
    return key;
}

// The face holds no taps: they go to the object underneath.
GameObject& decoration(GameObject& parent, const std::string& name, const std::string& picture) {
    GameObject& object = ui::makeImage(parent, name, picture);
    object.getComponent<Image>()->raycastTarget = false;
    return object;
}

// A key with the shared normal face: the control swaps the faces itself.
GameObject& makeKey(GameObject& parent, const std::string& name, const Sprite& face,
                    std::shared_ptr<AudioClip> click) {
    // The name is more than a label: ButtonClick appends it to the dialled number.
    GameObject& key = parent.addChild(name);
    key.makeRect();
    auto& image = key.addComponent<Image>();
    image.sprite = face;
    if (face) image.setNativeSize();
    key.addComponent<Button>();
    addClickSound(key, std::move(click));
    // The pulse sets the key's own local scale, so the keypad panel's 0.9 remains a separate
    // factor on top of it.
    addPressPulse(key);
    return key;
}

void buildKeypad(GameObject& layout, PhoneCallControl& control, Engine& engine) {
    GameObject& panel = decoration(layout, "KeypadPanel", kKeypadPanel);
    panel.setAnchoredPosition(kKeypadPosition);
    panel.setLocalScale({kKeypadScale, kKeypadScale, 1.0f});

    // Holds the keys and nothing else, because resetButton puts the normal face on the Image of
    // each direct child.
    GameObject& buttons = panel.addChild("buttonPanel");
    ui::fillParent(buttons);
    control.buttonPanel = &buttons;

    auto click = ui::clickClip(engine, kKeyClick);
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        const std::string key = kKeys[i];
        // buttonSprite must be filled before this runs, since its first entry is read without a
        // size check.
        GameObject& object = makeKey(buttons, key, control.buttonSprite[0], click);
        int column = static_cast<int>(i) % kKeyColumns;
        int row = static_cast<int>(i) / kKeyColumns;
        // Columns are centred on 0 and the four rows on 1.5. Key 6 has i = 5, so column 2 and row
        // 1 put it at (197, 101); key 0 has i = 10 and lands at (0, -303).
        object.setAnchoredPosition({(static_cast<float>(column) - 1.0f) * kKeySpacing.x,
                                    (1.5f - static_cast<float>(row)) * kKeySpacing.y});
        auto* button = object.getComponent<Button>();
        // The listener holds Refs and tests both at each click, so a click does nothing when
        // either one is empty.
        button->addListener([ctl = Ref<PhoneCallControl>(&control), btn = Ref<Button>(button)] {
            if (ctl && btn) ctl->ButtonClick(*btn);
        });
        // The glyph is a child with its own picture, so swapping the key's face leaves the
        // character in place.
        decoration(object, "Glyph", kGlyphPrefix + glyphName(key) + ".svg");
    }
}

void buildDialField(GameObject& layout, PhoneCallControl& control) {
    GameObject& field = decoration(layout, "dialField", kDialFieldFace);
    field.setAnchoredPosition(kFieldPosition);
    field.setLocalScale({kFieldScale, kFieldScale, 1.0f});
    GameObject& label = field.addChild("DialText");
    ui::fillParent(label, 16.0f);
    auto& text = label.addComponent<Text>();
    text.fontSize = kDialFontSize;
    text.color = ui::kInk;
    // The number stays on one line and shrinks to fit instead of wrapping.
    text.wrap = false;
    text.shrinkToFit = true;
    auto& input = field.addComponent<InputField>();
    input.textComponent = &text;
    // The same limit ButtonClick keeps by dropping the oldest character, so the field has room for
    // whatever the control writes.
    input.characterLimit = PhoneCallControl::kMaxDialLength;
    control.dialField = &input;
}

void buildCallOverlay(GameObject& canvas, PhoneCallControl& control, Engine& engine) {
    GameObject& overlay = canvas.addChild("dialPanel");
    ui::fillParent(overlay);
    // The dim catches every tap, so the keypad underneath rests during a call.
    overlay.addComponent<Image>().sprite = engine.assets().picture(kOverlayDim);
    control.dialPanel = &overlay;

    // Child 0 of the overlay; its children 1 and 2 are the ringing and the talking view.
    GameObject& card = decoration(overlay, "CallCard", kCallCard);
    auto& fit = card.addComponent<ui::AspectFit>();
    fit.designSize = card.sizeDelta();
    fit.margin = 56.0f;
    card.setAnchoredPosition(kCardPosition);

    // The portrait has to be the card's first child: overlayView finds the ringing view at 1 and
    // the talking view at 2, and an object added ahead of them would shift both.
    GameObject& portrait = card.addChild("profileImg");
    portrait.makeRect();
    portrait.setSizeDelta(kPortraitSize);
    portrait.setAnchoredPosition(kPortraitPosition);
    auto& picture = portrait.addComponent<Image>();
    picture.raycastTarget = false;
    picture.preserveAspect = true;
    control.profileImg = &picture;

    GameObject& ringing = decoration(card, "RingingView", kRinging);
    ringing.setAnchoredPosition(kPortraitPosition);
    GameObject& calling =
        ui::makeLabel(ringing, "Calling", kStatusLabelSize, kStatusFontSize, ui::kInk);
    // The ringing view is itself placed at the portrait, so that offset is taken off again: -130 -
    // 145 = -275. The label then sits at -130 on the card, level with the one in the talking view.
    calling.setAnchoredPosition(kStatusLabelPosition - kPortraitPosition);

    // Spans the whole card, so its children can use card positions unchanged.
    GameObject& talking = card.addChild("TalkingView");
    ui::fillParent(talking);
    decoration(talking, "SoundBars", kTalking).setAnchoredPosition(kTalkingBarsPosition);
    GameObject& hello =
        ui::makeLabel(talking, "Talking", kStatusLabelSize, kStatusFontSize, ui::kInk);
    hello.setAnchoredPosition(kStatusLabelPosition);

    // Added after both views, which leaves their child indices alone.
    GameObject& hangUp = ui::makeImageButton(
        card, "ResetCalling", kHangUpButton,
        [ctl = Ref<PhoneCallControl>(&control)] {
            if (ctl) ctl->ResetCalling();
        },
        nullptr, "EndCallButton");
    hangUp.setAnchoredPosition(kHangUpPosition);
}

}  // namespace

void buildPhoneCallScene(Scene& scene) {
    Engine& engine = scene.engine();
    AssetLoader& assets = engine.assets();

    GameObject& root = scene.createObject("PhoneCallControl");
    auto& control = root.addComponent<PhoneCallControl>();
    // Picture and chatter are added in the same pass, so one index means the same friend in both
    // lists. Calling and Chatter depend on that, as does the friend index that comes from the
    // contacts.
    for (int i = 0; i < friends::kCount; ++i) {
        control.profileIcon.push_back(assets.picture(friends::portrait(i)));
        control.profileChatterSfx.push_back(assets.clip(friends::chatter(i)));
    }
    // The order is fixed by setKeyFace's callers: 0 is the resting face and 1 the pressed one.
    control.buttonSprite = {assets.picture(kKeyNormal), assets.picture(kKeyPressed)};
    control.bgmAudioClips = assets.clip(kMusic);
    for (const char* tone : kRingTones)
        control.ringtone.push_back(assets.clip(tone));
    control.callingSfx = assets.clip(kCallingSound);

    // Outside the overlay, which is hidden when a call sound starts.
    GameObject& audio = root.addChild("dialPanelAudioSource");
    auto& callSound = audio.addComponent<AudioSource>();
    callSound.outputGroup = "Sfx";
    control.dialPanelAudioSource = &callSound;

    GameObject& canvas = ui::makeCanvas(scene);
    ui::makeFullScreenImage(canvas, "Background", kBackground);

    GameObject& layout = ui::makePanel(canvas, "Layout", Engine::kReferenceResolution);
    layout.addComponent<ui::AspectFit>();
    buildDialField(layout, control);
    buildKeypad(layout, control, engine);
    GameObject& call = ui::makeImageButton(
        layout, "Calling", kCallButton,
        [ctl = Ref<PhoneCallControl>(&control)] {
            if (ctl) ctl->Calling();
        },
        nullptr, "CallButton");
    control.callButton = &call;
    call.setAnchoredPosition(kCallButtonPosition);
    call.setLocalScale({kCallButtonScale, kCallButtonScale, 1.0f});
    // The pulse writes absolute scales, so it must learn the enlarged rest size or a press would
    // snap the button back to its old one. nextScale is multiplied because it was set for the
    // unenlarged button: 0.9 becomes 1.35 * 0.9 = 1.215.
    if (auto* pulse = call.getComponent<ButtonUtils>()) {
        pulse->initScale = kCallButtonScale;
        pulse->nextScale = kCallButtonScale * pulse->nextScale;
    }

    GameObject& home = buildHomeButton(canvas, control);
    buildCallOverlay(canvas, control, engine);
    // Built before the home button is moved, because the bar's height gives the distance to move
    // it down.
    GameObject& bar = buildStatusBar(canvas, engine);
    // Below the status bar, not on it.
    home.setAnchoredPosition(home.anchoredPosition() - Vec2{0.0f, bar.sizeDelta().y});
    // Runs last so that the labels made by the builders above are already under the canvas.
    translateBuiltLabels(canvas);
}

}  // namespace bw
