#pragma once

namespace bw {

class Engine;
class Scene;

// Builds "ExampleDrawingScene": the paper with the canvas on it, the tool panel, the tool
// picture that follows the finger, the home button and the save flash.
void buildDrawingScene(Scene& scene);

// Puts "ExampleDrawingScene" into the engine's catalogue, replacing its placeholder.
void registerDrawing(Engine& engine);

}  // namespace bw
