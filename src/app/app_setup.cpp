#include "app/app_setup.h"

#include "shell/app.h"

namespace bw {

void registerAllScenes(Engine& engine) { registerAppScenes(engine); }

}  // namespace bw
