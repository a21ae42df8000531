#include "pet/dog_clips.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace bw::dog {

namespace {

constexpr float kPi = 3.14159265f;
// Moving parts are sampled this often; the animator blends between samples.
constexpr float kStep = 1.0f / 20.0f;

// One bump of a half sine from a to b, zero outside.
float bump(float t, float a, float b) {
    if (t <= a || t >= b) return 0.0f;
    return std::sin(kPi * (t - a) / (b - a));
}
float wave(float t, float period, float amplitude) {
    return amplitude * std::sin(2.0f * kPi * t / period);
}
// Hops of the given height, one every period, from t = 0.
float hops(float t, float period, float height) {
    return t <= 0.0f ? 0.0f : height * std::fabs(std::sin(kPi * t / period));
}
// 0 before a, 1 after b, smooth between.
float ramp(float t, float a, float b) {
    if (t <= a) return 0.0f;
    if (t >= b) return 1.0f;
    float u = (t - a) / (b - a);
    return u * u * (3.0f - 2.0f * u);
}
// A squash (k > 0) or stretch (k < 0) about the feet, keeping roughly the same volume.
Vec3 squash(float k) {
    return {1.0f + 0.08f * k, 1.0f - 0.1f * k, 1.0f};
}

// The renderer draws a turned part under an unevenly scaled parent as two triangles, which costs
// far more than a turned picture; so long-held squashes and breaths scale the body alone, and
// only the short hops squash the whole rig.

// Builds one state. Every channel that any state moves is listed once with its rest value; a
// state that leaves a channel alone holds it there, so whatever played before is undone.
class Pose {
  public:
    Pose(float length, bool loop, const Faces& faces) : faces_(faces) {
        clip_.length = length;
        clip_.loop = loop;
    }

    void move(const char* path, Vec2 rest, const std::function<Vec2(float)>& offset) {
        sample(path, AnimProperty::AnchoredPosition,
               [&](float t) { return AnimValue(Vec3(rest + offset(t))); });
    }
    void turn(const char* path, const std::function<float(float)>& degrees) {
        sample(path, AnimProperty::Rotation,
               [&](float t) { return AnimValue(Vec3(0.0f, 0.0f, degrees(t))); });
    }
    void scale(const char* path, const std::function<Vec3(float)>& by) {
        sample(path, AnimProperty::Scale, [&](float t) { return AnimValue(by(t)); });
    }
    void show(const char* path, std::vector<std::pair<float, bool>> keys) {
        std::vector<Keyframe> frames;
        for (auto [t, on] : keys)
            frames.push_back({t, on});
        add(path, AnimProperty::Active, std::move(frames));
    }
    void face(std::vector<std::pair<float, Sprite>> keys) {
        std::vector<Keyframe> frames;
        for (auto& [t, look] : keys)
            frames.push_back({t, look});
        add(kHead, AnimProperty::Picture, std::move(frames));
    }

    AnimClip finish() {
        const Vec3 still{0.0f, 0.0f, 0.0f};
        const Vec3 unit{1.0f, 1.0f, 1.0f};
        hold(kRig, AnimProperty::AnchoredPosition, Vec3(restAt(kFeet)));
        hold(kRig, AnimProperty::Rotation, still);
        hold(kRig, AnimProperty::Scale, unit);
        hold(kHead, AnimProperty::AnchoredPosition, Vec3(restAt(kNeck)));
        hold(kHead, AnimProperty::Rotation, still);
        hold(kHead, AnimProperty::Picture, faces_.idle);
        hold(kBody, AnimProperty::Scale, unit);
        hold(kTail, AnimProperty::Rotation, still);
        hold(kPawLeft, AnimProperty::AnchoredPosition, still);
        hold(kPawRight, AnimProperty::AnchoredPosition, still);
        hold(kShadow, AnimProperty::AnchoredPosition, Vec3(restAt(kShadowCentre)));
        hold(kShadow, AnimProperty::Scale, unit);
        hold(kDustPath, AnimProperty::Active, false);
        hold(kDustPath, AnimProperty::AnchoredPosition, Vec3(restAt(kDust)));
        hold(kDustPath, AnimProperty::Scale, unit);
        hold(kHeartsPath, AnimProperty::Active, false);
        hold(kHeartsPath, AnimProperty::AnchoredPosition, Vec3(restAt(kHearts)));
        hold(kHeartsPath, AnimProperty::Scale, unit);
        return std::move(clip_);
    }

