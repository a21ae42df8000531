#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"

// What the shell knows of an activity: one descriptor each, declared in the activity's own
// folder and listed once by the app. The shell builds the home icons, the scene catalogue and
// the icon-to-scene table from the list.
namespace bw {

// The two places an icon can stand on the home screen: the three-by-three panel (its icons
// pulse row by row) or the dock beside it (its first two pulse after the rows).
enum class HomeArea { Panel, Dock };

struct HomeIcon {
    // The number the icon's tap stores under "FizzletSelectedGame"; within an area, icons
    // stand in the order of their indices.
    int index = 0;
    HomeArea area = HomeArea::Panel;
    // Asset path; the icon's object name is its file name without the extension.
    const char* picture = "";
    // Translation key of the label under the icon, also its object name.
    const char* nameKey = "";
};

struct ActivityDescriptor {
    const char* scene = "";
    // Sent to analytics by the activity's controller; an empty screen name sends no
    // activity-start report.
    const char* levelName = "";
    const char* screenName = "";
    std::vector<HomeIcon> icons;
    // Builds the scene; none gives the "coming soon" stand-in.
    SceneBuilder build;
    // Asset keys a background load decodes before the scene is built.
    std::vector<std::string> preloads;
    // Opens for an icon index that no activity claims.
    bool opensUnclaimedIcons = false;
};

using ActivityList = std::vector<ActivityDescriptor>;

// The usual descriptor: the analytics names are the controller's kLevelName and kScreenName.
template <class Control>
ActivityDescriptor activityOf(const char* scene, std::vector<HomeIcon> icons, SceneBuilder build) {
    ActivityDescriptor activity;
    activity.scene = scene;
    activity.levelName = Control::kLevelName;
    activity.screenName = Control::kScreenName;
    activity.icons = std::move(icons);
    activity.build = std::move(build);
    return activity;
}

// The activity a home icon opens: the one that lists the index, else the one that opens
// unclaimed icons; nothing when neither exists.
const ActivityDescriptor* activityForIcon(const ActivityList& activities, int iconIndex);
// The scene of that activity; "" when there is none.
std::string sceneForIcon(const ActivityList& activities, int iconIndex);
// Every icon of an area, by index.
std::vector<HomeIcon> homeIcons(const ActivityList& activities, HomeArea area);
// Every icon, by index.
std::vector<HomeIcon> homeIcons(const ActivityList& activities);

}  // namespace bw
