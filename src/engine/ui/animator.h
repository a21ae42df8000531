#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/picture.h"

namespace bw {

// What a track animates, and the value type its keys hold: positions, scales and rotations
// take Vec3, Color a Color, Picture a Sprite, Active a bool.
enum class AnimProperty { AnchoredPosition, Scale, Rotation, Color, Picture, Active };

using AnimValue = std::variant<Vec3, Color, Sprite, bool>;

struct Keyframe {
    float time;
    AnimValue value;
};

// One animated property of one object, found by child path from the animator's object
// ("" is the object itself).
struct AnimTrack {
    std::string path;
    AnimProperty property;
    std::vector<Keyframe> keys;  // values between keys are blended (pictures and flags step)
};

struct AnimClip {
    float length = 1.0f;  // a length of 0 or less is a still pose at time 0
    bool loop = false;
    std::vector<AnimTrack> tracks;
};

// A small state machine of keyframed clips driven by bool flags. Playing a state applies its
// first keys at once; a looping state wraps, any other holds its last pose once it reaches its
// length. Switched off, it leaves the objects as they are and resumes where it was.
//
// Bad content is skipped with one warning each, never thrown: a track whose keys mix value
// types or do not fit its property, a path that finds no object, a state or transition target
// that does not exist.
class Animator : public ComponentOf<Animator> {
  public:
    struct Transition {
        std::string from;  // "" means any state but the target itself
        std::string to;
        std::function<bool(const Animator&)> when;
    };

    void addState(const std::string& name, AnimClip clip);
    bool hasState(const std::string& name) const { return states_.count(name) != 0; }
    // Checked in the order they were added, once a frame; the first that holds wins.
    void addTransition(Transition transition);
    // Played when the animator is first switched on; the first state added unless set.
    void setDefaultState(const std::string& name) { default_ = name; }
    const std::string& defaultState() const { return default_; }

    // Starts the state from its beginning, even when it is already playing.
    void play(const std::string& state);
    void setBool(const std::string& name, bool value) { bools_[name] = value; }
    bool getBool(const std::string& name) const;
    const std::string& currentState() const { return state_; }
    float stateTime() const { return time_; }  // wraps with a looping state
    // A state that does not loop has reached its length and holds its last pose.
    bool stateFinished() const;
    // Told once each time a state that does not loop reaches its end, with the state's name.
    // Not carried over to copies: it belongs to whoever set it.
    void onStateFinished(std::function<void(const std::string&)> listener) {
        finished_ = std::move(listener);
    }

    void onEnable() override;
    void update() override;
    bool wantsFrames() const override;

  private:
    struct State {
        AnimClip clip;
        std::vector<bool> reported;  // per track: a missing target was logged
    };
    struct Rule {
        Transition transition;
        bool reported = false;  // its target state is missing, and was logged
    };

    std::string describe() const;
    bool usable(const std::string& state, const AnimTrack& track) const;
    void fireTransitions();
    void apply();
    void applyTrack(State& state, std::size_t index, float t);

    std::map<std::string, State> states_;
    std::vector<Rule> rules_;
    std::map<std::string, bool> bools_;
    std::set<std::string> missingReported_;
    std::string default_;
    std::string state_;
    float time_ = 0.0f;
    bool finishedTold_ = false;
    // A listener that a copy of the animator does not share.
    FreshOnCopy<std::function<void(const std::string&)>> finished_;
};

}  // namespace bw
