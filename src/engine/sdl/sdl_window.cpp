/*
 * Opens the window, or a plain surface when headless, chooses a renderer for it and draws the
 * engine's screen when something on it has changed. drawScenes has draw_ record the frame and
 * replays just the changed areas where the last frame is still held; show then hands the result to
 * the window and pace limits the frame rate. The constructor decides whether frames are held in
 * the renderer's surface or in the texture frame_. Two flags tie the rest together: redraw_ asks
 * for the next frame to be drawn whole, and targetStale_ says that frame_ does not hold the
 * current one. After a failed start renderer_ is null, and the drawing and reading methods check
 * for that.
 */
#include "engine/sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/asset_catalogue.h"
#include "engine/core/device.h"
#include "engine/core/log.h"
#include "engine/sdl/sdl_draw.h"
#include "engine/sdl/sdl_render_layout.h"

namespace bw {

void SdlWindowCloser::operator()(SDL_Window* w) const {
    SDL_DestroyWindow(w);
}
void SdlRendererCloser::operator()(SDL_Renderer* r) const {
    SDL_DestroyRenderer(r);
}

// The surface the headless renderer draws into. The renderer only points at it, so it has to
// outlive the renderer.
struct SdlVideo::Offscreen {
    SdlSurfacePtr surface;
};

namespace {

constexpr const char* kWindowTitle = "Bindlewick";
constexpr int kMinWindowWidth = 320;
constexpr int kMinWindowHeight = 180;
constexpr const char* kAppIconPicture = "pictures/shell/app_icon.svg";
constexpr int kWindowIconSize = 64;
// The largest side drawn off screen where the renderer does not tell its own.
constexpr int kMaxRenderSide = 4096;

Uint8 channel(float v) {
    // Rounds to the nearest step: 0.5 gives 127.5 and so 128. The clamp keeps the result within a
    // byte.
    return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f));
}

// Whether the renderer is OpenGL on a processor rasteriser (Mesa's llvmpipe, softpipe or
// swrast), unless the user picked a render driver.
bool onSoftwareGl(SDL_Renderer* renderer) {
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return false;
    SDL_RendererInfo info{};
    // Comparing six letters also takes in the OpenGL ES renderers, whose names begin the same way.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    // Looked up at run time, so the program need not link to GL. It needs a current GL context,
    // which the renderer passed in has made.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    // A driver that does not give its name is taken to be hardware.
    if (!name) return false;
    const std::string text(reinterpret_cast<const char*>(name));
    return text.find("llvmpipe") != std::string::npos ||
           text.find("softpipe") != std::string::npos || text.find("swrast") != std::string::npos;
}

// Whether OpenGL can only run on the processor, told without making a GL context (which costs
// tens of milliseconds): Mesa is told to, or there is no graphics device for it to drive.
bool glCanOnlyBeSoftware() {
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return false;
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    // An empty value, "0" and "false" count as not set.
    if (forced && *forced && std::strcmp(forced, "0") != 0 && std::strcmp(forced, "false") != 0)
        return true;
    std::error_code ec;
    // The error code overload does not throw; a path that cannot be checked counts as missing.
    // NVIDIA's own driver has its device here rather than relying on /dev/dri.
    if (std::filesystem::exists("/dev/nvidia0", ec)) return false;
    // A missing directory sets ec and gives an empty walk, so the function ends up answering true.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        // rfind from position 0 tests the start of the name: "card0" and "renderD128" both count
        // as a device.
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return false;
    }
    return true;
}

}  // namespace

void SdlVideo::fail(std::string why) {
    // Logged before the text is moved away into failure_.
    logError(why);
    failure_ = std::move(why);
}

