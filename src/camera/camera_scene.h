#pragma once

namespace bw {

class Scene;

// Builds "CameraScene": the framed preview with its placeholder, the shutter, the frame row
// and the home button, the photo animation, and the permission dialogues.
void buildCameraScene(Scene& scene);

}  // namespace bw
