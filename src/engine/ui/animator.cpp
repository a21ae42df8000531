/*
 * Plays keyframed clips on an object and its children. addState drops unusable tracks and sorts
 * the keys of the rest, and the sampling code relies on both. Each update first tries the
 * transitions; if the state stays the same, it advances the time, poses the objects through apply,
 * and tells the listener when a clip that does not loop ends. Conditions, listeners and object
 * activation can call back into the animator, which shapes the order of steps and the copies made
 * here.
 */
#include "engine/ui/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"

namespace bw {

namespace {

// Indexed by AnimValue::index(), so the names must follow the order of the variant's alternatives;
// the assert below checks only their number.
constexpr const char* kValueTypes[] = {"Vec3", "Color", "Sprite", "bool"};
static_assert(std::size(kValueTypes) == std::variant_size_v<AnimValue>);

// The AnimValue alternative a property takes; variant_npos for a property it does not know.
std::size_t valueIndexFor(AnimProperty property) {
    switch (property) {
        case AnimProperty::AnchoredPosition:
        case AnimProperty::Scale:
        case AnimProperty::Rotation:
            return 0;
        case AnimProperty::Color:
            return 1;
        case AnimProperty::Picture:
            return 2;
        case AnimProperty::Active:
            return 3;
    }
    return std::variant_npos;
}

const char* propertyName(AnimProperty property) {
    switch (property) {
        case AnimProperty::AnchoredPosition:
            return "AnchoredPosition";
        case AnimProperty::Scale:
            return "Scale";
        case AnimProperty::Rotation:
            return "Rotation";
        case AnimProperty::Color:
            return "Color";
        case AnimProperty::Picture:
            return "Picture";
        case AnimProperty::Active:
            return "Active";
    }
    return "an unknown property";
}

std::string trackName(const AnimTrack& track) {
    return std::string(propertyName(track.property)) + " of " +
           (track.path.empty() ? std::string("itself") : "'" + track.path + "'");
}

// Keys are in time order and all of the track's type (addState sees to both).
AnimValue sample(const AnimTrack& track, float t) {
    const auto& keys = track.keys;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].time) continue;
        const Keyframe& a = keys[i - 1];
        const Keyframe& b = keys[i];
        float k = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.0f;
        const auto* va = std::get_if<Vec3>(&a.value);
        const auto* vb = std::get_if<Vec3>(&b.value);
        if (va && vb) return lerp(*va, *vb, k);
        const auto* ca = std::get_if<Color>(&a.value);
        const auto* cb = std::get_if<Color>(&b.value);
        if (ca && cb) return lerp(*ca, *cb, k);
        // The earlier key holds up to and including the next key's time: with pictures at 0, 1 and
        // 2, time 1 still shows the first. Only the last key shows at its exact time.
        return a.value;  // pictures and flags step
    }
    return keys.back().value;
}

}  // namespace

std::string Animator::describe() const {
    return attached() ? "Animator on " + gameObject().path() : std::string("Animator");
}

// Decides whether addState keeps a track. An empty track is dropped with a debug line only; the
// other faults warn.
bool Animator::usable(const std::string& state, const AnimTrack& track) const {
    auto skip = [&](const std::string& why) {
        logWarning(describe() + ": state " + state + ", track " + trackName(track) + " " + why +
                   "; the track is skipped");
        return false;
    };
    if (track.keys.empty()) {
        logDebug(describe() + ": state " + state + ", track " + trackName(track) + " is empty");
        return false;
    }
    const std::size_t expected = valueIndexFor(track.property);
    if (expected == std::variant_npos) return skip("animates nothing the animator knows");
    const std::size_t held = track.keys.front().value.index();
    for (const Keyframe& key : track.keys) {
        if (key.value.index() != held) return skip("mixes value types");
        // A NaN time would break the ordering that the sort in addState depends on.
        if (!std::isfinite(key.time)) return skip("has a key at no valid time");
    }
    if (held != expected)
        return skip(std::string("holds ") + kValueTypes[held] + " keys, but " +
                    propertyName(track.property) + " takes " + kValueTypes[expected]);
    return true;
}

// Adding a name again replaces the whole state. If it is the one playing, state_ and time_ stay,
// so the next update goes on in the new clip from the old time.
void Animator::addState(const std::string& name, AnimClip clip) {
    State state;
    state.clip.length = clip.length;
    state.clip.loop = clip.loop;
    for (auto& track : clip.tracks) {
        if (!usable(name, track)) continue;
        // Stable, so keys at the same time keep their given order and make a jump: with A then B
        // both at 1, a blend ends on A at 1 and the next one starts from B.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
        state.clip.tracks.push_back(std::move(track));
    }
    // Sized after the filtering, so its indices match the kept tracks and not those passed in.
    state.reported.assign(state.clip.tracks.size(), false);
    states_[name] = std::move(state);
    missingReported_.erase(name);
    if (default_.empty()) default_ = name;
}

void Animator::addTransition(Transition transition) {
    if (!transition.when)
        logWarning(describe() + ": the transition to " + transition.to +
                   " has no condition and never fires");
    // A rule without a condition is stored all the same; fireTransitions passes over it.
    rules_.push_back({std::move(transition)});
}

// An unknown name leaves the current state running and is logged once per name.
void Animator::play(const std::string& state) {
    if (!hasState(state)) {
        if (missingReported_.insert(state).second)
            logWarning(describe() + " has no state " + state);
        return;
    }
    state_ = state;
    time_ = 0.0f;
    // Lets a replayed state tell its end again. The telling itself happens in update, so even a
    // clip of length 0 tells its end there and not here.
    finishedTold_ = false;
    apply();
}