  private:
    void sample(const char* path, AnimProperty property,
                const std::function<AnimValue(float)>& at) {
        std::vector<Keyframe> frames;
        int steps = std::max(1, static_cast<int>(std::lround(clip_.length / kStep)));
        for (int i = 0; i <= steps; ++i) {
            float t = clip_.length * static_cast<float>(i) / static_cast<float>(steps);
            frames.push_back({t, at(t)});
        }
        add(path, property, std::move(frames));
    }
    // A channel this state leaves alone stays at rest.
    void hold(const char* path, AnimProperty property, AnimValue rest) {
        if (keyed_.count({path, property})) return;
        std::vector<Keyframe> frames;
        frames.push_back({0.0f, std::move(rest)});
        clip_.tracks.push_back({path, property, std::move(frames)});
    }
    void add(const char* path, AnimProperty property, std::vector<Keyframe> frames) {
        keyed_.insert({path, property});
        clip_.tracks.push_back({path, property, std::move(frames)});
    }

    const Faces& faces_;
    AnimClip clip_;
    std::set<std::pair<std::string, AnimProperty>> keyed_;
};

// Resting: slow breaths, a lazy wag, a tilt of the head and now and then a blink.
AnimClip idle(const Faces& f) {
    constexpr float kBreath = 1.6f;
    Pose p(3.2f, true, f);
    auto breath = [](float t) { return 0.5f - 0.5f * std::cos(2.0f * kPi * t / kBreath); };
    p.scale(kBody, [&](float t) {
        return Vec3(1.0f + 0.008f * breath(t), 1.0f + 0.022f * breath(t), 1.0f);
    });
    p.move(kHead, restAt(kNeck), [&](float t) { return Vec2(0.0f, 4.0f * breath(t)); });
    p.turn(kHead, [](float t) { return wave(t, 3.2f, 2.5f); });
    p.turn(kTail, [](float t) { return wave(t, 0.8f, 14.0f); });
    p.face({{0.0f, f.idle}, {2.5f, f.blink}, {2.65f, f.idle}});
    return p.finish();
}

// A happy jump with a little hop after it, tail going fast, hearts over the head.
AnimClip happy(const Faces& f) {
    Pose p(1.2f, false, f);
    auto height = [](float t) {
        return 130.0f * bump(t, 0.12f, 0.62f) + 36.0f * bump(t, 0.74f, 0.98f);
    };
    p.move(kRig, restAt(kFeet), [&](float t) { return Vec2(0.0f, height(t)); });
    p.scale(kRig, [](float t) {
        return squash(bump(t, 0.0f, 0.16f) - 0.6f * bump(t, 0.12f, 0.32f) + bump(t, 0.6f, 0.76f) +
                      0.5f * bump(t, 0.96f, 1.1f));
    });
    p.scale(kShadow, [&](float t) {
        float s = 1.0f - 0.45f * height(t) / 130.0f;
        return Vec3(s, s, 1.0f);
    });
    p.turn(kHead, [](float t) { return wave(t, 0.6f, 6.0f); });
    p.turn(kTail, [](float t) { return wave(t, 0.22f, 30.0f); });
    p.show(kHeartsPath, {{0.0f, false}, {0.15f, true}, {1.15f, false}});
    p.move(kHeartsPath, restAt(kHearts),
           [](float t) { return Vec2(0.0f, 90.0f * ramp(t, 0.15f, 1.15f)); });
    p.scale(kHeartsPath, [](float t) {
        float s = 0.5f + 0.6f * ramp(t, 0.15f, 0.5f);
        return Vec3(s, s, 1.0f);
    });
    p.face({{0.0f, f.happy}});
    return p.finish();
}

constexpr float kHop = 0.25f;
constexpr float kHopHeight = 44.0f;

// Shared by the run out and the run back: the rig along x and y, paws in turn while the dog
// runs (from..to), the shadow under it and dust kicked up on the side it runs from.
void running(Pose& p, const std::function<float(float)>& x, const std::function<float(float)>& y,
             float from, float to, float dustSide) {
    p.move(kRig, restAt(kFeet), [&](float t) { return Vec2(x(t), y(t)); });
    p.move(kShadow, restAt(kShadowCentre), [&](float t) { return Vec2(x(t), 0.0f); });
    p.scale(kShadow, [&](float t) {
        float s = 1.0f - 0.3f * std::clamp(y(t) / kHopHeight, 0.0f, 1.0f);
        return Vec3(s, s, 1.0f);
    });
    auto stride = [=](float t) {
        return t < from || t > to ? 0.0f : std::sin(2.0f * kPi * (t - from) / kHop);
    };
    p.move(kPawLeft, {}, [&](float t) { return Vec2(0.0f, 22.0f * std::max(0.0f, stride(t))); });
    p.move(kPawRight, {}, [&](float t) { return Vec2(0.0f, 22.0f * std::max(0.0f, -stride(t))); });
    p.show(kDustPath, {{0.0f, false}, {from + 0.05f, true}, {to, false}});
    p.move(kDustPath, restAt(kDust), [&](float t) { return Vec2(x(t) + dustSide, 0.0f); });
    p.scale(kDustPath, [&](float t) {
        float s = 0.8f + 0.25f * std::fabs(stride(t));
        return Vec3(dustSide > 0.0f ? -s : s, s, 1.0f);
    });
    p.turn(kTail, [](float t) { return wave(t, 0.16f, 26.0f); });
}

// Off after the toy: a crouch, then hops away until out of sight, where it stays.
AnimClip run(const Faces& f) {
    constexpr float kGo = 0.25f, kGone = 1.75f;
    Pose p(5.0f, false, f);
    auto x = [](float t) { return kRunAway * std::pow(ramp(t, kGo, kGone), 1.2f); };
    auto y = [](float t) { return t < kGo || t > kGone ? 0.0f : hops(t - kGo, kHop, kHopHeight); };
    running(p, x, y, kGo, kGone, 0.0f);
    p.scale(kRig, [](float t) { return squash(bump(t, 0.0f, 0.3f)); });
    p.turn(kRig,
           [](float t) { return -10.0f * ramp(t, 0.2f, 0.4f) * (1.0f - ramp(t, kGone, 1.9f)); });
    p.turn(kHead, [](float t) { return wave(t, 0.25f, 4.0f); });
    p.face({{0.0f, f.happy}});
    return p.finish();
}

// Back with the toy in the mouth: hops in from where it ran, lands, and shows off.
AnimClip back(const Faces& f) {
    constexpr float kHome = 1.5f;
    Pose p(3.0f, false, f);
    auto x = [](float t) {
        float u = 1.0f - std::clamp(t / kHome, 0.0f, 1.0f);
        return kRunAway * u * u;
    };
    auto y = [](float t) {
        return t < kHome ? hops(t, kHop, kHopHeight) : 24.0f * bump(t, 1.9f, 2.2f);
    };
    running(p, x, y, 0.0f, kHome - 0.05f, 330.0f);
    p.scale(kRig, [](float t) {
        return squash(bump(t, kHome - 0.05f, 1.72f) + 0.6f * bump(t, 2.15f, 2.35f));
    });
    p.turn(kRig, [](float t) { return 10.0f * (1.0f - ramp(t, 1.35f, 1.6f)); });
    p.turn(kHead,
           [](float t) { return t < 1.7f ? wave(t, 0.25f, 4.0f) : wave(t - 1.7f, 0.8f, 6.0f); });
    p.show(kHeartsPath, {{0.0f, false}, {1.8f, true}, {2.8f, false}});
    p.move(kHeartsPath, restAt(kHearts),
           [](float t) { return Vec2(0.0f, 70.0f * ramp(t, 1.8f, 2.8f)); });
    p.face({{0.0f, f.happy}});
    return p.finish();
}

// To the bowl: a happy look at the food, the head goes down, first sniffs and bites.
AnimClip eat(const Faces& f) {
    Pose p(3.0f, false, f);
    p.move(kHead, restAt(kNeck), [](float t) {
        float sniff = t < 0.9f ? 0.0f : 6.0f * std::fabs(std::sin(2.0f * kPi * t / 0.3f));
        return Vec2(0.0f, -kHeadToBowl * ramp(t, 0.35f, 0.9f) + sniff);
    });
    p.turn(kHead, [](float t) { return -4.0f * ramp(t, 0.35f, 0.9f); });
    p.scale(kBody, [](float t) { return Vec3(1.0f, 1.0f - 0.03f * ramp(t, 0.35f, 0.9f), 1.0f); });
    p.turn(kTail, [](float t) { return wave(t, 0.3f, 24.0f); });
    p.face({{0.0f, f.happy},
            {0.9f, f.eat},
            {1.3f, f.chew},
            {1.7f, f.eat},
            {2.1f, f.chew},
            {2.5f, f.eat}});
    return p.finish();
}

// Eating at the bowl, over and over: bite, chew.
AnimClip eating(const Faces& f) {
    constexpr float kBite = 0.6f;
    Pose p(kBite, true, f);
    p.move(kHead, restAt(kNeck), [](float t) {
        return Vec2(0.0f, -kHeadToBowl + 14.0f * (0.5f - 0.5f * std::cos(2.0f * kPi * t / kBite)));
    });
    p.turn(kHead, [](float t) { return -4.0f + wave(t, kBite, 3.0f); });
    p.scale(kBody, [](float) { return Vec3(1.0f, 0.97f, 1.0f); });
    p.turn(kTail, [](float t) { return wave(t, kBite / 2.0f, 20.0f); });
    p.face({{0.0f, f.eat}, {kBite / 2.0f, f.chew}});
    return p.finish();
}

// Full up: the head shakes no, the tail droops.
AnimClip no(const Faces& f) {
    Pose p(2.0f, false, f);
    p.turn(kHead, [](float t) {
        if (t <= 0.1f || t >= 1.2f) return 0.0f;
        float fade = 1.0f - 0.6f * (t - 0.1f) / 1.1f;
        return 15.0f * fade * std::sin(2.0f * kPi * (t - 0.1f) / 0.367f);
    });
    p.move(kHead, restAt(kNeck), [](float t) { return Vec2(0.0f, -10.0f * ramp(t, 0.0f, 0.3f)); });
    p.turn(kTail,
           [](float t) { return -35.0f * ramp(t, 0.0f, 0.3f) * (1.0f - ramp(t, 1.8f, 2.0f)); });
    p.scale(kRig, [](float t) {
        float s = 1.0f - 0.02f * bump(t, 0.0f, 2.0f);
        return Vec3(s, s, 1.0f);
    });
    p.face({{0.0f, f.no}});
    return p.finish();
}

}  // namespace

