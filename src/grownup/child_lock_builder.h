#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"

namespace bw {

class ChildLockControl;
class GameObject;

// Object names of the child lock, for tests and scripts.
namespace child_lock_names {
inline constexpr const char* kObject = "ChildLock";
inline constexpr const char* kExitPanel = "ExitPanel";
inline constexpr const char* kQuit = "quitApp";  // also the settings panel's
inline constexpr const char* kWindow = "leaveFullScreen";
inline constexpr const char* kClose = "closeExitPanel";
inline constexpr const char* kSwitch = "ChildLockToggle";
inline constexpr const char* kSwitchHandle = "ChildLockHandle";
}  // namespace child_lock_names

// Builds the child lock onto the central object: the always active "ChildLock" with its
// ChildLockControl and, hidden, the offers past the gate ("ExitPanel": quit, leave full screen,
// close). Its labels join the central controller's translated labels.
ChildLockControl& buildChildLock(GameObject& centralRoot, bool kiosk);

// The settings panel's child lock switch at a point of the board, handle and all.
GameObject& buildChildLockSwitch(GameObject& board, Vec2 at);

// A wide red "Quit" button at a point of the board; its label joins labels.
GameObject& buildQuitButton(GameObject& board, Vec2 at, std::vector<Ref<Text>>& labels);

}  // namespace bw
