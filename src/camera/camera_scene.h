#pragma once

namespace bw {

class Engine;
class Scene;

// Builds "CameraScene": the framed preview with its placeholder, the shutter, the frame row
// and the home button, the photo animation, and the permission dialogues.
void buildCameraScene(Scene& scene);

// Puts "CameraScene" into the engine's catalogue, replacing its placeholder.
void registerCamera(Engine& engine);

}  // namespace bw
