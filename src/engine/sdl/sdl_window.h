#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/imaging.h"
#include "engine/core/math.h"
#include "engine/core/picture.h"
#include "engine/core/window.h"
#include "engine/sdl/sdl_render_layout.h"
#include "engine/sdl/sdl_render_textures.h"
#include "engine/sdl/window_place.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace bw {

class SdlDraw;

struct SdlWindowCloser {
    void operator()(SDL_Window* w) const;
};
struct SdlRendererCloser {
    void operator()(SDL_Renderer* r) const;
};

// The window and its renderer. A frame that looks like the last one is neither drawn nor
// shown, and one that changed draws again only the areas that changed: the last frame is kept
// where it was drawn (the headless picture, the window's own surface for the software
// renderer, a frame texture for the others), so what is shown matches a frame drawn whole.
class SdlVideo : public Subsystem, public FrameReader, public AppWindow {
  public:
    // Where a window's frames are drawn and kept from one frame to the next.
    enum class FrameStore {
        Automatic,      // the window surface for the software renderer, else a texture
        WindowSurface,  // the software renderer's own target; only what changed is shown again
        Texture,        // a target texture, copied whole to the window for each frame shown
    };
    struct Options {
        int width = 1280, height = 720;
        // Where the window was last time; width and height above are used when there is none.
        // Either way the window is shrunk to fit the display it opens on.
        std::optional<WindowPlace> place;
        bool fullscreen = false;
        // No window: the caller sets SDL_VIDEODRIVER=dummy; a software renderer draws into an
        // offscreen picture of width x height.
        bool headless = false;
        int maxFps = 60;  // frames are held back to this rate when vsync does not; 0: no cap
        // False: frames are drawn only when something reads them (a screenshot, a capture of
        // the screen), for automation that needs no picture.
        bool drawEveryFrame = true;
        FrameStore store = FrameStore::Automatic;  // windows only
    };

    SdlVideo(Engine& engine, Options options);
    ~SdlVideo() override;
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    // False when the window or its renderer could not be made (logged); then nothing draws.
    bool isOpen() const { return renderer_ != nullptr; }
    // Why not, as logged: empty while open.
    const std::string& failure() const { return failure_; }
    // Whether a real window is up (never headless).
    bool hasWindow() const { return window_ != nullptr && renderer_ != nullptr; }
    bool headless() const { return options_.headless; }

    // Window size and place changes and renderer resets. True when the event was one of those.
    bool pumpWindowEvent(const SDL_Event& event);
    // For the event pump: hands the event to the engine's SdlVideo, if it has one.
    static bool handleEvent(Engine& engine, const SDL_Event& event);

    // Draws every loaded scene and shows the frame, unless it looks like the one on screen.
    void render(Engine& engine) override;
    // Draws the scenes as they are now, unless this frame was drawn already; every read of the
    // screen does so first when frames are drawn only on demand.
    void drawFrame();
    bool drawsEveryFrame() const { return options_.drawEveryFrame; }
    // Frames rasterised, and frames that were looked at but left as they were.
    long framesDrawn() const { return framesDrawn_; }
    long framesUnchanged() const { return framesUnchanged_; }
    // Game seconds since the picture last changed (0 while every frame changes).
    double unchangedFor() const;
    // Frames looked at since the picture last changed, in a row.
    long unchangedFrames() const { return unchangedInARow_; }
    // The pixels the last drawn frame drew again: the whole output when it was drawn whole.
    const std::vector<PixelRect>& lastDrawnAreas() const { return drawnAreas_; }

    PixelBuffer readCanvasRect(Rect canvasRect) override;
    PixelBuffer readScreen() override;
    // Drawn into a target texture of its own; nothing shown or kept for the screen changes.
    PixelBuffer renderCanvasRect(Rect canvasRect, float pixelsPerUnit) override;
    bool saveScreenshot(const std::filesystem::path& file);

    // The window's size in window coordinates (not full screen); the frame follows at once.
    void setWindowSize(int width, int height);
    void setFullscreen(bool fullscreen) override;
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    bool fullscreen() const override { return fullscreen_; }
    void setKeyboardGrab(bool on) override;
    // The window's last place and size out of full screen, to open there next time; nothing
    // without a window.
    std::optional<WindowPlace> windowedPlace() const;
    // Puts a close request in the event queue, as the window manager does for the close button.
    void postCloseRequest();

    void setBackground(Color color) {
        background_ = color;
        invalidate();
    }
    // The next frame is drawn whole even if it looks like the last one.
    void invalidate() { redraw_ = targetStale_ = true; }
    // The renderer's output in pixels; larger than the window's size on high-DPI screens.
    Vec2 outputSize() const;
    // A position in window coordinates (SDL mouse events) in output pixels.
    Vec2 windowToPixels(Vec2 windowPoint) const;
    // A normalised touch position (0..1 over the window) in output pixels.
    Vec2 touchToPixels(Vec2 normalised) const;

    SDL_Window* window() const { return window_.get(); }
    SDL_Renderer* renderer() const { return renderer_.get(); }
    SdlDraw& painter() { return *draw_; }  // only while open

  private:
    void fail(std::string why);
    void refreshOutputSize();
    WindowPlace openingPlace() const;
    // False for the drivers that show nothing (offscreen, dummy) unless SDL_VIDEODRIVER names
    // them.
    static bool visibleDriver();
    void setWindowIcon();
    void noteWindowedPlace();
    void applyKeyboardGrab();
    void makeFrameTarget();
    PixelBuffer readPixels(int x, int y, int width, int height);
    void drawScenes(Engine& engine);
    void drawOnDemand();
    void clearToBackground(const std::optional<PixelRect>& area);
    bool fillFrameTarget();
    void show(bool inParts);
    void pace();

    Engine* engine_;
    Options options_;
    bool videoInit_ = false;
    bool fullscreen_ = false;
    bool keyboardGrab_ = false;
    std::optional<WindowPlace> windowed_;
    std::string failure_;
    // Declared in the order they are made; released in reverse.
    std::unique_ptr<SDL_Window, SdlWindowCloser> window_;
    struct Offscreen;
    std::unique_ptr<Offscreen> offscreen_;  // the headless renderer's picture
    std::unique_ptr<SDL_Renderer, SdlRendererCloser> renderer_;
    SdlTexturePtr frame_;
    std::unique_ptr<SdlDraw> draw_;
    int outputWidth_ = 0, outputHeight_ = 0;
    Color background_ = kBlack;
    std::uint64_t lastPresent_ = 0;
    long drawnFrame_ = -1;  // the clock's frame that was drawn last
    long framesDrawn_ = 0;
    long framesUnchanged_ = 0;
    double changedAt_ = 0;  // the game time of the last frame that looked different
    long unchangedInARow_ = 0;
    bool redraw_ = true;       // what is shown may be lost (exposed window, new size, reset)
    bool targetStale_ = true;  // frame_ does not hold the last recorded frame
    bool inTexture_ = false;   // a window's frames are drawn into frame_ and copied to it
    bool inSurface_ = false;   // frames are drawn into a surface that keeps them (software)
    std::vector<PixelRect> drawnAreas_;
};

}  // namespace bw
