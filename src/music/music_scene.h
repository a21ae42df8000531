#pragma once

namespace bw {

class Engine;
class Scene;

// Builds "MusicScene": three staves of note columns, the note palette, the play button, the
// playback cursor, the touch area with the player that carries notes, and the home button.
void buildMusicScene(Scene& scene);

// Puts "MusicScene" into the engine's catalogue, replacing its placeholder.
void registerMusicScene(Engine& engine);

}  // namespace bw
