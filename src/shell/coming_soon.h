#pragma once

#include "shell/activity_control.h"

namespace bw {

class Scene;

// Stands in for an activity that is still to come: its icon, its name, "coming soon" and the
// home button. It reports nothing to analytics, since the activity does not run here.
class ComingSoonControl : public ActivityControlOf<ComingSoonControl> {
  public:
    ComingSoonControl() : ActivityControlOf<ComingSoonControl>("", "") {}
};

// The stand-in screen for the activity of that home icon. The learning games show the game
// of the last tapped icon.
void buildComingSoonScene(Scene& scene, int iconIndex);

}  // namespace bw
