#pragma once

#include <array>

#include "engine/core/math.h"
#include "engine/core/picture.h"
#include "engine/ui/animator.h"

// The dog's rig and its animation states. Every part of the dog is a picture of one square
// frame (origin top left, as drawn), so laid over each other the parts make the whole dog; each
// part turns about its own joint.
namespace bw::dog {

inline constexpr const char* kIdle = "DogIdle";
inline constexpr const char* kEat = "DogEat";
inline constexpr const char* kEating = "DogEating";
inline constexpr const char* kRun = "DogRun";
inline constexpr const char* kBack = "DogBack";
inline constexpr const char* kNo = "DogNo";
inline constexpr const char* kHappy = "DogHappy";

inline constexpr float kFrame = 520.0f;
// Joints and seats, in frame points.
inline constexpr Vec2 kMiddle{260.0f, 260.0f};
inline constexpr Vec2 kFeet{260.0f, 490.0f};  // the rig and the body squash and lean about here
inline constexpr Vec2 kNeck{260.0f, 300.0f};
inline constexpr Vec2 kTailBase{372.0f, 420.0f};
inline constexpr Vec2 kShadowCentre{260.0f, 470.0f};
inline constexpr Vec2 kHat{260.0f, 78.0f};
inline constexpr Vec2 kSunglasses{260.0f, 186.0f};
inline constexpr Vec2 kRibbon{372.0f, 118.0f};
inline constexpr Vec2 kToy{260.0f, 300.0f};  // held in the mouth
inline constexpr Vec2 kHearts{260.0f, -20.0f};
inline constexpr Vec2 kDust{90.0f, 450.0f};

// How far the dog runs to fetch: off the edge of even the widest screen, and back.
inline constexpr float kRunAway = 1700.0f;
// How far the head goes down to reach the bowl in front of the paws.
inline constexpr float kHeadToBowl = 120.0f;

// The pivot that puts a frame point at an object's joint (fractions, bottom left origin).
inline Vec2 pivotAt(Vec2 framePoint) {
    return {framePoint.x / kFrame, 1.0f - framePoint.y / kFrame};
}
// Where that object's pivot sits at rest inside a parent of the frame's size, anchored at the
// parent's centre, so that its picture lines up with the frame.
inline Vec2 restAt(Vec2 framePoint) {
    return {framePoint.x - kFrame * 0.5f, kFrame * 0.5f - framePoint.y};
}

// Object paths below the dog's animator.
inline constexpr const char* kRig = "Rig";
inline constexpr const char* kHead = "Rig/Head";
inline constexpr const char* kBody = "Rig/Body";
inline constexpr const char* kTail = "Rig/Tail";
inline constexpr const char* kPawLeft = "Rig/PawLeft";
inline constexpr const char* kPawRight = "Rig/PawRight";
inline constexpr const char* kHeartsPath = "Rig/Hearts";
inline constexpr const char* kShadow = "Shadow";
inline constexpr const char* kDustPath = "Dust";

struct Faces {
    Sprite idle, blink, happy, eat, chew, no;
};

// The seven states, "DogIdle" the default. Each state sets every part it or any other state
// moves, so a state played after any other starts from a whole pose.
void addDogStates(Animator& animator, const Faces& faces);

// The food picture's own animation: the bowl is eaten up over the eating time, bite by bite.
inline constexpr const char* kFoodEating = "FoodEating";
inline constexpr float kFoodEatingLength = 7.0f;
using FoodLooks = std::array<Sprite, 4>;  // full, half, a little, empty
void addFoodStates(Animator& animator, const FoodLooks& looks);

// The toy the child throws: it flies in an arc from its button off the right edge, spinning,
// while the dog sets off after it. "ThrowReady" keeps it out of sight.
inline constexpr float kThrowFlight = 1.0f;
inline constexpr const char* kThrowReady = "ThrowReady";
inline constexpr const char* kThrow = "Throw";
inline constexpr const char* kThrownToyPath = "ThrownToy";
void addThrowStates(Animator& animator);

}  // namespace bw::dog
