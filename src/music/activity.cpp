/*
 * Describes the music screen to the shell: its scene, its home icon and its scene builder.
 */
#include "music/activity.h"

#include "music/music_control.h"
#include "music/music_scene.h"

namespace bw {

ActivityDescriptor musicActivity() {
    return activityOf<MusicControl>(
        scenes::kMusic, {{4, HomeArea::Panel, "pictures/shell/icon_music.svg", "ActivityMusic"}},
        buildMusicScene);
}

}  // namespace bw
