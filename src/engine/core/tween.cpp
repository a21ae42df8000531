/*
 * Moves, scales and swings objects over time. Each kind of tween is stored as a list of timed
 * segments, so one update loop plays them all, reading and writing the property that the tween's
 * kind selects. Objects are held by Ref and checked before use, and a tween whose target or link
 * has gone is dropped without touching anything. The update must be called every frame with that
 * frame's duration.
 */
#include "engine/core/tween.h"

#include <algorithm>

#include "engine/core/object.h"

namespace bw {

float applyEase(Ease ease, float t) {
    t = clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            // Fast at first, then slowing: t = 0.5 is already at 0.75.
            return -t * (t - 2.0f);
        case Ease::InOutQuad:
            // The two halves meet at 0.5; t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    }
    return t;
}

// Ids count up from 1, so a TweenId of 0 matches no tween.
TweenId TweenManager::add(Tween t) {
    t.id = ++nextId_;
    tweens_.push_back(std::move(t));
    return nextId_;
}

TweenId TweenManager::scaleTo(GameObject& target, Vec3 to, float duration, GameObject* link,
                              Ease ease) {
    // The flag remembers that a link was given. Without it, a link that has since gone would look
    // like none at all, and the tween would play on.
    return add({0,
                Kind::Scale,
                Ref<GameObject>(&target),
                Ref<GameObject>(link),
                link != nullptr,
                {{to, duration}},
                false,
                ease});
}

TweenId TweenManager::moveAnchoredTo(GameObject& target, Vec2 to, float duration, GameObject* link,
                                     Ease ease) {
    return add({0,
                Kind::Anchored,
                Ref<GameObject>(&target),
                Ref<GameObject>(link),
                link != nullptr,
                {{Vec3(to), duration}},
                false,
                ease});
}

TweenId TweenManager::punchRotation(GameObject& target, Vec3 punch, float duration, int vibrato,
                                    float elasticity, GameObject* link) {
    // The swing: first the full kick, then back-swings shortened by elasticity and decaying
    // evenly, ending at rest; later swings take longer, as a spring settling.
    int iterations = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    float strength = punch.length();
    float decay = strength / static_cast<float>(iterations);
    std::vector<float> durations(static_cast<std::size_t>(iterations));
    float sum = 0.0f;
    // Swing lengths grow as 1, 2, 3 and so on, and are scaled below to add up to duration. With
    // vibrato 10 over 0.5 s there are 5 swings, of raw lengths 0.1 to 0.5 s and sum 1.5, so each
    // is divided by 3.
    for (int i = 0; i < iterations; ++i) {
        float d = duration * static_cast<float>(i + 1) / static_cast<float>(iterations);
        durations[static_cast<std::size_t>(i)] = d;
        sum += d;
    }
    std::vector<Segment> segments;
    for (int i = 0; i < iterations; ++i) {
        // The last swing keeps this zero offset, which brings the object back to its start. A
        // punch of 10 degrees in 5 swings with elasticity 1 goes 10, -8, 6, -4, 0.
        Vec3 to{};
        if (i < iterations - 1) {
            if (i == 0)
                to = punch;
            else if (i % 2 != 0)
                to = -clampMagnitude(punch, strength * elasticity);
            else
                to = clampMagnitude(punch, strength);
            strength -= decay;
        }
        segments.push_back({to, durations[static_cast<std::size_t>(i)] * duration / sum});
    }
    return add({0, Kind::Rotation, Ref<GameObject>(&target), Ref<GameObject>(link), link != nullptr,
                std::move(segments), true, Ease::OutQuad});
}

// The object stays where the last update left it; no end value is written.
void TweenManager::kill(TweenId id) {
    std::erase_if(tweens_, [id](const Tween& t) { return t.id == id; });
}

void TweenManager::killAll(const GameObject& target) {
    std::erase_if(tweens_, [&](const Tween& t) { return t.target.get() == &target; });
}

// A tween whose target or link is gone counts as stopped even before purge() erases it.
bool TweenManager::isPlaying(TweenId id) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [id](const Tween& t) {
        return t.id == id && t.target && (!t.linked || t.link);
    });
}

std::size_t TweenManager::activeCount() const {
    return static_cast<std::size_t>(std::count_if(
        tweens_.begin(), tweens_.end(), [](auto& t) { return t.target && (!t.linked || t.link); }));
}

Vec3 TweenManager::read(const GameObject& o, Kind kind) {
    switch (kind) {
        case Kind::Scale:
            return o.localScale();
        case Kind::Anchored:
            return Vec3(o.anchoredPosition());
        case Kind::Rotation:
            return o.localEulerAngles();
    }
    return {};
}

void TweenManager::write(GameObject& o, Kind kind, Vec3 v) {
    switch (kind) {
        case Kind::Scale:
            o.setLocalScale(v);
            break;
        case Kind::Anchored:
            o.setAnchoredPosition(v.xy());
            break;
        case Kind::Rotation:
            o.setLocalEulerAngles(v);
            break;
    }
}

void TweenManager::purge() {
    std::erase_if(tweens_, [](const Tween& t) { return !t.target || (t.linked && !t.link); });
}

void TweenManager::update(float deltaTime) {
    purge();
    // Nothing here adds tweens or frees objects; finished ones are erased afterwards.
    for (auto& t : tweens_) {
        GameObject* o = t.target.get();
        if (!o) continue;
        // The start is read at the first update, not on creation, so changes made to the object in
        // between are kept. Relative tweens run from a zero offset and add the origin on each
        // write.
        if (!t.started) {
            t.started = true;
            t.origin = read(*o, t.kind);
            t.segmentFrom = t.relative ? Vec3{} : t.origin;
        }
        t.elapsed += deltaTime;
        // One long frame can finish several segments. With segments of 0.1 and 0.2 s and 0.15 s
        // elapsed, the first lands on its end and the second is 0.05 s in, a quarter of its time.
        while (t.segment < t.segments.size()) {
            const Segment& s = t.segments[t.segment];
            if (t.elapsed < s.duration) {
                float k = applyEase(t.ease, s.duration > 0 ? t.elapsed / s.duration : 1.0f);
                Vec3 v = lerp(t.segmentFrom, s.to, k);
                write(*o, t.kind, t.relative ? t.origin + v : v);
                break;
            }
            // Segment done: land exactly on its end, carry the rest of the frame over.
            t.elapsed -= s.duration;
            t.segmentFrom = s.to;
            write(*o, t.kind, t.relative ? t.origin + s.to : s.to);
            ++t.segment;
        }
    }
    std::erase_if(tweens_, [](const Tween& t) { return t.segment >= t.segments.size(); });
}

}  // namespace bw
