#pragma once

namespace bw {

class Engine;

// Adds the grown-up area to the app: the parental gate on the persistent central object and
// the settings panel on the home screen. Call once, before the first scene opens.
void registerGrownUp(Engine& engine);

}  // namespace bw
