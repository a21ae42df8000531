#pragma once

namespace bw {

class Scene;

// Builds "ExampleDrawingScene": the paper with the canvas on it, the tool panel, the tool
// picture that follows the finger, the home button and the save flash.
void buildDrawingScene(Scene& scene);

}  // namespace bw
