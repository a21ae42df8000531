#pragma once

#include <array>

// What the pretend calls share: the dialer's outgoing call and the incoming one ring with the
// same tones on the same card.
namespace bw::call_assets {

inline constexpr const char* kOverlayDim = "pictures/phone/call_overlay_dim.svg";
inline constexpr const char* kCallCard = "pictures/phone/call_card.svg";
inline constexpr const char* kRinging = "pictures/phone/call_ringing.svg";
inline constexpr const char* kTalking = "pictures/phone/call_talking.svg";
inline constexpr const char* kHangUpButton = "pictures/phone/button_hangup.svg";
inline constexpr std::array<const char*, 3> kRingTones = {
    "sounds/phone/ring_classic.ogg",
    "sounds/phone/ring_marimba.ogg",
    "sounds/phone/ring_xylophone.ogg",
};

}  // namespace bw::call_assets
