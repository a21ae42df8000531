#pragma once

namespace bw {

class Engine;

// Puts the phone activities over their placeholders in the scene catalogue: the contacts
// book, the dialer and the messages.
void registerPhoneScenes(Engine& engine);

}  // namespace bw
