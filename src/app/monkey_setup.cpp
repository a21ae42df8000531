#include "app/monkey_setup.h"

#include "grownup/child_lock_builder.h"
#include "grownup/link_note.h"
#include "grownup/parent_gate_builder.h"
#include "grownup/rating_control.h"
#include "grownup/settings_panel_builder.h"
#include "music/player_utils.h"
#include "phone/incoming_call.h"
#include "shell/scenes.h"

namespace bw {

Monkey::Options appMonkeyOptions() {
    Monkey::Options o;
    o.homeScene = scenes::kMain;
    o.waysBack = {
        link_note_names::kClose,   gate_names::kClose,
        settings_names::kClose,    rating_names::kRatingClose,
        rating_names::kFeedbackNo, incoming_call_names::kDecline,
        child_lock_names::kClose,  "backMain",
    };
    // Notes from the palette onto the staves' slots (and placed notes moved on).
    o.carryOnto = {{PlayerUtils::kHitZone, PlayerUtils::kActiveZone}};
    o.pausePercent = 4;
    // Quitting would end the run before its events are through.
    o.neverPress = {child_lock_names::kQuit};
    o.counted = {{"gate wrong answers", "Parental gate: wrong answer"},
                 {"gate passes", "Parental gate passed"},
                 {"gate shut", "wrong answers in a row, shut"},
                 {"links opened", "Opened URL"}};
    return o;
}

}  // namespace bw
