#include "app/app_setup.h"

#if __has_include("shell/app.h")
#include "shell/app.h"
#define BW_HAVE_SHELL 1
#endif
#include "phone/phone_scenes.h"

namespace bw {

void registerAllScenes([[maybe_unused]] Engine& engine) {
#ifdef BW_HAVE_SHELL
    registerAppScenes(engine);
    registerPhoneScenes(engine);
#endif
}

}  // namespace bw
