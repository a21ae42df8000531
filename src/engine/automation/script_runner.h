#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/automation/script_checks.h"
#include "engine/core/math.h"

namespace bw {

class Engine;

// Drives the app from a text script, one command a line, through the same pointer path as a
// finger. Coordinates are canvas units (origin bottom-left), so scripts fit any window. Whole
// lines starting with "#" are comments. The verbs are listed in the README; failures end the
// script with one error line and an exit code:
//   2 no input system, 3 expect-scene, 4 a named object is missing, 5 a file cannot be written,
//   6 expect, expect-count, expect-file or expect-pixel does not hold; the app gives 7 when it
//   quits before the script's end (unfinishedLine).
class ScriptRunner {
  public:
    struct Command {
        std::string verb;
        std::vector<float> numbers;
        std::vector<std::string> words;
        std::string text;  // the rest of the line, for verbs that take one
        CompareOp op = CompareOp::Equal;
        int line = 0;
    };
    using Screenshot = std::function<bool(const std::filesystem::path&)>;

    // Nothing, with "line N: why" in error, when a line cannot be understood.
    static std::optional<ScriptRunner> parse(const std::string& script, std::string* error);
    void setScreenshot(Screenshot shot) { shot_ = std::move(shot); }
    // Called before a shot or a dump, so a run that skips drawing still draws that frame.
    void setDrawFrame(std::function<void()> draw) { drawFrame_ = std::move(draw); }
    // What close-window does: the window's close request, as the window manager sends it.
    void setCloseWindow(std::function<void()> close) { closeWindow_ = std::move(close); }
    // What key does: a key press as the keyboard sends it; false for a key that does not exist.
    void setPressKey(std::function<bool(const std::string&)> press) {
        pressKey_ = std::move(press);
    }

    // What key-down and key-up do: only the press or only the release of a key.
    void setKeyEdge(std::function<bool(const std::string&, bool)> edge) {
        keyEdge_ = std::move(edge);
    }

    // Feeds the next input of the script; call once before each frame.
    void tick(Engine& engine);
    bool finished() const { return finished_; }
    // The line of the command running or next to run, while the script is not over.
    std::optional<int> unfinishedLine() const;
    // True while expect-quit waits, or is the next command: the app quitting now is what the
    // script asked for.
    bool quitExpected() const;
    int exitCode() const { return exitCode_; }

  private:
    void begin(Engine& engine, const Command& c);
    void pointerVerb(Engine& engine, const Command& c);
    void writeFile(Engine& engine, const Command& c);
    void runCheck(Engine& engine, const Command& c);
    bool busy() const;
    void startDrag(Engine& engine, Vec2 from, Vec2 to, float seconds);
    void check(const Command& c, const std::optional<std::string>& failure);
    void expectDuration(Engine& engine, const Command& c);
    // A moment of the run: game seconds, and wall seconds since the script began.
    struct Moment {
        double game = 0.0;
        double wall = 0.0;
    };
    Moment moment(const Engine& engine) const;
    void fail(int code, const std::string& why);

    std::vector<Command> commands_;
    std::size_t next_ = 0;
    bool finished_ = false;
    int exitCode_ = 0;
    Screenshot shot_;
    std::function<void()> drawFrame_;
    std::function<void()> closeWindow_;
    std::function<bool(const std::string&)> pressKey_;
    std::function<bool(const std::string&, bool)> keyEdge_;
    // the command in progress
    double waitUntil_ = -1.0;
    std::optional<int> quitLine_;  // the line of a running expect-quit
    double holdUntil_ = -1.0;
    int dragFrame_ = 0;
    int dragFrames_ = 0;
    Vec2 dragFrom_, dragTo_;
    // focus-by and wait-focus: the command, its presses so far and its deadline
    static constexpr int kMaxFocusPresses = 300;
    std::optional<std::size_t> focusCommand_;
    int focusPresses_ = 0;
    bool focusPressed_ = false;
    double focusUntil_ = -1.0;
    bool releasePending_ = false;
    Vec2 releaseAt_;
    std::optional<std::size_t> awaited_;  // the command of a running wait-until
    double awaitUntil_ = 0.0;
    // Game time of the last frame a running wait-until found unmet, and once it is met, that
    // time until the next command other than a check.
    double lastUnmet_ = 0.0;
    std::optional<double> endSeenAfter_;
    std::map<std::string, Moment> marks_;
    bool started_ = false;
    std::chrono::steady_clock::time_point wallStart_;
};

}  // namespace bw