// A flag that was never set reads as false and is not created.
bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

bool Animator::stateFinished() const {
    auto it = states_.find(state_);
    if (it == states_.end()) return false;
    const AnimClip& clip = it->second.clip;
    // update stops time_ exactly at the length, so the comparison holds at the end; a length of 0
    // or less counts as finished at once.
    return !clip.loop && !(time_ < clip.length);
}

bool Animator::wantsFrames() const {
    auto it = states_.find(state_);
    if (it == states_.end()) return false;
    const AnimClip& clip = it->second.clip;
    // Goes by the telling and not by the time, so the frame that tells the listener is still asked
    // for.
    if (!clip.loop) return !finishedTold_;
    // A looping still pose shows the same thing at every frame.
    return clip.length > 0.0f && std::any_of(clip.tracks.begin(), clip.tracks.end(),
                                             [](const AnimTrack& t) { return t.keys.size() > 1; });
}

void Animator::onEnable() {
    // Only an animator that has no state yet starts the default. If that name is unknown, state_
    // stays empty and the next enabling tries again.
    if (state_.empty() && !default_.empty()) play(default_);
}

// Fires one transition at most. A rule whose target is missing is passed over even when its
// condition holds, so later rules still get their turn.
void Animator::fireTransitions() {
    // Index loop, and the target copied before playing: conditions and plays run app code.
    for (std::size_t i = 0; i < rules_.size(); ++i) {
        const Transition& t = rules_[i].transition;
        // A rule leading to the current state is skipped before its condition runs, so it never
        // restarts that state.
        if (!t.when || t.to == state_ || (!t.from.empty() && t.from != state_)) continue;
        if (!t.when(*this)) continue;
        // Read through rules_[i] again, not t: a condition that adds a transition may reallocate
        // rules_ and leave t dangling.
        if (!hasState(rules_[i].transition.to)) {
            if (!rules_[i].reported) {
                rules_[i].reported = true;
                logWarning(describe() + ": a transition leads to " + rules_[i].transition.to +
                           ", which is no state");
            }
            continue;
        }
        std::string to = rules_[i].transition.to;
        play(to);
        return;
    }
}

void Animator::update() {
    // A copy, since playing a state overwrites state_.
    const std::string before = state_;
    fireTransitions();
    if (state_ != before) return;  // the new state showed its first keys; time runs from now
    auto it = states_.find(state_);
    if (it == states_.end()) return;
    const AnimClip& clip = it->second.clip;
    const float length = clip.length > 0.0f ? clip.length : 0.0f;
    time_ += engine().clock().deltaTime();
    // Kept inside the clip, so hours of looping lose no precision.
    time_ = clip.loop ? (length > 0.0f ? std::fmod(time_, length) : 0.0f) : std::min(time_, length);
    apply();
    if (!clip.loop && time_ >= length && !finishedTold_) {
        // Set before the call: a listener that plays a state clears the flag for the new run, and
        // setting it afterwards would undo that.
        finishedTold_ = true;
        // Called through a copy, so the listener may replace itself while it runs.
        if (auto listener = *finished_) listener(state_);
    }
}

void Animator::apply() {
    // std::map keeps its entries in place, so this reference outlives states added while the
    // tracks are applied.
    auto it = states_.find(state_);
    if (it == states_.end()) return;
    State& state = it->second;
    const float t = state.clip.length > 0.0f ? time_ : 0.0f;
    // Index loop: making an object active runs its components, which may add states.
    for (std::size_t i = 0; i < state.clip.tracks.size(); ++i)
        applyTrack(state, i, t);
}

void Animator::applyTrack(State& state, std::size_t index, float t) {
    const AnimTrack& track = state.clip.tracks[index];
    auto skip = [&](const std::string& why) {
        // One flag per track covers both a missing object and a missing component; whichever comes
        // first silences the other.
        if (state.reported[index]) return;
        state.reported[index] = true;
        logWarning(describe() + ": state " + state_ + ", track " + trackName(track) + " " + why +
                   "; the track is skipped");
    };
    // Looked up anew at each call, so a track starts working once its object appears, even after
    // the warning.
    GameObject* target = track.path.empty() ? &gameObject() : gameObject().find(track.path);
    if (!target) return skip("finds no object");
    const AnimValue value = sample(track, t);
    switch (track.property) {
        case AnimProperty::AnchoredPosition:
            if (auto* v = std::get_if<Vec3>(&value)) target->setAnchoredPosition(v->xy());
            break;
        case AnimProperty::Scale:
            if (auto* v = std::get_if<Vec3>(&value)) target->setLocalScale(*v);
            break;
        case AnimProperty::Rotation:
            if (auto* v = std::get_if<Vec3>(&value)) target->setLocalEulerAngles(*v);
            break;
        case AnimProperty::Color: {
            auto* graphic = target->getComponent<Graphic>();
            if (!graphic) return skip("finds no image or text to colour");
            if (auto* v = std::get_if<Color>(&value)) graphic->color = *v;
            break;
        }
        case AnimProperty::Picture: {
            auto* image = target->getComponent<Image>();
            if (!image) return skip("finds no image");
            if (auto* v = std::get_if<Sprite>(&value)) image->sprite = *v;
            break;
        }
        case AnimProperty::Active:
            if (auto* v = std::get_if<bool>(&value)) target->setActive(*v);
            break;
    }
}

}  // namespace bw
