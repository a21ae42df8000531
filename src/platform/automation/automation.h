#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/time.h"

namespace bw {

class Engine;
class GameObject;

// Drives the app from a text script, one command a line, through the same pointer path as a
// finger. Coordinates are canvas units (origin bottom-left), so scripts fit any window.
//   wait SECONDS | tap X Y | tap-object NAME | press X Y | move X Y | release X Y
//   drag X1 Y1 X2 Y2 SECONDS | shot FILE.png | expect-scene NAME | quit
class ScriptRunner {
  public:
    struct Command {
        std::string verb;
        std::vector<float> numbers;
        std::string text;
        int line = 0;
    };
    using Screenshot = std::function<bool(const std::filesystem::path&)>;

    // Nothing, with the reason in error, when a line cannot be understood.
    static std::optional<ScriptRunner> parse(const std::string& script, std::string* error);
    void setScreenshot(Screenshot shot) { shot_ = std::move(shot); }

    // Feeds the next input of the script; call once before each frame.
    void tick(Engine& engine);
    bool finished() const { return finished_; }
    int exitCode() const { return exitCode_; }

  private:
    void begin(Engine& engine, const Command& c);
    void fail(int code, const std::string& why);

    std::vector<Command> commands_;
    std::size_t next_ = 0;
    bool finished_ = false;
    int exitCode_ = 0;
    Screenshot shot_;
    // the command in progress
    double waitUntil_ = -1.0;
    int dragFrame_ = 0;
    int dragFrames_ = 0;
    Vec2 dragFrom_, dragTo_;
    bool releasePending_ = false;
    Vec2 releaseAt_;
};

// Seeded random taps, drags and multi-finger presses all over the screen. Now and then it
// taps a home button, so it wanders through every scene it can reach.
class Monkey {
  public:
    Monkey(std::uint64_t seed, int events) : random_(seed), remaining_(events) {}
    void tick(Engine& engine);
    bool finished() const { return remaining_ <= 0 && held_.empty() && !dragging_; }
    int eventsDone() const { return done_; }
    const std::vector<std::string>& scenesSeen() const { return seen_; }

  private:
    void startEvent(Engine& engine);
    Random random_;
    int remaining_;
    int done_ = 0;
    int idleFrames_ = 0;
    struct Held {
        int id;
        int frames;
        Vec2 screen;
    };
    std::vector<Held> held_;
    bool dragging_ = false;
    int dragFrame_ = 0, dragFrames_ = 0;
    Vec2 dragFrom_, dragTo_;
    std::vector<std::string> seen_;
};

// The first active object of that name that would receive a pointer at its centre.
GameObject* findTappable(Engine& engine, const std::string& name);
Vec2 objectCentre(const GameObject& object);

}  // namespace bw
