#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/audio.h"
#include "engine/core/audio_clip.h"
#include "engine/core/object.h"
#include "engine/core/picture.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "shell/activity_control.h"

namespace bw {

// The dialer: a twelve-key keypad, the dialled number and a pretend call that rings, connects
// after a random wait and chatters until the child hangs up.
class PhoneCallControl : public ActivityControlOf<PhoneCallControl> {
  public:
    static constexpr const char* kLevelName = "PhoneCall";
    static constexpr const char* kScreenName = "PhoneCallScreen";
    static constexpr int kMaxDialLength = 13;
    static constexpr const char* kKeyCharacters = "0123456789*#";
    static constexpr float kConnectMinSeconds = 1.5f;
    static constexpr float kConnectMaxSeconds = 4.0f;

    PhoneCallControl();
    // The objects and components this one refers to, for its copies.
    template <class F>
    void forEachReference(F&& f) {
        f(buttonPanel);
        f(dialField);
        f(dialPanel);
        f(profileImg);
        f(dialPanelAudioSource);
        f(callButton);
    }

    // Set with the scene.
    Ref<GameObject> buttonPanel;
    Ref<InputField> dialField;
    // Its first child holds the ringing view (child 1) and the talking view (child 2).
    Ref<GameObject> dialPanel;
    Ref<Image> profileImg;
    std::vector<Sprite> profileIcon;
    std::vector<std::shared_ptr<AudioClip>> profileChatterSfx;
    std::vector<Sprite> buttonSprite;  // [0] normal face, [1] pressed face
    std::shared_ptr<AudioClip> bgmAudioClips;
    Ref<AudioSource> dialPanelAudioSource;
    std::vector<std::shared_ptr<AudioClip>> ringtone;
    std::shared_ptr<AudioClip> callingSfx;

    int randomIcon = 0;
    // Shakes when tapped with nothing dialled.
    Ref<GameObject> callButton;

    void start() override;

    void ButtonClick(Button& button);
    void Calling();
    void ResetCalling();

    std::string RandomString(int length);
    void resetButton();
    void PlayRingTone();
    void CallConnected();
    void Chatter();
    void StopRingtone();

    GameObject* ringingView() const { return overlayView(1); }
    GameObject* talkingView() const { return overlayView(2); }

  private:
    void registerOps();
    // The call's two timed steps belong to it: a new call or the end of one drops them.
    void cancelSteps();
    GameObject* overlayView(int index) const;
    void setKeyFace(GameObject& key, int face);
    void setDialText(std::string text);
    std::string dialText() const;
};

}  // namespace bw
