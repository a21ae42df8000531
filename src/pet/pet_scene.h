#pragma once

namespace bw {

class Engine;
class Scene;

// Builds "PetScene": the garden, the dog in parts with its states, the bowl, the two panels of
// item buttons and the home button.
void buildPetScene(Scene& scene);

// Puts "PetScene" into the engine's catalogue, replacing its placeholder.
void registerPetScene(Engine& engine);

}  // namespace bw
