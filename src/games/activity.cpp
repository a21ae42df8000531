/*
 * Describes the learning games to the home screen: four icons share one scene and one control,
 * which picks its board from the selected icon's number.
 */
#include "games/activity.h"

#include "games/game_main_control.h"
#include "games/game_main_scene.h"

namespace bw {

ActivityDescriptor gamesActivity() {
    // These icon numbers must match kGameKinds, where fruits are 5, not 3.
    ActivityDescriptor games = activityOf<GameMainControl>(
        scenes::kGameMain,
        {{0, HomeArea::Panel, "pictures/shell/icon_numbers.svg", "ActivityNumbers"},
         {1, HomeArea::Panel, "pictures/shell/icon_alphabet.svg", "ActivityAlphabet"},
         {2, HomeArea::Panel, "pictures/shell/icon_colors.svg", "ActivityColors"},
         {5, HomeArea::Panel, "pictures/shell/icon_fruits.svg", "ActivityFruits"}},
        buildGameMainScene);
    games.opensUnclaimedIcons = true;
    return games;
}

}  // namespace bw
