#pragma once

#include "shell/activity.h"

namespace bw {

// Every activity of the app, in the order the endurance runs start them.
ActivityList appActivities();

}  // namespace bw
