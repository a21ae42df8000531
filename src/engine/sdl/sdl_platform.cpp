#include "engine/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/physics.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_draw.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_picture_decoder.h"
#include "engine/sdl/sdl_window.h"
#include "engine/ui/focus.h"
#include "engine/ui/input.h"

namespace bw {

struct SdlPlatform::Impl {
    Engine* engine = nullptr;
    SdlVideo* video = nullptr;
    SdlInput input;
    Uint64 start = 0;
    bool headless = false;
    bool hidden = false;    // minimised or hidden, as the last window event said
    Uint64 background = 0;  // counter ticks spent in the background
    std::function<void(bool)> backgroundListener;

    void noteWindowEvent(const SDL_Event& e) {
        if (headless) return;
        if (e.type == SDL_APP_WILLENTERBACKGROUND) hidden = true;
        if (e.type == SDL_APP_DIDENTERFOREGROUND) hidden = false;
        if (e.type != SDL_WINDOWEVENT) return;
        switch (e.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                hidden = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                hidden = false;
                break;
            default:
                break;
        }
    }
    void setBackground(bool on) {
        if (on)
            if (auto* events = engine->subsystem<EventSystem>()) events->cancelPointers();
        if (auto* audio = engine->subsystem<AudioSystem>()) audio->backend().suspend(on);
        logInfo(on ? "Window minimised or hidden: the app waits in the background"
                   : "Window shown again: the app goes on");
        if (backgroundListener) backgroundListener(on);
        if (!on) engine->notifyForeground();
    }
};

SdlPlatform::SdlPlatform(Engine& engine, Options options) : impl_(std::make_unique<Impl>()) {
    impl_->engine = &engine;
    impl_->start = SDL_GetPerformanceCounter();
    impl_->headless = options.headless;
    engine.setPictureDecoder(std::make_shared<SdlPictureDecoder>());
    SdlVideo::Options video;
    video.width = options.width;
    video.height = options.height;
    video.place = options.place;
    video.fullscreen = options.fullscreen;
    video.headless = options.headless;
    // Automation runs flat out, unless it is to see time as a child does.
    video.maxFps = (options.headless || options.noRender) && !options.paced ? 0 : 60;
    video.drawEveryFrame = !options.noRender;
    impl_->video = &engine.addSubsystem(std::make_unique<SdlVideo>(engine, video));
    // Input before audio and physics: pointers are handled first in every frame.
    engine.addSubsystem(std::make_unique<EventSystem>(engine));
    engine.addSubsystem(std::make_unique<FocusSystem>(engine));
    SdlAudioOptions audio;
    audio.openInBackground = !options.headless;  // a window's first frame need not wait for it
    engine.addSubsystem(std::make_unique<AudioSystem>(engine, makeSdlAudioBackend(audio)));
    engine.addSubsystem(std::make_unique<Physics2D>(engine));
    impl_->input.setWindowEventHandler([&engine, impl = impl_.get()](const SDL_Event& e) {
        SdlVideo::handleEvent(engine, e);
        impl->noteWindowEvent(e);
    });
}

SdlPlatform::~SdlPlatform() = default;

namespace {
// A picture unchanged this long counts as idle. So does one unchanged for a few frames while
// nothing changes without a due time or an event (Engine::needsPolling) and nothing is due
// within that long either, so that a status bar or clock change costs a frame or two, not
// half a second of them; a step chain that starts sooner (a card's slide after its delay)
// still finds the frames running. An idle window sleeps until an event or the next due time;
// while something needs polling it looks again this often, and it never sleeps longer than
// the longest sleep (a sound device still opening starts what was asked of it at a frame).
constexpr double kIdleAfterSeconds = 0.5;
constexpr long kSettledFrames = 2;
constexpr double kIdlePollSeconds = 0.1;
constexpr double kLongestSleepSeconds = 1.0;
}  // namespace

void SdlPlatform::waitWhileIdle() {
    Engine& engine = *impl_->engine;
    SdlVideo* video = impl_->video;
    if (engine.clock().fixedStep() || !video->isOpen() || !video->drawsEveryFrame()) return;
    const bool stillLong = video->unchangedFor() >= kIdleAfterSeconds;
    if (!stillLong && video->unchangedFrames() < kSettledFrames) return;
    const double untilDue = engine.nextDueTime() - engine.clock().time();
    if (!stillLong && untilDue < kIdleAfterSeconds) return;
    const bool polling = engine.needsPolling();
    if (!stillLong && polling) return;
    double wait = std::min(kLongestSleepSeconds, untilDue);
    if (wait >= 0.002 && polling) wait = std::min(wait, kIdlePollSeconds);
    if (wait < 0.002) return;
    engine.clock().planGap(wait);
    SDL_WaitEventTimeout(nullptr, static_cast<int>(wait * 1000.0));
}

bool SdlPlatform::pumpEvents() {
    Engine& engine = *impl_->engine;
    if (!impl_->input.pollEvents(engine) || !impl_->hidden) return !engine.quitRequested();
    // No frames meanwhile: no timed calls, routines, tweens or rings, and the sound is held.
    const Uint64 since = SDL_GetPerformanceCounter();
    impl_->setBackground(true);
    while (impl_->hidden && !engine.quitRequested()) {
        SDL_WaitEventTimeout(nullptr, 250);
        impl_->input.pollEvents(engine);
    }
    impl_->background += SDL_GetPerformanceCounter() - since;
    impl_->setBackground(false);
    return !engine.quitRequested();
}

std::vector<SdlPlatform::DrawnLabel> SdlPlatform::drawnLabels() const {
    std::vector<DrawnLabel> out;
    if (impl_->video && impl_->video->isOpen())
        for (const auto& l : impl_->video->painter().drawnLabels())
            out.push_back({l.text, l.block, l.box, l.turned, l.size});
    return out;
}

void SdlPlatform::setBackgroundListener(std::function<void(bool)> listener) {
    impl_->backgroundListener = std::move(listener);
}

bool SdlPlatform::hasWindow() const {
    return impl_->video->hasWindow();
}

bool SdlPlatform::canDraw() const {
    return impl_->video->isOpen();
}

const std::string& SdlPlatform::videoFailure() const {
    return impl_->video->failure();
}

std::optional<WindowPlace> SdlPlatform::windowedPlace() const {
    return impl_->video->windowedPlace();
}

void SdlPlatform::postCloseRequest() {
    impl_->video->postCloseRequest();
}

bool SdlPlatform::saveScreenshot(const std::filesystem::path& file) {
    return impl_->video->saveScreenshot(file);
}

void SdlPlatform::drawFrame() {
    impl_->video->drawFrame();
}

double SdlPlatform::seconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - impl_->start - impl_->background) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace bw
