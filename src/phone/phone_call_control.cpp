/*
 * Runs a pretend phone call: keypad clicks build a number, and Calling turns it into a ringing
 * overlay with two named timers behind it, one for the ring tone and one for the connection. The
 * outgoing sound, ring tone and chatter share one audio source, so each replaces the one before
 * it. randomIcon is chosen in Calling and read again in Chatter, which keeps picture and voice on
 * one character. ResetCalling drops the timers and the sound and leaves an empty number.
 */
#include "phone/phone_call_control.h"

#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "phone/friends_contact_control.h"
#include "phone_chrome/button_utils.h"

namespace bw {

PhoneCallControl::PhoneCallControl() : ActivityControlOf(kLevelName, kScreenName) {
    registerOps();
}

// The timers name their methods by these strings, so a rename has to reach the invoke and
// cancelInvoke calls too.
void PhoneCallControl::registerOps() {
    registerOp("PlayRingTone", &PhoneCallControl::PlayRingTone);
    registerOp("CallConnected", &PhoneCallControl::CallConnected);
}

void PhoneCallControl::start() {
    if (bgmAudioClips) insertSceneClip(bgmAudioClips);
    setDialText("");
    if (GameObject* panel = dialPanel.get()) panel->setActive(false);
    reportActivityStart();
    if (FriendsContactControl::callfromcontact(engine())) {
        // Calling refuses an empty number, so a call from the contacts first gets three random
        // keys. The contact flag stays set here because Calling reads it again to pick the friend,
        // then clears it.
        setDialText(RandomString(3));
        Calling();
    }
}

void PhoneCallControl::ButtonClick(Button& button) {
    // Clearing all faces first leaves only the latest key pressed.
    resetButton();
    setKeyFace(button.gameObject(), 1);
    std::string text = dialText();
    // Counted in characters: every key types one single-byte character.
    if (static_cast<int>(text.size()) >= kMaxDialLength) text.erase(0, 1);
    // The key object's name is the character it types. A full number has just lost its oldest
    // character: 1234567890123 followed by 4 becomes 2345678901234.
    text += button.gameObject().name();
    setDialText(std::move(text));
}

void PhoneCallControl::Calling() {
    if (dialText().empty()) {
        // Nothing to call: the button says so (its click has played already).
        if (GameObject* button = callButton.get()) shakeNo(*button);
        return;
    }
    cancelSteps();  // a call placed again starts from its own beginning
    resetButton();

    int characters = static_cast<int>(profileIcon.size());
    // With no pictures this is 0, and the check against characters below then leaves the image
    // alone.
    randomIcon = characters > 0 ? engine().random().range(0, characters) : 0;
    if (FriendsContactControl::callfromcontact(engine())) {
        int chosen = FriendsContactControl::friendIndex(engine());
        if (chosen >= 0 && chosen < characters)
            randomIcon = chosen;
        else
            logWarning("PhoneCallControl: friend " + std::to_string(chosen) +
                       " has no picture; calling character " + std::to_string(randomIcon));
        FriendsContactControl::callfromcontact(engine()) = false;
    }
    if (Image* img = profileImg.get(); img && randomIcon < characters)
        img->sprite = profileIcon[static_cast<std::size_t>(randomIcon)];

    if (GameObject* view = ringingView()) view->setActive(true);
    if (GameObject* view = talkingView()) view->setActive(false);

    if (AudioSource* source = dialPanelAudioSource.get()) {
        source->pause();
        source->loop = false;
        source->setClip(callingSfx);
        source->play();
    }
    // The ring tone is due when the outgoing sound has run its length, or with no delay if there
    // is no clip. Both timers count from now: with a 1 s sound and a 3 s wait, the ring tone loops
    // for about 2 s.
    invoke("PlayRingTone", callingSfx ? static_cast<float>(callingSfx->length()) : 0.0f);
    if (GameObject* panel = dialPanel.get()) panel->setActive(true);
    invoke("CallConnected", engine().random().range(kConnectMinSeconds, kConnectMaxSeconds));
}

void PhoneCallControl::PlayRingTone() {
    AudioSource* source = dialPanelAudioSource.get();
    if (!source) return;
    source->pause();
    source->loop = true;
    if (ringtone.empty()) {
        logWarning("PhoneCallControl: no ring tone set");
        source->setClip(nullptr);
        return;
    }
    source->setClip(ringtone[static_cast<std::size_t>(
        engine().random().range(0, static_cast<int>(ringtone.size())))]);
    source->play();
}

void PhoneCallControl::CallConnected() {
    // A connected call sounds its friend, even when the outgoing sound outlasted the wait.
    cancelInvoke("PlayRingTone");
    Chatter();
    if (GameObject* view = ringingView()) view->setActive(false);
    if (GameObject* view = talkingView()) view->setActive(true);
}

void PhoneCallControl::Chatter() {
    AudioSource* source = dialPanelAudioSource.get();
    if (!source) return;
    source->pause();
    source->loop = true;
    // The chatter list is checked by its own size because randomIcon was drawn from the picture
    // list. Without a match the clip is cleared, so the ring tone does not carry on into the
    // connected call.
    if (randomIcon < 0 || randomIcon >= static_cast<int>(profileChatterSfx.size())) {
        logWarning("PhoneCallControl: no chatter for character " + std::to_string(randomIcon));
        source->setClip(nullptr);
        return;
    }
    source->setClip(profileChatterSfx[static_cast<std::size_t>(randomIcon)]);
    source->play();
}

void PhoneCallControl::ResetCalling() {
    cancelSteps();  // nothing of this call may sound once it is hung up
    StopRingtone();
    resetButton();
    if (GameObject* panel = dialPanel.get()) panel->setActive(false);
    setDialText("");
}

void PhoneCallControl::StopRingtone() {
    AudioSource* source = dialPanelAudioSource.get();
    if (!source) return;
    source->pause();
    source->loop = false;
    source->setClip(nullptr);
}

std::string PhoneCallControl::RandomString(int length) {
    static const int kKeys = static_cast<int>(std::strlen(kKeyCharacters));
    std::string out;
    for (int i = 0; i < length; ++i)
        out += kKeyCharacters[engine().random().range(0, kKeys)];
    return out;
}

void PhoneCallControl::cancelSteps() {
    cancelInvoke("PlayRingTone");
    cancelInvoke("CallConnected");
}

void PhoneCallControl::resetButton() {
    GameObject* panel = buttonPanel.get();
    if (!panel) return;
    for (const auto& key : panel->children())
        setKeyFace(*key, 0);
}

void PhoneCallControl::setKeyFace(GameObject& key, int face) {
    if (face >= static_cast<int>(buttonSprite.size())) return;
    if (Image* img = key.getComponent<Image>())
        img->sprite = buttonSprite[static_cast<std::size_t>(face)];
}

// Goes from dialPanel to its first child to the view at index, so the order in which the scene
// adds children decides which view is found.
GameObject* PhoneCallControl::overlayView(int index) const {
    GameObject* panel = dialPanel.get();
    GameObject* views = panel ? panel->child(0) : nullptr;
    return views ? views->child(index) : nullptr;
}

void PhoneCallControl::setDialText(std::string text) {
    if (InputField* field = dialField.get()) field->setText(std::move(text));
}

std::string PhoneCallControl::dialText() const {
    InputField* field = dialField.get();
    // A missing field reads as an empty number, so Calling stops at its first check.
    return field ? field->text() : std::string();
}

}  // namespace bw
