/*
 * Registers the scene builders for the contacts book and the dialer with the engine, and lets the
 * messages scene register itself through registerMessageScene.
 */
#include "phone/phone_scenes.h"

#include "engine/core/engine.h"
#include "phone/friends_contact_scene.h"
#include "phone/message_scene.h"
#include "phone/phone_call_scene.h"
#include "shell/scenes.h"

namespace bw {

void registerPhoneScenes(Engine& engine) {
    engine.registerScene(scenes::kFriendsContact, SceneEntry{buildFriendsContactScene, {}, false});
    engine.registerScene(scenes::kPhoneCall, SceneEntry{buildPhoneCallScene, {}, false});
    registerMessageScene(engine);
}

}  // namespace bw
