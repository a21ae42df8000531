/*
 * Ties the drawing scene's name, settings type, home icon and builder function into one descriptor
 * for the shell.
 */
#include "drawing/activity.h"

#include "drawing/drawing_scene.h"
#include "drawing/drawing_settings.h"

namespace bw {

ActivityDescriptor drawingActivity() {
    return activityOf<DrawingSettings>(
        scenes::kDrawing,
        {{3, HomeArea::Panel, "pictures/shell/icon_drawing.svg", "ActivityDrawing"}},
        buildDrawingScene);
}

}  // namespace bw
