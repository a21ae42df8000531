#pragma once

#include <string>

namespace bw::friends {

// The pretend friends, shared by the contacts book, the dialer, the messages and the
// incoming call: friend i is caller i and profile i everywhere.
inline constexpr int kCount = 6;

inline std::string portrait(int i) {
    return "pictures/phone/friends/friend_" + std::to_string(i) + "_portrait.svg";
}
inline std::string card(int i) {
    return "pictures/phone/friends/friend_" + std::to_string(i) + "_card.svg";
}
inline std::string chatter(int i) {
    return "sounds/chatter/chatter_" + std::to_string(i) + ".ogg";
}

}  // namespace bw::friends
