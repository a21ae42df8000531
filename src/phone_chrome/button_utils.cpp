/*
 * Gives buttons two kinds of feedback: a press pulse in scale and a refusing wobble in rotation. A
 * pointer press reaches PressPulseTrigger, which restarts the ButtonUtils on the same object; that
 * component then re-invokes itself frame by frame until the scale is back at rest. The wobble is
 * left to the engine's tweens and keeps no state here.
 */
#include "phone_chrome/button_utils.h"

#include "engine/core/engine.h"
#include "engine/core/tween.h"

namespace bw {

namespace {
// Pulse progress per second, each way.
constexpr float kPulseRate = 10.0f;
constexpr float kPulseDepth = 0.9f;
constexpr Vec3 kNoShake{0.0f, 0.0f, 14.0f};
constexpr float kNoShakeSeconds = 0.45f;
constexpr int kNoShakeVibrato = 8;
constexpr float kNoShakeElasticity = 0.6f;
}  // namespace

ButtonUtils::ButtonUtils() {
    registerOps();
}

void ButtonUtils::registerOps() {
    registerOp("buttonImageAnimation", &ButtonUtils::buttonImageAnimation);
}

void ButtonUtils::prepareAnimation(bool /*isImage*/) {
    animationDirec = false;
    animationCount = 0.0f;
    pace_.restart();
    buttonImageAnimation();
}

void ButtonUtils::buttonImageAnimation() {
    // A new press calls this directly while a step may still be waiting; dropping that step keeps
    // a single chain running.
    cancelInvoke("buttonImageAnimation");
    float t = clamp01(animationCount);
    float s = initScale + (nextScale - initScale) * t;
    gameObject().setLocalScale({s, s, 1.0f});
    float frame = StepPace::frameDelay(engine().clock());
    const float passed = pace_.step(engine().clock(), frame);
    if (animationDirec) {
        // Progress moves by 10 times the time passed, so a 0.016 s step adds or takes 0.16. It
        // turns round above 1, and below 0 the exact rest scale is restored and no further step is
        // invoked, which ends the pulse.
        animationCount -= kPulseRate * passed;
        if (animationCount < 0.0f) {
            gameObject().setLocalScale({initScale, initScale, 1.0f});
            animationDirec = false;
            animationCount = 0.0f;
            return;
        }
    } else {
        animationCount += kPulseRate * passed;
        if (animationCount > 1.0f) {
            animationDirec = true;
            animationCount = 1.0f;
        }
    }
    invoke("buttonImageAnimation", frame);
}

void PressPulseTrigger::onPointerDown(const PointerEvent&) {
    if (auto* pulse = gameObject().getComponent<ButtonUtils>()) pulse->prepareAnimation(true);
}

ButtonUtils& addPressPulse(GameObject& button) {
    auto* pulse = button.getComponent<ButtonUtils>();
    if (!pulse) {
        pulse = &button.addComponent<ButtonUtils>();
        // The rest scale is read from x alone and only on the first call, so a button rescaled
        // later needs initScale and nextScale set by hand.
        float rest = button.localScale().x;
        pulse->initScale = rest;
        pulse->nextScale = rest * kPulseDepth;
    }
    if (!button.getComponent<PressPulseTrigger>()) button.addComponent<PressPulseTrigger>();
    return *pulse;
}

void shakeNo(GameObject& button) {
    Engine* engine = button.engine();
    if (!engine) return;
    TweenManager& tweens = engine->tweens();
    // An interrupted wobble can leave the button tilted, so it is stopped before the angle is
    // read, and z goes back to 0 while x and y are kept.
    tweens.killAll(button);
    Vec3 rest = button.localEulerAngles();
    button.setLocalEulerAngles({rest.x, rest.y, 0.0f});
    tweens.punchRotation(button, kNoShake, kNoShakeSeconds, kNoShakeVibrato, kNoShakeElasticity,
                         &button);
}

}  // namespace bw
