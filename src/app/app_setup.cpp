/*
 * Hands the engine to four registration functions in turn; the kiosk flag reaches only the
 * grown-up one.
 */
#include "app/app_setup.h"

#include "app/activities.h"
#include "grownup/grownup_setup.h"
#include "grownup/rating_control.h"
#include "phone/incoming_call.h"
#include "shell/app.h"

namespace bw {

void registerAllScenes(Engine& engine, bool kiosk) {
    registerAppScenes(engine, appActivities());
    registerGrownUp(engine, {.kiosk = kiosk});
    registerRating(engine);
    registerIncomingCall(engine);
}

}  // namespace bw
