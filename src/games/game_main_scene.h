#pragma once

namespace bw {

class Engine;
class Scene;

// Builds "GameMain": the background, the four boards (only the chosen one is shown), the
// colours game's bunting, the picture panel and the home button.
void buildGameMainScene(Scene& scene);

// Puts "GameMain" into the engine's catalogue, replacing its placeholder.
void registerGames(Engine& engine);

}  // namespace bw