// Each failure is noted through fail and leaves renderer_ null. The order matters: hints and
// environment come before video starts, the window before its renderer, and the renderer before
// draw_ and the output size.
SdlVideo::SdlVideo(Engine& engine, Options options)
    : engine_(&engine), options_(options), fullscreen_(options.fullscreen) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The close button is a request the app may turn down (the child lock); SDL would make it
    // a quit of its own.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The desktop matches the window with its launcher and icon by this name.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", kAppIdentifier, 0);
    // The last argument 0 leaves a value that the user has already set, here and above.
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppIdentifier, 0);
    videoInit_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!videoInit_) {
        // A headless run carries on without a video driver, because a software renderer on a plain
        // surface needs none.
        if (!options_.headless) {
            fail(std::string("Cannot start video: ") + SDL_GetError());
            return;
        }
        logWarning(std::string("No video driver, drawing offscreen only: ") + SDL_GetError());
    }
    // SDL_image would otherwise set up its PNG decoder at the first PNG, which may come on one of
    // the threads that decode pictures.
    IMG_Init(IMG_INIT_PNG);
    if (!options_.headless && videoInit_ && !visibleDriver()) {
        // With no display to reach SDL falls back to drawing nowhere; nobody would see the app.
        fail(std::string("No display could be reached; the ") + SDL_GetCurrentVideoDriver() +
             " video driver shows nothing");
        return;
    }

    const int width = std::max(1, options_.width);
    const int height = std::max(1, options_.height);
    if (options_.headless) {
        offscreen_ = std::make_unique<Offscreen>();
        offscreen_->surface.reset(
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
        // If the surface could not be made, renderer_ stays null and the check after this block
        // reports it.
        if (offscreen_->surface)
            renderer_.reset(SDL_CreateSoftwareRenderer(offscreen_->surface.get()));
    } else {
        // With high DPI allowed the output may have more pixels than the window has units;
        // windowToPixels converts between the two.
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        const WindowPlace place = openingPlace();
        window_.reset(
            SDL_CreateWindow(kWindowTitle, place.x, place.y, place.width, place.height, flags));
        if (!window_) {
            fail(std::string("Cannot open a window: ") + SDL_GetError());
            return;
        }
        SDL_SetWindowMinimumSize(window_.get(), kMinWindowWidth, kMinWindowHeight);
        // Full screen leaves to this place.
        windowed_ = place;
        setWindowIcon();
        const bool softwareGl = glCanOnlyBeSoftware();
        // When GL is known to be software, no context is made just to be thrown away. Otherwise
        // the renderer is made first and asked what it runs on.
        if (!softwareGl)
            renderer_.reset(SDL_CreateRenderer(
                window_.get(), -1,
                SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE));
        if (softwareGl || (renderer_ && onSoftwareGl(renderer_.get()))) {
            // GL drawn by the processor costs several times what SDL's own software renderer
            // does for the same frame (and compiles a shader for every new kind of draw).
            logInfo("OpenGL runs in software here; drawing with SDL's software renderer");
            // A window can have one renderer at a time, so the old one must go first: reset with a
            // new one would create it while the old still stood.
            renderer_.reset();
            // Frames straight to the window, not through a GL texture of their own.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
        } else if (!renderer_) {
            // SDL_GetError is read before the next attempt, which could replace the reason.
            logWarning(std::string("No accelerated renderer, drawing in software: ") +
                       SDL_GetError());
            renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
        }
    }
    if (!renderer_) {
        fail(std::string("Cannot make a renderer: ") + SDL_GetError());
        return;
    }
    // draw_ works with this renderer, and refreshOutputSize gives the engine its screen size
    // before the first frame is recorded.
    draw_ = std::make_unique<SdlDraw>(renderer_.get());
    refreshOutputSize();

    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_.get(), &info);
    // The software renderer draws into a surface that keeps its pixels after they are shown;
    // a GL back buffer is undefined after each present, so those frames live in a texture.
    const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    FrameStore store = options_.store;
    // WindowSurface is honoured only with the software renderer; on another it becomes Texture. An
    // explicit Texture stays, even in software.
    if (store == FrameStore::Automatic || (store == FrameStore::WindowSurface && !software))
        store = software ? FrameStore::WindowSurface : FrameStore::Texture;
    // Headless frames stay in the offscreen surface whatever was asked for. If neither flag ends
    // up set, nothing holds the last frame and each changed frame is drawn whole.
    inSurface_ = options_.headless || store == FrameStore::WindowSurface;
    inTexture_ = !inSurface_ && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    const char* kept = inSurface_ ? (options_.headless ? "" : ", frames kept in the window surface")
                       : inTexture_ ? ", frames kept in a texture"
                                    : ", frames drawn whole";
    logInfo(std::string("Renderer ") + (info.name ? info.name : "?") + ", " +
            std::to_string(outputWidth_) + " x " + std::to_string(outputHeight_) + " pixels" +
            ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : "") + kept);
}

