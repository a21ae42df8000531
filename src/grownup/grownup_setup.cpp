/*
 * Hands the shell five named builders: four put the parental gate, the child lock, the play-time
 * limit and the link note on the central object, and the fifth puts the settings panel on the home
 * canvas.
 */
#include "grownup/grownup_setup.h"

#include "grownup/child_lock_builder.h"
#include "grownup/link_note.h"
#include "grownup/parent_gate_builder.h"
#include "grownup/play_time_builder.h"
#include "grownup/settings_panel_builder.h"
#include "shell/central_control.h"
#include "shell/main_control.h"

namespace bw {

void registerGrownUp(Engine& engine, GrownUpOptions options) {
    addCentralExtension(engine, "grownup.gate",
                        [](GameObject& centralRoot) { buildParentGate(centralRoot); });
    // kiosk is captured by value, since the builder may run after options is gone.
    addCentralExtension(engine, "grownup.lock", [kiosk = options.kiosk](GameObject& centralRoot) {
        buildChildLock(centralRoot, kiosk);
    });
    addCentralExtension(engine, "grownup.playtime",
                        [](GameObject& centralRoot) { buildPlayTime(centralRoot); });
    addCentralExtension(engine, "grownup.linknote",
                        [](GameObject& centralRoot) { buildLinkNote(centralRoot); });
    addHomeExtension(engine, "grownup.settings", [](GameObject& canvas, HomeScreen& home) {
        buildSettingsPanel(canvas, home);
    });
}

}  // namespace bw
