#pragma once

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "shell/hooks.h"

namespace bw {

class CentralControl;
class Engine;

// Object names of the incoming-call overlay, for tests and scripts.
namespace incoming_call_names {
inline constexpr const char* kCard = "CallCard";
inline constexpr const char* kPortrait = "Portrait";
inline constexpr const char* kPicture = "profileImg";
inline constexpr const char* kRinging = "RingingView";
inline constexpr const char* kTalking = "TalkingView";
inline constexpr const char* kAccept = "AcceptPhoneDial";
inline constexpr const char* kDecline = "CancelPhoneDial";  // also the talking view's hang-up
inline constexpr const char* kCallerName = "CallerName";    // renamed "Friend<i>" per call
}  // namespace incoming_call_names

// The pretend incoming call of the central controller: armed, it rings 20 to 25 s later with
// a random friend; the child answers and hears the friend chatter, or declines. It lives on
// the persistent central object, so a call rings over whatever scene is shown.
//
// The pending call is the central controller's own timed call "PhoneDialCome", so whoever
// holds the controller can cancel or watch it by that name.
class IncomingCall : public ComponentOf<IncomingCall>, public IncomingCallHooks {
  public:
    static constexpr float kMinDelay = 20.0f;
    static constexpr float kMaxDelay = 25.0f;
    static constexpr const char* kOpName = "PhoneDialCome";

    Ref<Text> callerName;  // optional: shows the caller's name

    void awake() override;
    // The objects and components this one refers to, for its copies.
    template <class F>
    void forEachReference(F&& f) {
        f(callerName);
    }

    // Arm: one more pending call after a delay drawn from 20 to 25 s. Disarm: none pending.
    void OpenDialPanel() override;
    void CancelDialPanel() override;

    // The overlay's buttons.
    void AcceptPhoneDial();
    void CancelPhoneDial();

    void PhoneDialCome();
    void PlayRingTone();
    void Chatter();
    void StopRingtone();

  private:
    CentralControl* central() const;
    GameObject* card() const;
    GameObject* view(int index) const;
    Image* callerPicture() const;
    void showViews(bool ringing);
};

// Builds the overlay into the hidden "DialPanel" of the central hierarchy and fills the
// central controller's callers, chatter and ring tones.
IncomingCall& buildIncomingCall(GameObject& centralRoot);

// Adds the incoming call to the persistent central hierarchy. Call once, before the first
// scene opens.
void registerIncomingCall(Engine& engine);

}  // namespace bw
