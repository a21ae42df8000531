/*
 * Builds the picture panel and the animator that runs its celebrations. The confetti and small
 * balloons are made first as children, because the clips reach them by name and the rise clip
 * needs to know how many balloons exist. From idle, one flag leads through the pop to the looping
 * shine, another through the rise to the looping float, and the idle flag brings the panel back to
 * rest. Clips that hand over to one another meet at the same position, scale and turn, so the
 * picture does not jump.
 */
#include "games/object_panel.h"

#include <string>

#include "engine/ui/animator.h"
#include "engine/ui/graphic.h"
#include "shell/ui_builders.h"

namespace bw::object_panel {

namespace {

// The names below serve both as object names and as track paths, so the builders and the clips
// must go on sharing them.
constexpr const char* kConfettiPicture = "pictures/games/celebration.svg";
constexpr const char* kConfetti = "Confetti";
constexpr const char* kBalloons = "Balloons";

constexpr float kPopLength = 1.2f;
constexpr float kShineLength = 1.6f;
// Must cover the slowest small balloon, since the balloons are switched off at this time. The
// largest delay plus rise in kSmallBalloons is 2.6, for instance 0.9 + 1.7.
constexpr float kRiseLength = 2.6f;
constexpr float kFloatLength = 2.4f;
constexpr float kRiseFrom = -380.0f;  // below the rest position, where the big balloon starts
// Applied to a panel of kSize, so a small balloon comes out 156 units across.
constexpr float kSmallBalloonScale = 0.3f;

// Where each small balloon rises, beside the big one, and when it sets off.
struct SmallBalloon {
    // Offset from the big balloon's centre, not a screen position, as the small ones are its
    // children.
    float x;
    float delay;
    float rise;
};
constexpr SmallBalloon kSmallBalloons[] = {
    {-380.0f, 0.0f, 2.0f}, {280.0f, 0.25f, 1.9f}, {-250.0f, 0.5f, 2.1f},
    {300.0f, 0.7f, 1.8f},  {-540.0f, 0.9f, 1.7f},
};
// Start and end heights, again measured from the panel.
constexpr float kSmallBalloonFrom = -700.0f;
constexpr float kSmallBalloonTo = 820.0f;

// Depth stays 1, as only the flat size changes.
Vec3 uniform(float s) {
    return {s, s, 1.0f};
}
Vec3 turn(float degrees) {
    return {0.0f, 0.0f, degrees};
}

AnimTrack track(std::string path, AnimProperty property, std::vector<Keyframe> keys) {
    return {std::move(path), property, std::move(keys)};
}

// Everything back where it rests; the panel itself shrunk to nothing until a celebration.
AnimClip idleClip(Vec2 rest) {
    // Resets what the other clips move on the panel, so a celebration broken off midway leaves no
    // tilt or offset behind. The single keys at 0 make the short length unimportant.
    AnimClip clip;
    clip.length = 0.1f;
    clip.tracks = {
        track("", AnimProperty::Scale, {{0.0f, uniform(0.0f)}}),
        track("", AnimProperty::Rotation, {{0.0f, turn(0.0f)}}),
        track("", AnimProperty::AnchoredPosition, {{0.0f, Vec3(rest)}}),
        track(kConfetti, AnimProperty::Active, {{0.0f, false}}),
        track(kBalloons, AnimProperty::Active, {{0.0f, false}}),
    };
    return clip;
}

// The picture pops in with a little wobble while the confetti bursts out and fades.
AnimClip popClip(Vec2 rest) {
    // The scale overshoots to 1.12, dips to 0.94 and settles at 1 by 0.5 seconds, together with
    // the turn. The confetti goes on until 1.2, staying fully white to 0.6 and then fading, so it
    // is already invisible when it is switched off. Its first keys set scale, turn and colour
    // again, which lets a second pop start fresh after the last one faded out.
    AnimClip clip;
    clip.length = kPopLength;
    clip.tracks = {
        track("", AnimProperty::AnchoredPosition, {{0.0f, Vec3(rest)}}),
        track("", AnimProperty::Scale,
              {{0.0f, uniform(0.15f)},
               {0.2f, uniform(1.12f)},
               {0.32f, uniform(0.94f)},
               {0.42f, uniform(1.03f)},
               {0.5f, uniform(1.0f)}}),
        track(
            "", AnimProperty::Rotation,
            {{0.0f, turn(-14.0f)}, {0.22f, turn(6.0f)}, {0.38f, turn(-2.0f)}, {0.5f, turn(0.0f)}}),
        track(kConfetti, AnimProperty::Active, {{0.0f, true}, {kPopLength, false}}),
        track(kConfetti, AnimProperty::Scale,
              {{0.0f, uniform(0.3f)}, {0.35f, uniform(1.05f)}, {kPopLength, uniform(1.3f)}}),
        track(kConfetti, AnimProperty::Rotation, {{0.0f, turn(0.0f)}, {kPopLength, turn(-30.0f)}}),
        track(kConfetti, AnimProperty::Color,
              {{0.0f, kWhite}, {0.6f, kWhite}, {kPopLength, Color{1, 1, 1, 0}}}),
        track(kBalloons, AnimProperty::Active, {{0.0f, false}}),
    };
    return clip;
}

// After the pop, the picture breathes gently until the next tap.
AnimClip shineClip(Vec2 rest) {
    AnimClip clip;
    clip.length = kShineLength;
    clip.loop = true;
    // A quarter of the loop, 0.4 seconds: the tilt peaks at 0.4 and 1.2, the size at 0.8. First
    // and last keys are equal, so the loop has no seam.
    const float q = kShineLength / 4.0f;
    clip.tracks = {
        track("", AnimProperty::AnchoredPosition, {{0.0f, Vec3(rest)}}),
        track("", AnimProperty::Scale,
              {{0.0f, uniform(1.0f)}, {2 * q, uniform(1.05f)}, {kShineLength, uniform(1.0f)}}),
        track("", AnimProperty::Rotation,
              {{0.0f, turn(0.0f)},
               {q, turn(2.5f)},
               {3 * q, turn(-2.5f)},
               {kShineLength, turn(0.0f)}}),
        track(kConfetti, AnimProperty::Active, {{0.0f, false}}),
    };
    return clip;
}

// The big balloon rises from below into place, swaying, while small ones float past it up and
// away.
AnimClip balloonRiseClip(Vec2 rest, int smallBalloons) {
    // The big balloon overshoots its rest by 24, sinks 8 below it and settles at 1.6 seconds; the
    // remaining second leaves time for the small ones to pass. smallBalloons must not exceed the
    // entries of kSmallBalloons.
    AnimClip clip;
    clip.length = kRiseLength;
    const Vec3 at(rest);
    clip.tracks = {
        track("", AnimProperty::AnchoredPosition,
              {{0.0f, at + Vec3(0.0f, kRiseFrom)},
               {0.9f, at + Vec3(0.0f, 24.0f)},
               {1.3f, at + Vec3(0.0f, -8.0f)},
               {1.6f, at}}),
        track("", AnimProperty::Scale,
              {{0.0f, uniform(0.5f)}, {0.5f, uniform(1.04f)}, {0.8f, uniform(1.0f)}}),
        track("", AnimProperty::Rotation,
              {{0.0f, turn(-8.0f)}, {0.6f, turn(6.0f)}, {1.2f, turn(-3.0f)}, {1.6f, turn(0.0f)}}),
        track(kConfetti, AnimProperty::Active, {{0.0f, false}}),
        track(kBalloons, AnimProperty::Active, {{0.0f, true}, {kRiseLength, false}}),
    };
    for (int i = 0; i < smallBalloons; ++i) {
        const SmallBalloon& b = kSmallBalloons[i];
        const float from = kSmallBalloonFrom;
        // Even balloons lean 40 to the left at half height, odd ones 40 to the right, so
        // neighbours do not sway in step.
        const float sway = (i % 2 ? 1.0f : -1.0f) * 40.0f;
        const std::string path = std::string(kBalloons) + "/Balloon" + std::to_string(i);
        // Two equal keys hold the balloon below until its delay is over. Balloon 1 waits at x 280
        // until 0.25, crosses height 0 at x 320 at 1.2, and reaches 820 at 2.15. With a delay of 0
        // the two keys fall together, which changes nothing as they are equal.
        clip.tracks.push_back(track(path, AnimProperty::AnchoredPosition,
                                    {{0.0f, Vec3(b.x, from)},
                                     {b.delay, Vec3(b.x, from)},
                                     {b.delay + b.rise * 0.5f, Vec3(b.x + sway, 0.0f)},
                                     {b.delay + b.rise, Vec3(b.x, kSmallBalloonTo)}}));
    }
    return clip;
}

// Then the big balloon bobs on its string until the next tap.
AnimClip balloonFloatClip(Vec2 rest) {
    AnimClip clip;
    clip.length = kFloatLength;
    clip.loop = true;
    const Vec3 at(rest);
    // A quarter of the loop, 0.6 seconds: the balloon is 22 up at 1.2 and tilts furthest at 0.6
    // and 1.8.
    const float q = kFloatLength / 4.0f;
    clip.tracks = {
        track("", AnimProperty::AnchoredPosition,
              {{0.0f, at}, {2 * q, at + Vec3(0.0f, 22.0f)}, {kFloatLength, at}}),
        track("", AnimProperty::Scale, {{0.0f, uniform(1.0f)}}),
        track("", AnimProperty::Rotation,
              {{0.0f, turn(0.0f)},
               {q, turn(4.0f)},
               {3 * q, turn(-4.0f)},
               {kFloatLength, turn(0.0f)}}),
        track(kBalloons, AnimProperty::Active, {{0.0f, false}}),
    };
    return clip;
}

// The idle flag overrules a celebration flag. Were both allowed to act, the panel would start
// celebrating and be sent straight back to idle.
bool celebrating(const Animator& a, const char* flag) {
    return a.getBool(flag) && !a.getBool(kIdleFlag);
}

void addStates(Animator& animator, Vec2 rest, int smallBalloons) {
    animator.addState(kIdleState, idleClip(rest));
    animator.addState(kPopState, popClip(rest));
    animator.addState(kShineState, shineClip(rest));
    animator.addState(kBalloonRiseState, balloonRiseClip(rest, smallBalloons));
    animator.addState(kBalloonFloatState, balloonFloatClip(rest));
    animator.setDefaultState(kIdleState);

    animator.addTransition(
        {"", kIdleState, [](const Animator& a) { return a.getBool(kIdleFlag); }});
    // A celebration starts only from idle, so setting its flag again does not restart it.
    animator.addTransition(
        {kIdleState, kPopState, [](const Animator& a) { return celebrating(a, kCorrectFlag); }});
    animator.addTransition({kIdleState, kBalloonRiseState,
                            [](const Animator& a) { return celebrating(a, kBalloonFlag); }});
    // The wait equals the clip's length, so the pop plays to its end, confetti switched off,
    // before the shine begins. The rise hands over to the float in the same way.
    animator.addTransition(
        {kPopState, kShineState, [](const Animator& a) { return a.stateTime() >= kPopLength; }});
    animator.addTransition({kBalloonRiseState, kBalloonFloatState,
                            [](const Animator& a) { return a.stateTime() >= kRiseLength; }});
}

GameObject& buildConfetti(GameObject& panel) {
    GameObject& confetti = ui::makeImage(panel, kConfetti, kConfettiPicture);
    confetti.getComponent<Image>()->raycastTarget = false;
    confetti.setActive(false);
    return confetti;
}

// Returns how many balloons were made, which is how many tracks the rise clip gets: none without
// looks, otherwise one for each table entry. The parent object is made in either case, because the
// clips switch it on and off by name.
int buildSmallBalloons(GameObject& panel, const std::vector<Sprite>& looks) {
    GameObject& balloons = ui::makePanel(panel, kBalloons, {0.0f, 0.0f});
    balloons.setActive(false);
    if (looks.empty()) return 0;
    int count = 0;
    for (const auto& b : kSmallBalloons) {
        GameObject& balloon = ui::makePanel(balloons, "Balloon" + std::to_string(count), kSize);
        auto& image = balloon.addComponent<Image>();
        // Looks are reused in turn when there are too few: three looks give the five balloons 0,
        // 1, 2, 0, 1.
        image.sprite = looks[static_cast<std::size_t>(count) % looks.size()];
        image.raycastTarget = false;
        balloon.setLocalScale(uniform(kSmallBalloonScale));
        balloon.setAnchoredPosition({b.x, kSmallBalloonFrom});
        ++count;
    }
    return count;
}

}  // namespace

GameObject& build(GameObject& parent, Vec2 restPosition, const std::vector<Sprite>& balloonLooks) {
    GameObject& panel = ui::makePanel(parent, "ObjectPanel", kSize);
    ui::placeAt(panel, ui::kBottomLeft, ui::kCentre, restPosition);
    auto& picture = panel.addComponent<Image>();
    picture.raycastTarget = false;
    picture.color = kClear;  // nothing to show until a tap

    buildConfetti(panel);
    int small = buildSmallBalloons(panel, balloonLooks);
    addStates(panel.addComponent<Animator>(), restPosition, small);
    // Zero scale matches the idle clip, so there is no flash of a full-size panel when it is first
    // switched on.
    panel.setLocalScale(uniform(0.0f));
    panel.setActive(false);
    return panel;
}

}  // namespace bw::object_panel
