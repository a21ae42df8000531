#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/fakes/recording_analytics.h"
#include "engine/fakes/recording_url_opener.h"

namespace bw::testing {

// A fresh temporary folder, removed with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Starts the engine with the recording fakes, a temporary data folder and the fixed clock.
// Subclasses add the subsystems they need (input, video, audio, physics) in SetUp.
class EngineTest : public ::testing::Test {
  protected:
    EngineTest();
    ~EngineTest() override;

    Engine& engine() { return *engine_; }
    Services& services() { return engine_->services(); }
    SettingsStore& settings() { return *services().settings; }
    RecordingAnalytics& analytics();
    RecordingUrlOpener& urls();
    LogCapture& logs() { return *logs_; }
    const std::filesystem::path& dataDir() const { return data_.path(); }

    // Registers a scene under name and opens it at once.
    Scene& openScene(const std::string& name, SceneBuilder builder);

    // From now on frames come as in a window: the clock reads their real times, which are
    // irregular (early, late and dropped frames), instead of the fixed step.
    void useIrregularFrames();
    void stepFrames(int frames);
    // Steps whole frames until at least seconds of game time have passed.
    void stepSeconds(double seconds);
    // Steps until the condition holds or maxFrames passed; returns whether it held.
    bool stepUntil(const std::function<bool()>& condition, int maxFrames = 600);
    // Lets pending asset loads finish and delivers them.
    void settleAssets();

    // Pointer input through the same path as real fingers, at canvas points (origin bottom
    // left, y up) or at the centre of a named object.
    void press(Vec2 canvas, int pointer = -1);
    void move(Vec2 canvas, int pointer = -1);
    void release(Vec2 canvas, int pointer = -1);
    void tap(Vec2 canvas, int pointer = -1);
    // Taps the first active object of that name; fails the test when there is none.
    void tapObject(const std::string& name);
    void drag(Vec2 from, Vec2 to, double seconds, int pointer = -1);
    Vec2 centreOf(const GameObject& object) const;

  private:
    void frame();

    bool irregular_ = false;
    double realNow_ = 0.0;
    std::size_t gap_ = 0;
    TempDir data_;
    std::unique_ptr<LogCapture> logs_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace bw::testing
