#pragma once

namespace bw {

class Engine;

// Registers every scene of the app: the shell's own and each activity's of appActivities();
// also adds the grown-up and incoming-call parts to the persistent hierarchy.
// kiosk turns the child lock on for the run.
void registerAllScenes(Engine& engine, bool kiosk = false);

}  // namespace bw
