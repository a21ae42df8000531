/*
 * Runs a chat in which an emoji tap adds a bubble on one side and a delayed reply adds one on the
 * other. Starting picks two different profiles and puts their pictures on the hidden bubble
 * templates. Each message then clones a template, sets its emoji, scrolls to the newest end, plays
 * a sound and shows the bubble. start has to run before the first tap, or the clones lack the
 * right width and profile picture.
 */
#include "phone/message_control.h"

#include <charconv>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "phone/friends_contact_control.h"

namespace bw {

namespace {

// The emoji number written as a button's name, or -1 when it is not one of ours.
int emojiNumber(const std::string& name, std::size_t count) {
    int k = -1;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, k);
    // The whole name must be a number within range. With 30 emoji, 7 gives 7, while 7x, an empty
    // name, -1 and 30 all give -1.
    if (ec != std::errc() || ptr != end || name.empty() || k < 0 ||
        static_cast<std::size_t>(k) >= count)
        return -1;
    return k;
}

// Part 0 leads to the emoji and part 1 to the profile picture, each one level further down. Null
// when any link is missing.
Image* imageAt(GameObject& bubble, int part) {
    GameObject* holder = bubble.child(part);
    GameObject* picture = holder ? holder->child(0) : nullptr;
    return picture ? picture->getComponent<Image>() : nullptr;
}

}  // namespace

MessageControl::MessageControl() : ActivityControlOf(kLevelName, kScreenName) {
    registerOps();
}

void MessageControl::registerOps() {
    // The name must stay the same as the one ButtonClick passes to invoke.
    registerOp("ReplyMessage", &MessageControl::ReplyMessage);
}

GameObject* MessageControl::content() const {
    ScrollRect* view = scrollRect.get();
    GameObject* first = view ? view->gameObject().child(0) : nullptr;
    return first ? first->child(0) : nullptr;
}

void MessageControl::start() {
    // The scene's own music first, then the bubble templates, the profiles and the report.
    if (bgmAudioClips) insertSceneClip(bgmAudioClips);

    // Hidden templates as wide as the conversation, so every row spans it.
    GameObject* list = content();
    float w = list ? list->rectSize().x : 0.0f;
    for (auto& t : players) {
        if (!t) continue;
        t->setActive(false);
        if (list && t->hasRect()) t->setSizeDelta({w, t->sizeDelta().y});
    }
    if (!list || !players[0] || !players[1])
        logWarning(
            "MessageControl: the scene lacks the conversation or a bubble template; "
            "no bubbles will show");

    // Two different profiles; B is redrawn, even when the contacts book chose it.
    const int n = static_cast<int>(profileIcon.size());
    Random& random = engine().random();
    // Two pictures are the minimum: with fewer, the loops that look for a different profile would
    // not end.
    if (n >= 2) {
        profileAIndex = random.range(0, n);
        // The contacts book's choice is used once and its flag cleared, so the next chat draws a
        // friend at random again.
        if (FriendsContactControl::callfromcontact(engine())) {
            profileBIndex = FriendsContactControl::friendIndex(engine());
            FriendsContactControl::callfromcontact(engine()) = false;
        } else {
            profileBIndex = random.range(0, n);
        }
        while (profileBIndex == profileAIndex)
            profileBIndex = random.range(0, n);
        // An index from the contacts book that lies outside the list can't equal A, so it passes
        // the loop above and is replaced here.
        if (profileBIndex < 0 || profileBIndex >= n) {
            logWarning("MessageControl: friend " + std::to_string(profileBIndex) +
                       " has no profile picture; a random friend answers");
            do {
                profileBIndex = random.range(0, n);
            } while (profileBIndex == profileAIndex);
        }
    } else {
        logWarning("MessageControl: needs at least two profile pictures, has " + std::to_string(n));
        FriendsContactControl::callfromcontact(engine()) = false;
    }

    // Every bubble copies its template's profile picture.
    for (int side = 0; side < 2; ++side) {
        int index = side == 0 ? profileAIndex : profileBIndex;
        GameObject* t = players[static_cast<std::size_t>(side)].get();
        Image* picture = t ? imageAt(*t, 1) : nullptr;
        // With a single picture both indexes are still 0 and both sides show it; with none the
        // templates stay as built.
        if (picture && index < n) picture->sprite = profileIcon[static_cast<std::size_t>(index)];
    }

    reportActivityStart();
}

void MessageControl::ButtonClick(Button& button) {
    const std::string& name = button.gameObject().name();
    int k = emojiNumber(name, emoji.size());
    if (k < 0) {
        logWarning("MessageControl: button \"" + name + "\" is not an emoji number");
        return;
    }
    // The reply is scheduled only if this bubble could be made, so a scene lacking a part stays
    // quiet.
    GameObject* bubble = addBubble(0, k);
    if (!bubble) return;
    scrollToNewest();
    playMessageSound(0, messageInClips);
    bubble->setActive(true);
    invoke("ReplyMessage", kReplyDelay);
}

void MessageControl::ReplyMessage() {
    if (emoji.empty()) return;
    int r = engine().random().range(0, static_cast<int>(emoji.size()));
    GameObject* bubble = addBubble(1, r);
    if (!bubble) return;
    scrollToNewest();
    playMessageSound(1, messageOutClips);
    bubble->setActive(true);
}

// Expects k to be a valid index into emoji; both callers make sure of it. The copy is returned
// inactive, and the caller shows it after scrolling and starting the sound.
GameObject* MessageControl::addBubble(int side, int k) {
    GameObject* list = content();
    GameObject* t = players[static_cast<std::size_t>(side)].get();
    if (!list || !t) return nullptr;
    GameObject& copy = t->clone(*list);
    copy.setActive(false);
    if (Image* face = imageAt(copy, 0)) face->sprite = emoji[static_cast<std::size_t>(k)];
    return &copy;
}

void MessageControl::scrollToNewest() {
    if (!scrollRect) return;
    scrollRect->setVerticalNormalizedPosition(0.0f);
    holdNewest_ = true;
}

// Position 0 is the bottom end. The flag is dropped after one correction, so the conversation can
// be scrolled back freely until the next bubble.
void MessageControl::lateUpdate() {
    if (!holdNewest_) return;
    holdNewest_ = false;
    if (scrollRect) scrollRect->setVerticalNormalizedPosition(0.0f);
}

// Each side has one source, so a new message cuts off that side's previous sound.
void MessageControl::playMessageSound(int side,
                                      const std::vector<std::shared_ptr<AudioClip>>& clips) {
    AudioSource* source = messageAudioSource[static_cast<std::size_t>(side)].get();
    if (!source || clips.empty()) return;
    source->pause();
    source->setClip(clips[static_cast<std::size_t>(
        engine().random().range(0, static_cast<int>(clips.size())))]);
    source->play();
}

// Empties the conversation and drops a scroll still waiting. The templates are kept outside the
// content container, so new bubbles can follow.
void MessageControl::clearCache() {
    holdNewest_ = false;
    GameObject* list = content();
    if (!list) return;
    for (const auto& bubble : list->children())
        engine().destroy(*bubble);
}

}  // namespace bw
