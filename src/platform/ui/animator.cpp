/*
 * Drives keyframed clips on a tree of objects and switches between them by rule. Each update asks
 * the transitions in the order they were added; the first that holds hands over to play, which
 * starts its clip at time zero, and otherwise the current clip moves on by the frame's delta time.
 * Both ways end in apply, which samples the tracks at the current time and writes the values to
 * the target objects.
 */
#include "platform/ui/animator.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/graphic.h"

namespace bw {

void Animator::addState(const std::string& name, AnimClip clip) {
    states_[name] = std::move(clip);
    // The first state added becomes the default, unless setDefaultState has named one before it.
    if (default_.empty()) default_ = name;
}

void Animator::addTransition(Transition transition) {
    transitions_.push_back(std::move(transition));
}

void Animator::setDefaultState(const std::string& name) {
    default_ = name;
}

void Animator::play(const std::string& state) {
    if (!states_.count(state)) {
        logWarning("Animator on " + gameObject().name() + " has no state " + state);
        return;
    }
    // Playing the current state again restarts it. Applying at once shows the clip's opening
    // values without waiting for the next update.
    state_ = state;
    time_ = 0.0f;
    apply();
}

bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::onEnable() {
    // A state that is already set is kept, so switching the component off and on resumes the clip
    // at its old time.
    if (state_.empty() && !default_.empty()) play(default_);
}

void Animator::update() {
    for (auto& t : transitions_) {
        // A transition into the current state is skipped; otherwise one whose condition stays true
        // would restart its clip on every update.
        if ((t.from.empty() || t.from == state_) && t.to != state_ && t.when && t.when(*this)) {
            play(t.to);
            return;
        }
    }
    if (state_.empty()) return;
    time_ += engine().clock().deltaTime();
    apply();
}

namespace {

// The track must have at least one key; apply skips empty tracks. With x at 10 for time 0 and 20
// for time 2, t = 0.5 gives k = 0.25 and x = 12.5. Times outside the keys hold the nearest end
// value.
AnimValue sample(const AnimTrack& track, float t) {
    const auto& keys = track.keys;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].time) continue;
        const Keyframe& a = keys[i - 1];
        const Keyframe& b = keys[i];
        float k = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.0f;
        // Neighbouring keys must hold the same type, because std::get throws on a mismatch.
        if (auto* va = std::get_if<Vec3>(&a.value)) return lerp(*va, std::get<Vec3>(b.value), k);
        if (auto* ca = std::get_if<Color>(&a.value)) return lerp(*ca, std::get<Color>(b.value), k);
        return a.value;  // pictures and flags step
    }
    return keys.back().value;
}

}  // namespace

void Animator::apply() {
    auto it = states_.find(state_);
    if (it == states_.end()) return;
    const AnimClip& clip = it->second;
    float t = time_;
    // A looping clip of length 2 at time 5 is sampled at 1. One that does not loop runs past its
    // end and holds its last keys.
    if (clip.loop && clip.length > 0.0f) t = std::fmod(t, clip.length);
    for (const auto& track : clip.tracks) {
        if (track.keys.empty()) continue;
        GameObject* target = track.path.empty() ? &gameObject() : gameObject().find(track.path);
        if (!target) continue;
        AnimValue v = sample(track, t);
        // The property fixes which type the keys must hold: a Scale track with a Color key makes
        // std::get throw.
        switch (track.property) {
            case AnimProperty::AnchoredPosition:
                target->setAnchoredPosition(std::get<Vec3>(v).xy());
                break;
            case AnimProperty::Scale:
                target->setLocalScale(std::get<Vec3>(v));
                break;
            case AnimProperty::Rotation:
                target->setLocalEulerAngles(std::get<Vec3>(v));
                break;
            case AnimProperty::Color:
                if (auto* g = target->getComponent<Graphic>()) g->color = std::get<Color>(v);
                break;
            case AnimProperty::Picture:
                if (auto* img = target->getComponent<Image>()) img->sprite = std::get<Sprite>(v);
                break;
            case AnimProperty::Active:
                target->setActive(std::get<bool>(v));
                break;
        }
    }
}

}  // namespace bw
