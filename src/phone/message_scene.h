#pragma once

namespace bw {

class Scene;

// Builds "MessageScene": the conversation, the paged emoji keyboard and the home button.
void buildMessageScene(Scene& scene);

}  // namespace bw
