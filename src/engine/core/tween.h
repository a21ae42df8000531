#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace bw {

class GameObject;

enum class Ease { Linear, OutQuad, InOutQuad };
// The ease tweens get when none is given.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
float applyEase(Ease ease, float t);

using TweenId = std::uint64_t;

// Tweens on objects. Each is tied to its target and to an optional link object and dies with
// whichever goes first.
class TweenManager {
  public:
    TweenId scaleTo(GameObject& target, Vec3 to, float duration, GameObject* link = nullptr,
                    Ease ease = kDefaultEase);
    TweenId moveAnchoredTo(GameObject& target, Vec2 to, float duration, GameObject* link = nullptr,
                           Ease ease = kDefaultEase);
    // A kick of the local rotation by punch degrees that swings back to where it started.
    TweenId punchRotation(GameObject& target, Vec3 punch, float duration, int vibrato = 10,
                          float elasticity = 1.0f, GameObject* link = nullptr);

    void kill(TweenId id);
    void killAll(const GameObject& target);
    bool isPlaying(TweenId id) const;
    std::size_t activeCount() const;

    void update(float deltaTime);
    void purge();  // drops tweens whose objects are gone

  private:
    enum class Kind { Scale, Anchored, Rotation };
    struct Segment {
        Vec3 to;
        float duration;
    };
    struct Tween {
        TweenId id;
        Kind kind;
        Ref<GameObject> target;
        Ref<GameObject> link;
        bool linked;
        std::vector<Segment> segments;  // relative offsets for punches, absolute otherwise
        bool relative;
        Ease ease;
        float elapsed = 0.0f;
        bool started = false;
        Vec3 origin{};
        Vec3 segmentFrom{};
        std::size_t segment = 0;
    };
    TweenId add(Tween t);
    static Vec3 read(const GameObject& o, Kind kind);
    static void write(GameObject& o, Kind kind, Vec3 v);

    std::vector<Tween> tweens_;
    TweenId nextId_ = 0;
};

}  // namespace bw
