#pragma once

namespace bw {

class Scene;

// "FriendsContactScene": the list of friends, the card of the chosen one and the message and
// call buttons, driven by the FriendsContactControl on the root "FriendsContactControl".
void buildFriendsContactScene(Scene& scene);

}  // namespace bw