SdlVideo::~SdlVideo() {
    if (renderer_)
        logInfo("Frames: " + std::to_string(framesDrawn_) + " drawn, " +
                std::to_string(framesUnchanged_) + " unchanged and not drawn again");
    // Textures go before the renderer that owns them, the renderer before the surface or window it
    // draws to, and the window before the video subsystem.
    draw_.reset();
    frame_.reset();
    renderer_.reset();
    offscreen_.reset();
    window_.reset();
    // SDL counts starts and stops of a subsystem, so a start that failed must not be matched by a
    // stop.
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Finds the SdlVideo among the engine's subsystems and passes the event on. False means that there
// is none or that it had no use for the event.
bool SdlVideo::handleEvent(Engine& engine, const SDL_Event& event) {
    auto* video = engine.subsystem<SdlVideo>();
    return video && video->pumpWindowEvent(event);
}

bool SdlVideo::visibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL gives null when no video driver was started.
    if (!driver) return false;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy") return true;
    // Asked for by name: whoever did knows where the frames go.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // The whole value must match: "dummy" allows the dummy driver, while a list such as
    // "x11,dummy" that ended there does not.
    return asked && name == asked;
}

void SdlVideo::setWindowIcon() {
    // The launcher's icon, for desktops that show the window's own (a run from the build).
    const std::filesystem::path svg = findAssetsDir() / kAppIconPicture;
    SDL_RWops* rw = SDL_RWFromFile(svg.c_str(), "rb");
    // The icon is a nicety, so a file that is missing or cannot be read is passed over without a
    // word.
    if (!rw) return;
    SdlSurfacePtr icon(IMG_LoadSizedSVG_RW(rw, kWindowIconSize, kWindowIconSize));
    SDL_RWclose(rw);
    // SDL copies the pixels, so the surface can be freed on return.
    if (icon) SDL_SetWindowIcon(window_.get(), icon.get());
}

// Fits the saved place, or the size asked for, to the displays there are now.
WindowPlace SdlVideo::openingPlace() const {
    std::vector<DisplayArea> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r{};
        // Displays that cannot tell their usable area are left out, so the list may be empty.
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0)
            displays.push_back({r.x, r.y, r.w, r.h});
    }
    WindowPlace place = fitWindowPlace(options_.place, std::max(1, options_.width),
                                       std::max(1, options_.height), displays);
    // Applied after the fitting, so the minimum wins even where a smaller size was chosen to fit.
    place.width = std::max(kMinWindowWidth, place.width);
    place.height = std::max(kMinWindowHeight, place.height);
    return place;
}

// Remembers where the window stands while it is an ordinary one, so that place can be saved or
// returned to.
void SdlVideo::noteWindowedPlace() {
    if (!window_ || fullscreen_) return;
    const Uint32 flags = SDL_GetWindowFlags(window_.get());
    // The flags are read as well as fullscreen_, because the desktop can maximise or minimise the
    // window by itself. SDL_WINDOW_FULLSCREEN is also part of the desktop full screen flag, so
    // both kinds match.
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    WindowPlace p;
    SDL_GetWindowPosition(window_.get(), &p.x, &p.y);
    SDL_GetWindowSize(window_.get(), &p.width, &p.height);
    // A place without a size would replace a good one, so it is ignored.
    if (p.width > 0 && p.height > 0) windowed_ = p;
}

// In full screen this is the place last noted before it, not the window's present one; headless
// there is none.
std::optional<WindowPlace> SdlVideo::windowedPlace() const {
    if (!window_) return std::nullopt;
    return windowed_;
}

// True means the event concerned the drawing and was dealt with here. Other window events, closing
// among them, give false and are left to the caller.
bool SdlVideo::pumpWindowEvent(const SDL_Event& e) {
    if (!renderer_) return false;
    switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MOVED) {
                noteWindowedPlace();
                return true;
            }
            // Moving to another display can change the number of pixels while the window keeps its
            // size, so it is handled as a resize.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESIZED ||
                e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
                refreshOutputSize();
                noteWindowedPlace();
                redraw_ = true;
                return true;
            }
            // What the window showed may be gone; the next frame is drawn even if unchanged.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_RESTORED) {
                redraw_ = true;
                return true;
            }
            return false;
        case SDL_RENDER_TARGETS_RESET:
            // The textures still exist but what was drawn into them is lost, so frame_ can stay
            // and only has to be filled again.
            redraw_ = targetStale_ = true;
            return true;
        case SDL_RENDER_DEVICE_RESET:
            // Here the textures themselves are lost, so pictures and frame_ are let go and made
            // again when next needed.
            draw_->releaseAll();
            frame_.reset();
            redraw_ = targetStale_ = true;
            return true;
        default:
            return false;
    }
}

