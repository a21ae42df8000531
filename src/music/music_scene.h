#pragma once

namespace bw {

class Scene;

// Builds "MusicScene": three staves of note columns, the note palette, the play button, the
// playback cursor, the touch area with the player that carries notes, and the home button.
void buildMusicScene(Scene& scene);

}  // namespace bw
