#pragma once

namespace bw {

class Engine;

struct GrownUpOptions {
    // --kiosk: the child lock is on for this run whatever the settings say.
    bool kiosk = false;
};

// Adds the grown-up area to the app: the parental gate and the child lock on the persistent
// central object and the settings panel on the home screen. Call once, before the first scene
// opens.
void registerGrownUp(Engine& engine, GrownUpOptions options = {});

}  // namespace bw
