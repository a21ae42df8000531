/*
 * Ties the camera's scene name, home icon, scene builder and control class into one activity
 * descriptor.
 */
#include "camera/activity.h"

#include "camera/camera_control.h"
#include "camera/camera_scene.h"

namespace bw {

ActivityDescriptor cameraActivity() {
    return activityOf<CameraControl>(
        scenes::kCamera, {{8, HomeArea::Panel, "pictures/shell/icon_camera.svg", "ActivityCamera"}},
        buildCameraScene);
}

}  // namespace bw
