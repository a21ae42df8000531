#pragma once

namespace bw {

class GameObject;
class PlayTimeControl;

namespace play_time_names {
inline constexpr const char* kObject = "PlayTime";
inline constexpr const char* kBreak = "PlayBreak";
inline constexpr const char* kTitle = "BreakTitle";  // translated
inline constexpr const char* kLine = "BreakLine";    // translated
inline constexpr const char* kGrownUp = "BreakGrownUp";
inline constexpr const char* kOffers = "BreakOffers";
inline constexpr const char* kMoreTime = "BreakMoreTime";    // also its label's key
inline constexpr const char* kRestOfDay = "BreakRestOfDay";  // also its label's key
}  // namespace play_time_names

// The play-time limit on the central object, just below the parental gate so the gate opens
// over the break: "PlayTime" with its PlayTimeControl and, hidden, the full-screen break
// ("PlayBreak") with its grown-up button and the two offers. Its labels join the central
// controller's translated labels.
PlayTimeControl& buildPlayTime(GameObject& centralRoot);

}  // namespace bw
