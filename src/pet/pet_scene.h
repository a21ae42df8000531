#pragma once

namespace bw {

class Scene;

// Builds "PetScene": the garden, the dog in parts with its states, the bowl, the two panels of
// item buttons and the home button.
void buildPetScene(Scene& scene);

}  // namespace bw
