#pragma once

#include "shell/activity.h"
#include "shell/activity_control.h"

namespace bw {

class Scene;

// Stands in for an activity that is still to come: its icon, its name, "coming soon" and the
// home button. It reports nothing to analytics, since the activity does not run here.
class ComingSoonControl : public ActivityControlOf<ComingSoonControl> {
  public:
    ComingSoonControl() : ActivityControlOf<ComingSoonControl>("", "") {}
};

// The stand-in screen of an activity: its icon and name (of the last tapped icon, for an
// activity behind several).
void buildComingSoonScene(Scene& scene, const ActivityDescriptor& activity);

}  // namespace bw
