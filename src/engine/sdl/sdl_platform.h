#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/sdl/window_place.h"
#include "engine/ui/graphic.h"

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
        // Where the window was last time, to open there again (shrunk to fit the display).
        std::optional<WindowPlace> place;
        // Draw only the frames something reads (a screenshot, a dump, a screen capture);
        // everything else runs as before.
        bool noRender = false;
        // Frames held back to 60 a second as in a window, even headless or without drawing.
        bool paced = false;
    };

    SdlPlatform(Engine& engine, Options options);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Handles pending window and input events; false once the app should quit. While the
    // window is minimised or hidden the app is in the background, as a phone app would be: this
    // waits until it is shown again, with the sound held, and that time is not counted.
    bool pumpEvents();
    // While the picture has not changed for a while, sleeps until an event arrives, a timed
    // call or routine is due, or a short poll passes (for updates that watch the clock).
    // Returns at once with a fixed step or when frames are not drawn.
    void waitWhileIdle();
    // Whether a window is up: false headless, and when there is no display to open one on.
    bool hasWindow() const;
    // Whether frames can be drawn at all: false when the window or the renderer (headless, its
    // picture in memory) could not be made.
    bool canDraw() const;
    // Why frames cannot be drawn (logged as an error too); empty when they can.
    const std::string& videoFailure() const;
    // The window's place out of full screen, to open there next time; nothing without a window.
    std::optional<WindowPlace> windowedPlace() const;
    // The window's close request, as the window manager sends it for the close button.
    void postCloseRequest();
    // Told true on going to the background and false on coming back (tests).
    void setBackgroundListener(std::function<void(bool)> listener);
    bool saveScreenshot(const std::filesystem::path& file);
    // Draws the current frame now if it was not drawn (frames drawn only on demand).
    void drawFrame();
    // The labels of the last drawn frame: the block of each one's glyphs and its rectangle, in
    // world canvas units.
    struct DrawnLabel {
        Ref<Text> text;
        Rect block;
        Rect box;
        bool turned = false;  // rotated on the screen
        float size = 0.0f;    // the glyphs' font size in canvas units, as drawn
    };
    std::vector<DrawnLabel> drawnLabels() const;
    // Monotonic seconds since the platform started, less the time spent in the background.
    double seconds() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bw
