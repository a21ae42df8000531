#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/object.h"
#include "platform/picture.h"

namespace bw {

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
    std::vector<Keyframe> keys;  // in time order; values between keys are blended linearly
};

struct AnimClip {
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimTrack> tracks;
};

// A small state machine of keyframed clips driven by bool flags. Switched off, it leaves the
// objects as they are.
class Animator : public ComponentOf<Animator> {
  public:
    struct Transition {
        std::string from;  // "" means any state
        std::string to;
        std::function<bool(const Animator&)> when;
    };

    void addState(const std::string& name, AnimClip clip);
    void addTransition(Transition transition);
    void setDefaultState(const std::string& name);

    void play(const std::string& state);
    void setBool(const std::string& name, bool value) { bools_[name] = value; }
    bool getBool(const std::string& name) const;
    const std::string& currentState() const { return state_; }
    float stateTime() const { return time_; }

    void onEnable() override;
    void update() override;

  private:
    void apply();
    std::map<std::string, AnimClip> states_;
    std::vector<Transition> transitions_;
    std::map<std::string, bool> bools_;
    std::string default_;
    std::string state_;
    float time_ = 0.0f;
};

}  // namespace bw