void SdlVideo::refreshOutputSize() {
    int w = 0, h = 0;
    // A failed query or an empty size keeps the last good one, so the recorded layout does not
    // fall to nothing.
    if (SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0 || w <= 0 || h <= 0) return;
    if (w != outputWidth_ || h != outputHeight_) {
        outputWidth_ = w;
        outputHeight_ = h;
        frame_.reset();  // made again at the new size when the screen is next read
        redraw_ = targetStale_ = true;
    }
    // Checked apart from the size above, since the engine's own idea of the screen can differ even
    // when the output has not changed.
    if (engine_->screenSize() != Vec2{static_cast<float>(w), static_cast<float>(h)})
        engine_->setScreenSize(w, h);
}

void SdlVideo::makeFrameTarget() {
    frame_.reset();
    // Marked stale before anything can fail; a new texture has no defined contents until something
    // is drawn into it.
    targetStale_ = true;
    if (outputWidth_ <= 0 || outputHeight_ <= 0) return;
    // No alpha: a window's picture is opaque, and blending rounds a stored alpha below 255.
    frame_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888,
                                   SDL_TEXTUREACCESS_TARGET, outputWidth_, outputHeight_));
    if (!frame_) {
        logWarning(std::string("No offscreen frame; screen captures will be empty: ") +
                   SDL_GetError());
        return;
    }
    // Copying to the window then replaces its pixels instead of blending with what was there.
    SDL_SetTextureBlendMode(frame_.get(), SDL_BLENDMODE_NONE);
}

void SdlVideo::clearToBackground(const std::optional<PixelRect>& area) {
    SDL_Renderer* r = renderer_.get();
    SDL_SetRenderDrawColor(r, channel(background_.r), channel(background_.g),
                           channel(background_.b), 255);
    if (!area) {
        // SDL_RenderClear fills the whole target whatever the clip, so a single area needs a
        // filled rectangle instead.
        SDL_RenderClear(r);
        return;
    }
    SDL_Rect rect{area->x, area->y, area->width, area->height};
    // Fills obey the draw blend mode, which clearing does not; without blending the colour is
    // written as it is.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(r, &rect);
}

// Brings frame_ up to date for reading by replaying the last recorded frame; the engine is not
// asked for a new one. False means there is no texture to read from.
bool SdlVideo::fillFrameTarget() {
    if (!frame_) makeFrameTarget();
    if (!frame_) return false;
    if (!targetStale_) return true;
    SDL_SetRenderTarget(renderer_.get(), frame_.get());
    // The background is needed only where the recorded frame leaves some of the output uncovered.
    if (!draw_->coversOutput()) clearToBackground(std::nullopt);
    draw_->replay();
    // Drawing after this expects the renderer's normal target again.
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    targetStale_ = false;
    return true;
}

// Called without drawEveryFrame it draws nothing and just paces the loop; frames are then drawn
// when drawOnDemand or drawFrame is called.
void SdlVideo::render(Engine& engine) {
    if (!renderer_) return;
    if (options_.drawEveryFrame) drawScenes(engine);
    pace();
}

void SdlVideo::drawFrame() {
    // At most one drawing per engine frame: a second call while frameCount stands still returns at
    // once.
    if (!renderer_ || drawnFrame_ == engine_->clock().frameCount()) return;
    drawScenes(*engine_);
}

void SdlVideo::drawOnDemand() {
    if (!options_.drawEveryFrame) drawFrame();
}

double SdlVideo::unchangedFor() const {
    // Counted on the engine's clock from the last recorded change. Recording happens in
    // drawScenes, so a change that has not been recorded yet does not show here.
    return engine_->clock().time() - changedAt_;
}

