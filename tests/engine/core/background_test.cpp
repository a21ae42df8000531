/*
 * Drives an SdlPlatform with synthetic SDL window events and watches the background listener, a
 * scene component and the audio backend. pushWindowEvent fills SDL's queue and pumpEvents reads
 * it, blocking while a windowed app is minimised, so the restore event has to come from a second
 * thread. The headless case must return without waiting and without telling the listener.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/audio.h"
#include "engine/sdl/sdl_platform.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

const std::filesystem::path kTone =
    std::filesystem::path(__FILE__).parent_path() / "data" / "audio_tone.ogg";

// SDL_PushEvent copies the event, so the local may go out of scope, and it may be called from any
// thread, as the restoring thread below does.
void pushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
}

// Counts the times the app came back.
class Returns : public ComponentOf<Returns>, public ForegroundListener {
  public:
    int heard = 0;
    void onForeground() override { ++heard; }
};

class BackgroundTest : public testing::EngineTest {
  protected:
    AudioBackend& audio() { return engine().subsystem<AudioSystem>()->backend(); }
};

// A minimised window is an app in the background: no frames until it is shown again, the
// sound held meanwhile, and the time away not counted by the clock.
TEST_F(BackgroundTest, AMinimisedWindowWaitsWithTheSoundHeldAndItsTimeUncounted) {
    SdlPlatform::Options windowed;
    windowed.width = 320;
    windowed.height = 200;
    SdlPlatform platform(engine(), windowed);
    Returns* returns = nullptr;
    openScene("Away",
              [&](Scene& s) { returns = &s.createObject("Listener").addComponent<Returns>(); });
    auto tone = audio().loadClip(kTone, "tone", ClipMode::Auto);
    ASSERT_TRUE(tone);
    VoiceId ringing = audio().playChannel(*tone, true, 1.0f);
    // Drains what opening the window queued, so told holds only what the pushed events cause.
    platform.pumpEvents();

    std::vector<bool> told;
    std::vector<bool> heldWhenTold;
    platform.setBackgroundListener([&](bool on) {
        told.push_back(on);
        // Sampled inside the callback to pin the order: sound is already held when true arrives
        // and already released when false does.
        heldWhenTold.push_back(audio().suspended());
    });
    const double before = platform.seconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    std::thread shower([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    });
    EXPECT_TRUE(platform.pumpEvents());
    shower.join();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    EXPECT_GE(wall, 0.4);
    // If the wait took 0.45 s of wall time, the platform clock may have moved less than 0.15 s.
    EXPECT_LT(platform.seconds() - before, wall - 0.3);
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_EQ(returns->heard, 1);  // told once, as it came back
    EXPECT_EQ(heldWhenTold, (std::vector<bool>{true, false}));
    EXPECT_FALSE(audio().suspended());
    EXPECT_TRUE(audio().isPlaying(ringing));

    audio().stop(ringing);
}

TEST_F(BackgroundTest, HeadlessRunsNeverWait) {
    SdlPlatform::Options options;
    options.headless = true;
    SdlPlatform headless(engine(), options);
    std::vector<bool> told;
    headless.setBackgroundListener([&](bool on) { told.push_back(on); });
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(headless.pumpEvents());
    EXPECT_TRUE(told.empty());
}

}  // namespace
}  // namespace bw
