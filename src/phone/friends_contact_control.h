#pragma once

#include <memory>
#include <vector>

#include "engine/core/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/step_pace.h"
#include "engine/ui/button.h"
#include "shell/activity_control.h"

namespace bw {

// The contacts book. Tapping a friend slides up that friend's card; the message and call
// buttons open those activities with the chosen friend, or a random one when none was tapped.
// The two statics carry the choice over to the next scene, which reads them when it opens.
class FriendsContactControl : public ActivityControlOf<FriendsContactControl> {
  public:
    static constexpr const char* kLevelName = "FriendsContactBook";
    static constexpr const char* kScreenName = "FriendsContactBookScreen";
    static constexpr float kSlideDistance = 750.0f;
    static constexpr float kSlideDelay = 0.2f;

    FriendsContactControl();
    // The objects and components this one refers to, for its copies.
    template <class F>
    void forEachReference(F&& f) {
        for (auto& card : friendsPrefs)
            f(card);
        f(showPanel);
        f(currFriend);
    }

    // Set with the scene. Card i is friend i's; each carries its own Animator.
    std::vector<Ref<GameObject>> friendsPrefs;
    Ref<GameObject> showPanel;
    std::shared_ptr<AudioClip> bgmAudioClips;

    // The contact selection, alive for the whole run.
    static inline PerEngine<int> friendIndex{-1};
    static inline PerEngine<bool> callfromcontact{false};

    Ref<GameObject> currFriend;
    Vec3 startPos;
    float animationCount = 0.0f;
    float speed = 3.0f;

    void start() override;

    void SelectFriends(Button& button);
    void LoadMessageScene();
    void LoadPhoneCallScene();
    void FriendsAnim();
    void clearCache() override;

  private:
    void registerOps();
    void openWithFriend(const char* scene);
    static void setCardAnimation(GameObject& card, bool on);

    StepPace pace_;
};

}  // namespace bw
