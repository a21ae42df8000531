#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/time.h"

namespace bw {

class Engine;
class GameObject;
class LogCapture;

// What a monkey run found. Any error line, any stay in one scene longer than the limit (in game
// time) or no scene at the end fails the run.
struct MonkeyReport {
    int events = 0;
    double wallSeconds = 0.0;
    int errorLines = 0;
    std::vector<std::string> firstErrors;  // a few, to start looking from
    std::vector<std::string> scenesVisited;
    int returnsHome = 0;
    double longestStay = 0.0;  // game seconds
    std::string longestStayScene;
    double stuckLimit = 60.0;
    bool sceneAtEnd = true;
    // Per scene, in the order first visited: the events started there and the distinct
    // objects (by path) that its presses reached.
    struct SceneCounts {
        std::string scene;
        int events = 0;
        int objectsTapped = 0;
    };
    std::vector<SceneCounts> perScene;
    // How often each counted log line came, in the order the options name them.
    std::vector<std::pair<std::string, int>> counted;
    double gameSeconds = 0.0;

    double eventsPerSecond() const;
    bool stuck() const { return longestStay > stuckLimit; }
    int exitCode() const;
    // "monkey: N events in S s of wall time (E events/s)" and the rest, one line each; a line
    // "monkey:   scene NAME: N events, M objects tapped" for each scene, and the largest share
    // of the events that one scene took.
    std::vector<std::string> lines() const;
};

// Seeded random input spread over what is on screen: taps on the objects that take them, drags
// over drag areas, long holds, several fingers at once, taps near the edges and now and then
// anywhere at all. Now and then, and often once it has stayed long in one scene, it takes a
// way back: a close button of an overlay, else the home button, else anything named like a way
// back. At home it leaves by tapping whatever is tappable, so it wanders through every scene
// it can reach. The start scene is mixed into the seed, so each start walks its own way.
class Monkey {
  public:
    struct Options {
        std::string homeScene = "MainScene";
        // Names of the buttons that lead back, the most urgent first (overlays before home).
        std::vector<std::string> waysBack = {"backMain"};
        // Names of buttons it never presses (the app's own quit would end the run early).
        std::vector<std::string> neverPress;
        double stuckLimit = 60.0;      // game seconds in one scene that fail the run
        double tryHarderAfter = 20.0;  // game seconds in one scene before it keeps trying
        std::string startScene;        // mixed into the seed; empty leaves the seed as it is
        // Tags of things to carry and of where to put them: a share of drags takes one (a
        // palette's note) onto the other (a stave's slot), as a child composing does.
        std::vector<std::pair<std::string, std::string>> carryOnto;
        // Above this share of all events so far, a scene is left as after a long stay, so that
        // no screen (four games share one) takes the run over.
        double sceneShare = 0.3;
        // Now and then, before this share (in percent) of events, it waits 1 to 4 s, as a child
        // watches what a tap did; timed surprises and slow animations get their turn.
        int pausePercent = 0;
        // Things to count in the report: a name and a text that the log line holds.
        std::vector<std::pair<std::string, std::string>> counted;
    };

    Monkey(std::uint64_t seed, int events);
    Monkey(std::uint64_t seed, int events, Options options);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    void tick(Engine& engine);
    bool finished() const { return remaining_ <= 0 && held_.empty() && !dragging_; }
    int eventsDone() const { return done_; }
    // The report so far; with the engine it also checks that a scene is active.
    MonkeyReport report(const Engine* engine = nullptr);

    // Counters a fatal signal handler may read.
    struct Live {
        std::atomic<long> events{0};
        std::atomic<long> errorLines{0};
        std::atomic<long> scenesVisited{0};
        std::atomic<long> returnsHome{0};
        std::atomic<long> longestStayMs{0};
    };
    const Live& live() const { return live_; }

  private:
    void startEvent(Engine& engine);
    void trackScene(Engine& engine);
    void countErrors();
    bool takeWayBack(Engine& engine);
    void tapAt(Engine& engine, Vec2 canvas);
    // One finger down at a canvas point for that many frames; notes what it reached.
    void press(Engine& engine, int id, Vec2 canvas, int frames);
    void startDrag(Engine& engine, Vec2 from, Vec2 to, int frames);
    // A drag of a tagged thing onto its place (Options::carryOnto); false when the screen
    // has none.
    bool carry(Engine& engine, Vec2 canvas);
    void noteReceiver(Engine& engine, Vec2 screen);
    bool avoided(Engine& engine, Vec2 screen) const;
    bool avoided(const GameObject& object) const;
    Vec2 pointIn(const GameObject& object, Vec2 canvas);
    Vec2 anywhere(Vec2 canvas);
    Vec2 nearEdge(Vec2 canvas);
    struct SceneTally {
        std::string scene;
        int events = 0;
        std::set<std::string> tapped;
    };
    SceneTally& tally(const std::string& scene);

    Options options_;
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
    bool tryWayBackNext_ = false;
    bool paused_ = false;  // the pause before the next event is done

    std::unique_ptr<LogCapture> log_;
    int errorLines_ = 0;
    std::vector<std::string> firstErrors_;
    std::vector<int> counts_;
    std::vector<std::string> seen_;
    std::vector<SceneTally> tallies_;  // in the order first visited
    std::string scene_;
    double sceneSince_ = 0.0;
    double lastTime_ = 0.0;
    int returnsHome_ = 0;
    double longestStay_ = 0.0;
    std::string longestStayScene_;
    std::optional<std::chrono::steady_clock::time_point> wallStart_;
    std::chrono::steady_clock::time_point wallEnd_;
    Live live_;
};

// While alive, a fatal signal (a crash, an abort) prints the monkey's report so far to stdout
// and stderr before the process dies of it as it would have.
class MonkeyCrashReport {
  public:
    explicit MonkeyCrashReport(const Monkey& monkey);
    ~MonkeyCrashReport();
    MonkeyCrashReport(const MonkeyCrashReport&) = delete;
    MonkeyCrashReport& operator=(const MonkeyCrashReport&) = delete;
};

}  // namespace bw