void addDogStates(Animator& animator, const Faces& faces) {
    animator.addState(kIdle, idle(faces));
    animator.addState(kHappy, happy(faces));
    animator.addState(kRun, run(faces));
    animator.addState(kBack, back(faces));
    animator.addState(kEat, eat(faces));
    animator.addState(kEating, eating(faces));
    animator.addState(kNo, no(faces));
    animator.setDefaultState(kIdle);
}

void addFoodStates(Animator& animator, const FoodLooks& looks) {
    AnimClip clip;
    clip.length = kFoodEatingLength;
    clip.loop = false;
    clip.tracks.push_back(
        {"",
         AnimProperty::Picture,
         {{0.0f, looks[0]}, {2.3f, looks[1]}, {4.6f, looks[2]}, {6.4f, looks[3]}}});
    // Each bite jolts the food a little.
    AnimTrack jolt{"", AnimProperty::Scale, {}};
    for (float t = 0.0f; t < kFoodEatingLength; t += 0.6f) {
        jolt.keys.push_back({t, Vec3(1.0f, 1.0f, 1.0f)});
        jolt.keys.push_back({t + 0.15f, Vec3(1.03f, 0.95f, 1.0f)});
    }
    jolt.keys.push_back({kFoodEatingLength, Vec3(1.0f, 1.0f, 1.0f)});
    clip.tracks.push_back(std::move(jolt));
    animator.addState(kFoodEating, std::move(clip));
    animator.setDefaultState(kFoodEating);
}

