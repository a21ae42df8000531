#pragma once

namespace bw {

class GameObject;
class ParentAuth;

// Object names of the gate, for screens, tests and scripts.
namespace gate_names {
inline constexpr const char* kDimmer = "GateDimmer";
inline constexpr const char* kPopUp = "GatePopUp";
inline constexpr const char* kHeading = "GrownUpsTitle";
inline constexpr const char* kInstruction = "GateInstruction";  // a translation key
inline constexpr const char* kChallenge = "ParentalCheck";
inline constexpr const char* kNumberPad = "NumberPad";  // its children "1" to "9"
inline constexpr const char* kClose = "popOutButton";
inline constexpr const char* kVoice = "GateVoice";
inline constexpr const char* kSfx = "GateSfx";
}  // namespace gate_names

// Builds the parental gate into the central hierarchy: on its (hidden) "ParentAuth" object,
// made when there is none, child 0 the full-screen dimming image, child 1 the pop-up parked
// above the screen with the instruction (child 0), the heading picture (child 1), the
// challenge label, the nine number buttons as the children of one pad, in order, and the close
// button. The gate's labels join the central controller's translated labels.
ParentAuth& buildParentGate(GameObject& centralRoot);

}  // namespace bw
