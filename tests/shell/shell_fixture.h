#pragma once

#include <string>

#include "engine/core/audio.h"
#include "engine/fakes/fake_device_info.h"
#include "shell/app.h"
#include "shell/central_control.h"
#include "shell/main_control.h"
#include "support/engine_fixture.h"

namespace bw::testing {

// The app's activities with "coming soon" stand-ins for their scenes: the shell's own tests
// open them without building them. A test of an activity registers its real scene over it.
ActivityList standInActivities();

// The engine with real (dummy-driver) audio and the app's catalogue (the activities as
// stand-ins), and the shell's static values as at a fresh launch.
class ShellTest : public EngineTest {
  protected:
    ShellTest();
    ~ShellTest() override;

    FakeDeviceInfo& device();
    AudioSystem& audio() { return *audio_; }

    // Launches as the app does and steps until the start scene is up and has started.
    void launch(AppOptions options = {});
    // Launches and waits for the home screen.
    void bootToHome() { launch(); }
    // Steps until that scene is active and its objects have started; fails the test if not.
    void waitForScene(const std::string& name);
    // As stepUntil, but every frame first lets the pending asset loads finish, so a run does
    // not depend on how fast the loader's thread is.
    bool stepUntilLoaded(const std::function<bool()>& condition, int maxFrames = 600);

    CentralControl& central();
    MainControl& home();
    CentralBGMControl& bgm() { return *central().CentralBGM(); }
    AudioSource& music() { return *bgm().source(); }
    AudioSource& clickSource();
    // Time of the frame in which the active scene's objects started.
    double sceneStartedAt() const { return sceneStartedAt_; }

  private:
    AudioSystem* audio_ = nullptr;
    double sceneStartedAt_ = 0.0;
};

}  // namespace bw::testing