void addThrowStates(Animator& animator) {
    AnimClip ready;
    ready.length = 0.1f;
    ready.tracks.push_back({kThrownToyPath, AnimProperty::Active, {{0.0f, false}}});
    animator.addState(kThrowReady, std::move(ready));

    // The way across is the thrower's to tween; the clip gives the arc over it and the spin.
    AnimClip flight;
    flight.length = kThrowFlight;
    flight.tracks.push_back(
        {kThrownToyPath, AnimProperty::Active, {{0.0f, true}, {kThrowFlight, false}}});
    AnimTrack arc{kThrownToyPath, AnimProperty::AnchoredPosition, {}};
    AnimTrack spin{kThrownToyPath, AnimProperty::Rotation, {}};
    for (int i = 0; i <= 20; ++i) {
        float u = static_cast<float>(i) / 20.0f;
        arc.keys.push_back({u * kThrowFlight, Vec3(0.0f, 260.0f * std::sin(kPi * u))});
        spin.keys.push_back({u * kThrowFlight, Vec3(0.0f, 0.0f, -540.0f * u)});
    }
    flight.tracks.push_back(std::move(arc));
    flight.tracks.push_back(std::move(spin));
    animator.addState(kThrow, std::move(flight));
    animator.setDefaultState(kThrowReady);
}

}  // namespace bw::dog
