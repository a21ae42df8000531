#include "app/activities.h"

#include "camera/activity.h"
#include "drawing/activity.h"
#include "games/activity.h"
#include "music/activity.h"
#include "pet/activity.h"
#include "phone/activity.h"

namespace bw {

// One line an activity; its home icons, scene and names come from its descriptor.
ActivityList appActivities() {
    return {
        gamesActivity(),     // icons 0, 1, 2, 5 and any unclaimed
        drawingActivity(),   // 3
        musicActivity(),     // 4
        petActivity(),       // 6
        contactsActivity(),  // 7
        cameraActivity(),    // 8
        dialerActivity(),    // 9, in the dock
        messagesActivity(),  // 10, in the dock
    };
}

}  // namespace bw
