#pragma once

namespace bw {

class Scene;

// "PhoneCallScene": the keypad, the dialled number and the call overlay, driven by the
// PhoneCallControl on the root "PhoneCallControl".
void buildPhoneCallScene(Scene& scene);

}  // namespace bw
