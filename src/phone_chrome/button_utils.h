#pragma once

#include "engine/core/object.h"
#include "engine/core/step_pace.h"
#include "engine/ui/input.h"

namespace bw {

// A short press pulse: the object shrinks to nextScale and grows back to initScale, about
// 0.1 s each way, one step per frame.
class ButtonUtils : public ComponentOf<ButtonUtils> {
  public:
    ButtonUtils();

    float initScale = 1.0f;
    float nextScale = 0.9f;

    // Starts the pulse from the rest scale. isImage has no effect.
    void prepareAnimation(bool isImage);
    void buttonImageAnimation();

    bool pulsing() const { return isInvoking("buttonImageAnimation"); }

  private:
    void registerOps();

    bool animationDirec = false;
    float animationCount = 0.0f;
    StepPace pace_;
};

// Starts the pulse of the ButtonUtils on its object whenever a pointer goes down there. It
// belongs on the object that takes the taps: put on a child, it would take the press from it.
class PressPulseTrigger : public ComponentOf<PressPulseTrigger>, public PointerDownHandler {
  public:
    void onPointerDown(const PointerEvent& event) override;
};

// Gives button a press pulse around its present scale that runs whenever a pointer goes down
// on it. Calling it again keeps the one pulse.
ButtonUtils& addPressPulse(GameObject& button);

// A quick side-to-side wobble that says "not now" (a call with no number, a shut gate). A
// second one while the first runs starts it afresh from the rest angle; it dies with button.
void shakeNo(GameObject& button);

}  // namespace bw