void SdlVideo::drawScenes(Engine& engine) {
    // Comes before recording, so that the frame is laid out for the size it will be drawn at.
    refreshOutputSize();
    const SdlDraw::Change change = draw_->record(engine, outputWidth_, outputHeight_);
    drawnFrame_ = engine.clock().frameCount();
    if (change.any) changedAt_ = engine.clock().time();
    unchangedInARow_ = change.any ? 0 : unchangedInARow_ + 1;
    // An unchanged frame is skipped unless redraw_ says the earlier one may have been lost.
    if (!change.any && !redraw_) {
        ++framesUnchanged_;
        return;
    }
    if (inTexture_ && !frame_) makeFrameTarget();
    SDL_Texture* target = inTexture_ ? frame_.get() : nullptr;
    // Where the last frame is still held, only what changed is drawn again.
    const bool kept = target ? !targetStale_ : inSurface_;
    // A set redraw_ rules out partial drawing, because the pixels around the changed areas may no
    // longer be there.
    const bool inParts = kept && !redraw_;
    // Cleared only after inParts has used it; anything that sets it from here on counts for the
    // next frame.
    redraw_ = false;
    SDL_SetRenderTarget(renderer_.get(), target);
    if (inParts) {
        drawnAreas_ = change.areas;
        for (const PixelRect& area : change.areas) {
            // The area is wiped first where the frame does not cover it, or translucent parts
            // would be blended over their own earlier drawing.
            if (!draw_->coversOutput()) clearToBackground(area);
            draw_->replay(area);
        }
    } else {
        // One rectangle for the whole output, so that drawnAreas_ matches what was drawn in both
        // branches.
        drawnAreas_ = {PixelRect{0, 0, outputWidth_, outputHeight_}};
        if (!draw_->coversOutput()) clearToBackground(std::nullopt);
        draw_->replay();
    }
    // frame_ holds this frame only when it was drawn there.
    targetStale_ = target == nullptr;
    ++framesDrawn_;
    if (!options_.headless) show(inParts);
}

// Puts the drawn frame on the window in one of three ways: a copy of frame_, a full present, or
// just the changed rectangles of the window surface.
void SdlVideo::show(bool inParts) {
    SDL_Renderer* r = renderer_.get();
    if (inTexture_ && frame_) {
        SDL_SetRenderTarget(r, nullptr);
        // The whole texture is copied even after a partial drawing, since the back buffer's old
        // contents cannot be counted on.
        SDL_RenderCopy(r, frame_.get(), nullptr, nullptr);
        SDL_RenderPresent(r);
        return;
    }
    if (!inParts || !inSurface_) {
        SDL_RenderPresent(r);
        return;
    }
    // The surface is the window's own: hand the window only the areas drawn again.
    SDL_RenderFlush(r);
    std::vector<SDL_Rect> rects;
    rects.reserve(drawnAreas_.size());
    for (const PixelRect& a : drawnAreas_)
        if (!a.empty()) rects.push_back({a.x, a.y, a.width, a.height});
    // The areas reported may all be empty; then there is nothing to hand over.
    if (rects.empty()) return;
    // If the window refuses the rectangles, a full present is tried instead.
    if (SDL_UpdateWindowSurfaceRects(window_.get(), rects.data(), static_cast<int>(rects.size())) !=
        0)
        SDL_RenderPresent(r);
}

void SdlVideo::pace() {
    // Zero or less means no limit.
    if (options_.maxFps <= 0) return;
    if (engine_->loadingScene()) {
        // A loading screen moves on with every frame (the splash on the way to the home
        // screen): holding frames back would only keep the next screen waiting.
        lastPresent_ = 0;
        return;
    }
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double frame = 1.0 / options_.maxFps;
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (lastPresent_ != 0) {
        double elapsed = static_cast<double>(now - lastPresent_) / frequency;
        if (elapsed < frame) {
            // At 60 frames a second a frame lasts 16.67 ms. If 10 ms have passed, 6.67 remain and
            // the cast makes that a delay of 6, so the wait is cut to whole milliseconds.
            SDL_Delay(static_cast<Uint32>((frame - elapsed) * 1000.0));
            // Read again, so the next frame is measured from the end of the wait and not from its
            // start.
            now = SDL_GetPerformanceCounter();
        }
    }
    lastPresent_ = now;
}

