#pragma once

namespace bw {

class Scene;

// Builds "GameMain": the background, the four boards (only the chosen one is shown), the
// colours game's bunting, the picture panel and the home button.
void buildGameMainScene(Scene& scene);

}  // namespace bw
