#pragma once

namespace bw {

class Engine;
class Scene;

// Builds "MessageScene": the conversation, the paged emoji keyboard and the home button.
void buildMessageScene(Scene& scene);

// Puts "MessageScene" into the engine's catalogue, replacing its placeholder.
void registerMessageScene(Engine& engine);

}  // namespace bw