PixelBuffer SdlVideo::readPixels(int x, int y, int width, int height) {
    // A surface that keeps the frame is read as it is, unless it may have been lost (a new
    // size); otherwise the frame is read from frame_, drawn again there if it is not in it.
    const bool offscreen = !options_.headless && !(inSurface_ && !redraw_);
    // Runs before the buffer is allocated; an empty buffer is how failure is told to the caller.
    if (offscreen && !fillFrameTarget()) return {};
    PixelBuffer out(width, height);
    SDL_Rect rect{x, y, width, height};
    SDL_SetRenderTarget(renderer_.get(), offscreen ? frame_.get() : nullptr);
    // RGBA32 means the bytes lie in the order red, green, blue, alpha on any processor, as
    // PixelBuffer's rgba is uploaded elsewhere.
    int rc = SDL_RenderReadPixels(renderer_.get(), &rect, SDL_PIXELFORMAT_RGBA32, out.rgba.data(),
                                  width * 4);
    // Put back before the result is looked at, so a failed read does not leave frame_ as the
    // target.
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    if (rc != 0) {
        logWarning(std::string("Cannot read the screen: ") + SDL_GetError());
        return {};
    }
    return out;
}

PixelBuffer SdlVideo::readCanvasRect(Rect canvasRect) {
    // Where frames are drawn on demand, this engine frame may not have been drawn yet; the read
    // would then show the one before.
    drawOnDemand();
    if (!renderer_) {
        logWarning("Screen capture: nothing has been drawn offscreen");
        return {};
    }
    // Cut to the output, so a rectangle partly off screen gives a smaller picture than was asked
    // for.
    PixelRect px =
        intersect(canvasRectToPixels(canvasRect, engine_->screenSize(), engine_->scaleFactor()),
                  {0, 0, outputWidth_, outputHeight_});
    if (px.empty()) {
        logWarning("Screen capture: the rectangle " + std::to_string(canvasRect.x) + ", " +
                   std::to_string(canvasRect.y) + " (" + std::to_string(canvasRect.width) + " x " +
                   std::to_string(canvasRect.height) + ") is not on screen");
        return {};
    }
    return readPixels(px.x, px.y, px.width, px.height);
}

PixelBuffer SdlVideo::readScreen() {
    drawOnDemand();
    if (!renderer_) {
        logWarning("Screen capture: nothing has been drawn offscreen");
        return {};
    }
    return readPixels(0, 0, outputWidth_, outputHeight_);
}

// Draws a part of the canvas into a texture of its own at a chosen scale, apart from the frame on
// screen, and reads it back. Each refusal logs the reason and gives an empty buffer.
PixelBuffer SdlVideo::renderCanvasRect(Rect canvasRect, float pixelsPerUnit) {
    const auto refuse = [&](const std::string& why) {
        logWarning("Canvas render of " + std::to_string(canvasRect.width) + " x " +
                   std::to_string(canvasRect.height) + " units: " + why);
        return PixelBuffer{};
    };
    if (!renderer_) return refuse("nothing draws");
    // Rounded to whole pixels: 100.4 units at a scale of 2 give 200.8 and so 201.
    const float width = std::round(canvasRect.width * pixelsPerUnit);
    const float height = std::round(canvasRect.height * pixelsPerUnit);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_.get(), &info);
    // A renderer that reports 0 has named no limit, and kMaxRenderSide stands in for it.
    const float largest = static_cast<float>(
        std::min(info.max_texture_width > 0 ? info.max_texture_width : kMaxRenderSide,
                 info.max_texture_height > 0 ? info.max_texture_height : kMaxRenderSide));
    // Written as a negation so that a size that is not a number is refused too, as its comparisons
    // are false.
    if (!(width >= 1.0f && height >= 1.0f)) return refuse("no pixels at that scale");
    // Compared as floats, before the casts to int, which are not defined for values too large to
    // fit.
    if (width > largest || height > largest)
        return refuse("larger than the renderer's largest picture");
    if (!(info.flags & SDL_RENDERER_TARGETTEXTURE))
        return refuse("the renderer cannot draw off screen");
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    SdlTexturePtr target(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, w, h));
    if (!target) return refuse(std::string("no target texture: ") + SDL_GetError());

    SDL_Renderer* r = renderer_.get();
    // Nothing has touched the render target up to here, so the refusals above need no clean-up.
    SDL_Texture* before = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, target.get());
    clearToBackground(std::nullopt);
    // Pictures as large as the screen allows them, however small the target.
    draw_->textures().setRasterSideFloor(2 * std::max(outputWidth_, outputHeight_));
    draw_->drawRegion(*engine_, canvasRect, pixelsPerUnit);
    // Must return to 0: while it is set, each file raster that get hands out is marked as drawn
    // off screen, and sweep then holds on to it longer.
    draw_->textures().setRasterSideFloor(0);
    PixelBuffer out(w, h);
    // The pixels are read while target is still the render target; a null rectangle means the
    // whole of it.
    const int rc = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4);
    SDL_SetRenderTarget(r, before);
    if (rc != 0) return refuse(std::string("cannot read it back: ") + SDL_GetError());
    return out;
}

