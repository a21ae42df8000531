#pragma once

// The shell's own scene names; each activity names its scene in its folder's activity.h.
namespace bw::scenes {

inline constexpr const char* kSplash = "SplashScene";
inline constexpr const char* kMain = "MainScene";

}  // namespace bw::scenes
