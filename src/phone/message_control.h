#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/audio.h"
#include "engine/core/audio_clip.h"
#include "engine/core/object.h"
#include "engine/core/picture.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "shell/activity_control.h"

namespace bw {

// The pretend chat: each emoji tap adds a bubble on the child's side (profile A) with a sound,
// and half a second later the friend (profile B) answers with a random emoji.
class MessageControl : public ActivityControlOf<MessageControl> {
  public:
    static constexpr const char* kLevelName = "Message";
    static constexpr const char* kScreenName = "MessageScreen";
    static constexpr float kReplyDelay = 0.5f;

    MessageControl();
    // The objects and components this one refers to, for its copies.
    template <class F>
    void forEachReference(F&& f) {
        f(scrollRect);
        for (auto& p : players)
            f(p);
        for (auto& s : messageAudioSource)
            f(s);
    }

    // The conversation; its first child's first child is the content container.
    Ref<ScrollRect> scrollRect;
    // Entry n is emoji number n.
    std::vector<Sprite> emoji;
    // Entry i is profile i, the same number as friend i of the contacts book.
    std::vector<Sprite> profileIcon;
    // Bubble templates: [0] profile A, [1] profile B. In each, child 0's child 0 is the emoji
    // image and child 1's child 0 the profile picture.
    std::array<Ref<GameObject>, 2> players;
    std::shared_ptr<AudioClip> bgmAudioClips;
    // [0] sounds A's messages, [1] B's replies.
    std::array<Ref<AudioSource>, 2> messageAudioSource;
    std::vector<std::shared_ptr<AudioClip>> messageInClips;
    std::vector<std::shared_ptr<AudioClip>> messageOutClips;

    void start() override;
    void lateUpdate() override;

    // Bound to every emoji button; the button's name is its emoji number.
    void ButtonClick(Button& button);
    void ReplyMessage();
    void clearCache() override;

    int profileA() const { return profileAIndex; }
    int profileB() const { return profileBIndex; }
    GameObject* content() const;

  private:
    void registerOps();
    // Copies a template after the bubbles already there, with emoji number k; null when the
    // scene lacks a part.
    GameObject* addBubble(int side, int k);
    void scrollToNewest();
    void playMessageSound(int side, const std::vector<std::shared_ptr<AudioClip>>& clips);

    int profileAIndex = 0;
    int profileBIndex = 0;
    // A bubble is shown after the scroll; keep the newest end in view once it is laid out.
    FreshOnCopy<bool> holdNewest_ = false;
};

}  // namespace bw