bool SdlVideo::saveScreenshot(const std::filesystem::path& file) {
    PixelBuffer shot = readScreen();
    // readScreen has already logged why it came back empty.
    if (shot.width <= 0) return false;
    std::string error;
    if (!writePng(shot, file, error)) {
        logError("Cannot save " + file.string() + ": " + error);
        return false;
    }
    return true;
}

void SdlVideo::setWindowSize(int width, int height) {
    if (!window_) return;
    // Sizes below the window's minimum are raised to it.
    SDL_SetWindowSize(window_.get(), std::max(kMinWindowWidth, width),
                      std::max(kMinWindowHeight, height));
    // Read at once, so a caller sees the new size without waiting for the window event.
    refreshOutputSize();
}

void SdlVideo::setFullscreen(bool fullscreen) {
    if (fullscreen == fullscreen_) return;
    // Without a window only the wish is kept, so that a headless run reads as a real one.
    if (!window_) {
        if (options_.headless) fullscreen_ = fullscreen;
        return;
    }
    // Must come before the switch: once the window is full screen its ordinary place can no longer
    // be read.
    if (fullscreen) noteWindowedPlace();
    if (SDL_SetWindowFullscreen(window_.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) !=
        0) {
        logWarning(std::string("Cannot change full screen: ") + SDL_GetError());
        // fullscreen_ is left as it was, so the same request can be made again.
        return;
    }
    fullscreen_ = fullscreen;
    // Comes after fullscreen_ is set, since the grab depends on it; leaving full screen lets the
    // keyboard go here.
    applyKeyboardGrab();
    refreshOutputSize();
    redraw_ = true;
}

void SdlVideo::setKeyboardGrab(bool on) {
    // The wish is kept even in a window or without one, and takes effect when full screen is
    // entered.
    keyboardGrab_ = on;
    applyKeyboardGrab();
}

void SdlVideo::applyKeyboardGrab() {
    if (window_)
        SDL_SetWindowKeyboardGrab(window_.get(),
                                  keyboardGrab_ && fullscreen_ ? SDL_TRUE : SDL_FALSE);
}

// Queues the same event that the window's close button makes, so both take one path through the
// event loop. Without a window the id is 0.
void SdlVideo::postCloseRequest() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.timestamp = SDL_GetTicks();
    e.window.windowID = window_ ? SDL_GetWindowID(window_.get()) : 0;
    // Below zero means the queue failed, and the request then goes straight to the engine. 0 means
    // an event filter dropped it, which is not treated as a failure.
    if (SDL_PushEvent(&e) < 0) {
        logWarning(std::string("Cannot queue the close request: ") + SDL_GetError());
        engine_->postWindowRequest(WindowRequest::Close);
    }
}

Vec2 SdlVideo::outputSize() const {
    return {static_cast<float>(outputWidth_), static_cast<float>(outputHeight_)};
}

// Scales from window units to output pixels: in an 800 x 450 window with 1600 x 900 pixels, (400,
// 100) becomes (800, 200). Headless, the two are the same.
Vec2 SdlVideo::windowToPixels(Vec2 p) const {
    if (!window_) return p;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    // Guards the divisions below against a window without a size.
    if (w <= 0 || h <= 0) return p;
    return {p.x * static_cast<float>(outputWidth_) / static_cast<float>(w),
            p.y * static_cast<float>(outputHeight_) / static_cast<float>(h)};
}

// SDL gives touch positions as fractions of the window, so 0.5 across an output 1920 wide is pixel
// 960.
Vec2 SdlVideo::touchToPixels(Vec2 n) const {
    return {n.x * static_cast<float>(outputWidth_), n.y * static_cast<float>(outputHeight_)};
}

}  // namespace bw
