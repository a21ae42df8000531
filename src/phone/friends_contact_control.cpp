/*
 * Turns a tap on a friend's row into a card that slides up, and remembers the choice for the scene
 * opened next. SelectFriends copies the card template and schedules FriendsAnim, which schedules
 * itself again until the card has arrived. The message and call buttons both go through
 * openWithFriend.
 */
#include "phone/friends_contact_control.h"

#include <charconv>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/animator.h"

namespace bw {

FriendsContactControl::FriendsContactControl() : ActivityControlOf(kLevelName, kScreenName) {
    registerOps();
}

void FriendsContactControl::registerOps() {
    registerOp("FriendsAnim", &FriendsContactControl::FriendsAnim);
}

void FriendsContactControl::start() {
    clearCache();
    // The index outlives the scene, so without this reset a friend chosen on an earlier visit
    // would still count as tapped.
    friendIndex(engine()) = -1;
    if (bgmAudioClips) insertSceneClip(bgmAudioClips);
    reportActivityStart();
}

void FriendsContactControl::SelectFriends(Button& button) {
    clearCache();
    animationCount = 0.0f;

    const std::string& name = button.gameObject().name();
    int i = -1;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), i);
    GameObject* panel = showPanel.get();
    // The whole name has to be a number that indexes friendsPrefs: "3" passes, while "3a" stops
    // before the end and "-1" is negative, so both are refused.
    if (error != std::errc() || end != name.data() + name.size() || i < 0 ||
        i >= static_cast<int>(friendsPrefs.size()) || !friendsPrefs[static_cast<std::size_t>(i)] ||
        !panel) {
        logWarning("FriendsContactControl: no friend card for button \"" + name + "\"");
        return;
    }

    GameObject& card = friendsPrefs[static_cast<std::size_t>(i)]->clone(*panel);
    currFriend = &card;
    Vec3 placed = card.localPosition();
    startPos = Vec3(placed.x, placed.y - kSlideDistance, 1.0f);
    card.setLocalPosition(startPos);
    setCardAnimation(card, false);
    card.setActive(true);
    pace_.restart();
    invoke("FriendsAnim", kSlideDelay);
    friendIndex(engine()) = i;
}

void FriendsContactControl::FriendsAnim() {
    cancelInvoke("FriendsAnim");
    GameObject* card = currFriend.get();
    float t = clamp01(animationCount);
    // Scaling startPos towards zero brings the card to the panel's origin: from y -750, t = 0.4
    // gives -450.
    if (card) card->setLocalPosition(startPos * (1.0f - t));
    float frame = StepPace::frameDelay(engine().clock());
    animationCount += speed * pace_.step(engine().clock(), frame);
    if (animationCount > 1.0f) {
        animationCount = 0.0f;
        if (card) {
            // The count can pass 1 from a position drawn short of the end, say t = 0.95, so the
            // card is put exactly in place before its sway starts.
            card->setLocalPosition(Vec3(0.0f, 0.0f, 0.0f));
            setCardAnimation(*card, true);
        }
        return;
    }
    invoke("FriendsAnim", frame);
}

void FriendsContactControl::clearCache() {
    // With currFriend empty, a slide step still waiting finds no card to move.
    currFriend.reset();
    if (GameObject* panel = showPanel.get())
        for (const auto& child : panel->children())
            engine().destroy(*child);
}

void FriendsContactControl::LoadMessageScene() {
    openWithFriend("MessageScene");
}

void FriendsContactControl::LoadPhoneCallScene() {
    openWithFriend("PhoneCallScene");
}

void FriendsContactControl::openWithFriend(const char* scene) {
    if (friendIndex(engine()) == -1) {
        if (friendsPrefs.empty()) {
            logWarning("FriendsContactControl: no friends to choose from");
            return;
        }
        // The random pick is stored like a tapped one, so the next scene reads both the same way.
        friendIndex(engine()) = engine().random().range(0, static_cast<int>(friendsPrefs.size()));
    }
    callfromcontact(engine()) = true;
    // A direct switch, not a return home: the opened scene reports its own start.
    engine().loadScene(scene);
}

void FriendsContactControl::setCardAnimation(GameObject& card, bool on) {
    if (Animator* animator = card.getComponent<Animator>()) animator->setEnabled(on);
}

}  // namespace bw
