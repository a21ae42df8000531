#pragma once

#include <filesystem>
#include <memory>

namespace bw {

class Engine;

// Everything the desktop app needs from SDL in one place: the window and drawing, input,
// sound and trigger physics, added to the engine as subsystems. Callers never see SDL.
class SdlPlatform {
  public:
    struct Options {
        bool headless = false;
        bool fullscreen = false;
        int width = 1280;
        int height = 720;
        // Draw only the frames something reads (a screenshot, a dump, a screen capture);
        // everything else runs as before.
        bool noRender = false;
    };

    SdlPlatform(Engine& engine, Options options);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Handles pending window and input events; false once the user closed the app.
    bool pumpEvents();
    // While the picture has not changed for a while, sleeps until an event arrives, a timed
    // call or routine is due, or a short poll passes (for updates that watch the clock).
    // Returns at once with a fixed step or when frames are not drawn.
    void waitWhileIdle();
    bool saveScreenshot(const std::filesystem::path& file);
    // Draws the current frame now if it was not drawn (frames drawn only on demand).
    void drawFrame();
    // Monotonic seconds since the platform started.
    double seconds() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bw
