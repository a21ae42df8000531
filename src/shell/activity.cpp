/*
 * Finds the activity and scene behind a home icon, and gathers the icons of the whole list in
 * index order.
 */
#include "shell/activity.h"

#include <algorithm>

namespace bw {

// An activity that lists the index wins even over an earlier fallback; among several claims or
// fallbacks the first in the list wins. The result points into the caller's list, so it is valid
// only while that list is unchanged.
const ActivityDescriptor* activityForIcon(const ActivityList& activities, int iconIndex) {
    const ActivityDescriptor* fallback = nullptr;
    for (const ActivityDescriptor& activity : activities) {
        for (const HomeIcon& icon : activity.icons)
            if (icon.index == iconIndex) return &activity;
        if (activity.opensUnclaimedIcons && !fallback) fallback = &activity;
    }
    return fallback;
}

std::string sceneForIcon(const ActivityList& activities, int iconIndex) {
    const ActivityDescriptor* activity = activityForIcon(activities, iconIndex);
    return activity ? activity->scene : "";
}

std::vector<HomeIcon> homeIcons(const ActivityList& activities) {
    std::vector<HomeIcon> icons;
    for (const ActivityDescriptor& activity : activities)
        icons.insert(icons.end(), activity.icons.begin(), activity.icons.end());
    // The stable sort keeps icons with equal indices in list order.
    std::stable_sort(icons.begin(), icons.end(),
                     [](const HomeIcon& a, const HomeIcon& b) { return a.index < b.index; });
    return icons;
}

std::vector<HomeIcon> homeIcons(const ActivityList& activities, HomeArea area) {
    std::vector<HomeIcon> icons = homeIcons(activities);
    std::erase_if(icons, [area](const HomeIcon& icon) { return icon.area != area; });
    return icons;
}

}  // namespace bw
