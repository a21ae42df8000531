#pragma once

#include "shell/activity.h"

namespace bw {

namespace scenes {
inline constexpr const char* kFriendsContact = "FriendsContactScene";
inline constexpr const char* kPhoneCall = "PhoneCallScene";
inline constexpr const char* kMessage = "MessageScene";
}  // namespace scenes

// The phone's three activities: the contacts book, the dialer and the messages (the last two
// in the home screen's dock).
ActivityDescriptor contactsActivity();
ActivityDescriptor dialerActivity();
ActivityDescriptor messagesActivity();

}  // namespace bw
