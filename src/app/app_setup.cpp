/*
 * Fills the engine with the app's scenes and persistent parts through one register function per
 * area, of which only the grown-up one takes the kiosk flag.
 */
#include "app/app_setup.h"

#include "camera/camera_scene.h"
#include "drawing/drawing_scene.h"
#include "games/game_main_scene.h"
#include "grownup/grownup_setup.h"
#include "grownup/rating_control.h"
#include "music/music_scene.h"
#include "pet/pet_scene.h"
#include "phone/incoming_call.h"
#include "phone/phone_scenes.h"
#include "shell/app.h"

namespace bw {

void registerAllScenes(Engine& engine, bool kiosk) {
    // Has to stay first, because later registrations take the place of its placeholders.
    registerAppScenes(engine);
    registerPhoneScenes(engine);
    registerDrawing(engine);
    registerPetScene(engine);
    registerGrownUp(engine, {.kiosk = kiosk});
    registerRating(engine);
    registerIncomingCall(engine);
    registerMusicScene(engine);
    registerCamera(engine);
    registerGames(engine);
}

}  // namespace bw
