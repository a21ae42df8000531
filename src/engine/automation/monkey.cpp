/*
 * Plays the app with seeded random touches and sums up the run in a report with an exit code. tick
 * drives it: it takes in new log lines and the current scene, moves or lifts the fingers that are
 * down, and starts a new event only when none is down and some quiet frames have passed. press and
 * startDrag put fingers down; held_ and the drag fields tell tick when to lift them. The choices
 * are drawn from random_ in sequence, so one draw more or less changes the rest of a run. Running
 * totals are mirrored in live_, where the crash handler reads them.
 */
#include "engine/automation/monkey.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include "engine/automation/pointer_targets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/input.h"

namespace bw {

namespace {

// Separate ids keep a tap, a drag and the several fingers (10 to 13) from lifting one another.
constexpr int kTapPointer = 1;
constexpr int kDragPointer = 2;
constexpr int kFirstFinger = 10;
constexpr std::size_t kErrorsKept = 5;
constexpr float kEdgeBand = 60.0f;   // canvas units from the border that count as "near"
constexpr int kLongHoldFrames = 60;  // a second and more at the fixed step
constexpr std::pair<int, int> kPauseFrames{60, 240};  // 1 to 4 s at the fixed step

// Each start scene its own path from one seed (FNV-1a: the same on every build).
std::uint64_t mixSeed(std::uint64_t seed, const std::string& scene) {
    // Without a start scene the seed is used as given.
    if (scene.empty()) return seed;
    std::uint64_t h = 1469598103934665603ull;
    // As unsigned char, because a signed one above 127 would be sign-extended and give a different
    // hash on some platforms.
    for (unsigned char c : scene) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return seed ^ h;
}

// Part of a name is enough, in either letter case: "BtnBack" matches, and so does "Background".
bool looksLikeWayBack(const std::string& name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* word : {"close", "back", "home", "exit", "cancel"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

std::string fixed(double v, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

}  // namespace

// ---------------------------------------------------------------- the report

double MonkeyReport::eventsPerSecond() const {
    // Wall time is zero until a second tick has run, and dividing by it would give no usable rate.
    return wallSeconds > 0.0 ? events / wallSeconds : 0.0;
}

int MonkeyReport::exitCode() const {
    return errorLines > 0 || stuck() || !sceneAtEnd ? 1 : 0;
}

std::vector<std::string> MonkeyReport::lines() const {
    std::vector<std::string> out;
    out.push_back("monkey: " + std::to_string(events) + " events in " + fixed(wallSeconds, 1) +
                  " s of wall time (" + fixed(eventsPerSecond(), 1) + " events/s)");
    out.push_back("monkey: error lines: " + std::to_string(errorLines));
    for (const auto& e : firstErrors)
        out.push_back("monkey:   " + e);
    std::string scenes;
    for (const auto& s : scenesVisited)
        scenes += " " + s;
    out.push_back("monkey: scenes visited: " + std::to_string(scenesVisited.size()) + scenes);
    for (const auto& c : perScene)
        out.push_back("monkey:   scene " + c.scene + ": " + std::to_string(c.events) + " events, " +
                      std::to_string(c.objectsTapped) + " objects tapped");
    // Strictly more events are needed to take over, so in a tie the scene listed first is named.
    const SceneCounts* most = nullptr;
    for (const auto& c : perScene)
        if (!most || c.events > most->events) most = &c;
    // The events test guards the division. 150 of 200 events is shown as 75.0%.
    if (most && events > 0)
        out.push_back("monkey: most events in one scene: " +
                      fixed(100.0 * most->events / events, 1) + "% in " + most->scene);
    out.push_back("monkey: returns home: " + std::to_string(returnsHome));
    out.push_back("monkey: game time: " + fixed(gameSeconds / 3600.0, 2) + " h");
    for (const auto& [name, n] : counted)
        out.push_back("monkey: " + name + ": " + std::to_string(n));
    out.push_back("monkey: longest stay in one scene: " + fixed(longestStay, 1) +
                  " s of game time" + (longestStayScene.empty() ? "" : " in " + longestStayScene));
    // The same three tests as in exitCode, put into words; a test added there needs its reason
    // here. Each reason begins with a comma and a space, and substr(2) drops the first pair.
    std::string why;
    if (errorLines > 0) why += ", error lines";
    if (stuck())
        why += ", stuck in " + longestStayScene + " for more than " + fixed(stuckLimit, 0) + " s";
    if (!sceneAtEnd) why += ", no active scene at the end";
    out.push_back("monkey: exit code " + std::to_string(exitCode()) +
                  (why.empty() ? "" : " (" + why.substr(2) + ")"));
    return out;
}

// ---------------------------------------------------------------- the run

Monkey::Monkey(std::uint64_t seed, int events) : Monkey(seed, events, Options{}) {}

// The initialisers after the first read options_, since the parameter has been moved from by then.
// That holds only while options_ is declared ahead of random_ and counts_.
Monkey::Monkey(std::uint64_t seed, int events, Options options)
    : options_(std::move(options)),
      random_(mixSeed(seed, options_.startScene)),
      remaining_(events),
      log_(std::make_unique<LogCapture>(LogCapture::Echo::ToStderr)),
      counts_(options_.counted.size(), 0) {}

Monkey::~Monkey() = default;

void Monkey::countErrors() {
    // Relies on take() handing over each line once; a line seen twice would be counted twice.
    for (const std::string& line : log_->take()) {
        // Searched before the error filter below, so a counted phrase is found in lines of other
        // levels too.
        for (std::size_t i = 0; i < counts_.size(); ++i)
            if (line.find(options_.counted[i].second) != std::string::npos) ++counts_[i];
        // Searching backwards from position 0 tests only the start of the line, so "[error]" later
        // in the text does not count.
        if (line.rfind("[error]", 0) != 0) continue;
        ++errorLines_;
        if (firstErrors_.size() < kErrorsKept) firstErrors_.push_back(line);
    }
    live_.errorLines = errorLines_;
}

void Monkey::trackScene(Engine& engine) {
    const double now = engine.clock().time();
    lastTime_ = now;
    std::string scene = engine.activeSceneName();
    if (scene != scene_) {
        // scene_ is empty at the first tick, so a run that starts at home does not begin with a
        // return.
        if (scene == options_.homeScene && !scene_.empty() && scene_ != options_.homeScene)
            ++returnsHome_;
        scene_ = scene;
        sceneSince_ = now;
        if (std::find(seen_.begin(), seen_.end(), scene) == seen_.end()) seen_.push_back(scene);
    }
    // Measured in game time and on each tick, not on leaving, so a stay that lasts to the end of
    // the run counts as well.
    double stay = now - sceneSince_;
    if (stay > longestStay_) {
        longestStay_ = stay;
        longestStayScene_ = scene_;
    }
    live_.scenesVisited = static_cast<long>(seen_.size());
    live_.returnsHome = returnsHome_;
    live_.longestStayMs = static_cast<long>(longestStay_ * 1000.0);
}

// Adds the scene at its first mention, so the report lists scenes in the order they were first
// tallied.
Monkey::SceneTally& Monkey::tally(const std::string& scene) {
    for (auto& t : tallies_)
        if (t.scene == scene) return t;
    tallies_.push_back({scene, 0, {}});
    return tallies_.back();
}

void Monkey::noteReceiver(Engine& engine, Vec2 screen) {
    if (GameObject* o = receiverAt(engine, screen)) tally(scene_).tapped.insert(objectPath(*o));
}

bool Monkey::avoided(const GameObject& object) const {
    // Parents count too: naming a panel in neverPress rules out whatever lies beneath it in the
    // tree.
    for (const GameObject* o = &object; o; o = o->parent())
        if (std::find(options_.neverPress.begin(), options_.neverPress.end(), o->name()) !=
            options_.neverPress.end())
            return true;
    return false;
}

bool Monkey::avoided(Engine& engine, Vec2 screen) const {
    if (options_.neverPress.empty()) return false;
    // Asks what the finger would hit at this point, since another object may cover the one that
    // was aimed at.
    GameObject* hit = engine.subsystem<EventSystem>()->raycast(screen);
    return hit && avoided(*hit);
}

// Nothing happens where a finger would press a button to avoid.
void Monkey::press(Engine& engine, int id, Vec2 canvas, int frames) {
    Vec2 p = engine.worldToScreen(canvas);
    if (avoided(engine, p)) return;
    // Noted before the press, which may itself change what lies under the finger.
    noteReceiver(engine, p);
    engine.subsystem<EventSystem>()->pointerDown(id, p);
    // tick counts frames down and lifts the finger at this same point; a value of 1 means at the
    // next tick.
    held_.push_back({id, frames, p});
}

void Monkey::tapAt(Engine& engine, Vec2 canvas) {
    press(engine, kTapPointer, canvas, 1);
}

void Monkey::startDrag(Engine& engine, Vec2 from, Vec2 to, int frames) {
    dragFrom_ = from;
    dragTo_ = to;
    dragFrames_ = frames;
    dragFrame_ = 0;
    Vec2 p = engine.worldToScreen(from);
    // Only the starting point is tested. Leaving here keeps dragging_ false, which tells carry
    // that no drag began.
    if (avoided(engine, p)) return;
    dragging_ = true;
    noteReceiver(engine, p);
    engine.subsystem<EventSystem>()->pointerDown(kDragPointer, p);
}

// Somewhere inside the object's rectangle, off its very border, kept on the canvas.
Vec2 Monkey::pointIn(const GameObject& object, Vec2 canvas) {
    auto c = object.worldCorners();
    // The box around the corners, built by minimum and maximum, so a turned or mirrored object
    // still has lo below hi. For x from 100 to 200 the point falls between 115 and 185.
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& v : c) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
    }
    Vec2 p{lerp(lo.x, hi.x, random_.range(0.15f, 0.85f)),
           lerp(lo.y, hi.y, random_.range(0.15f, 0.85f))};
    // An object may reach past the canvas, and a point out there could not be touched.
    return {std::clamp(p.x, 0.0f, canvas.x), std::clamp(p.y, 0.0f, canvas.y)};
}

Vec2 Monkey::anywhere(Vec2 canvas) {
    return {random_.range(0.0f, canvas.x), random_.range(0.0f, canvas.y)};
}

Vec2 Monkey::nearEdge(Vec2 canvas) {
    Vec2 p = anywhere(canvas);
    // One coordinate stays random and the other is set this far from a border: on a canvas 1000
    // wide, a band of 20 gives x = 20 or x = 980.
    float band = random_.range(0.0f, kEdgeBand);
    switch (random_.range(0, 4)) {
        case 0:
            p.x = band;
            break;
        case 1:
            p.x = canvas.x - band;
            break;
        case 2:
            p.y = band;
            break;
        default:
            p.y = canvas.y - band;
    }
    return p;
}

// Drags a random object with one tag onto one with the paired tag. False means that no pair was
// found and the caller should choose another drag; true means the event is spent, even if an
// avoided object kept the drag from starting.
bool Monkey::carry(Engine& engine, Vec2 canvas) {
    if (options_.carryOnto.empty()) return false;
    const auto& [thing, place] = options_.carryOnto[static_cast<std::size_t>(
        random_.range(0, static_cast<int>(options_.carryOnto.size())))];
    const std::vector<GameObject*> things = taggedObjects(engine, thing);
    const std::vector<GameObject*> places = taggedObjects(engine, place);
    if (things.empty() || places.empty()) return false;
    const GameObject& from =
        *things[static_cast<std::size_t>(random_.range(0, static_cast<int>(things.size())))];
    const GameObject& to =
        *places[static_cast<std::size_t>(random_.range(0, static_cast<int>(places.size())))];
    // Picked up and set down as a child does, not flung in a frame or two.
    startDrag(engine, objectCentre(from), pointIn(to, canvas), random_.range(10, 40));
    if (!dragging_) return true;
    tally(scene_).tapped.insert(objectPath(from));
    tally(scene_).tapped.insert(objectPath(to));
    return true;
}

// Tries the names in waysBack first, in their order of preference; then, away from home, objects
// whose names suggest a way back; then whatever is tappable. Returns false only when nothing may
// be tapped.
bool Monkey::takeWayBack(Engine& engine) {
    std::vector<GameObject*> tappable = tappableObjects(engine);
    std::erase_if(tappable, [this](const GameObject* o) { return avoided(*o); });
    if (tappable.empty()) return false;
    for (const std::string& name : options_.waysBack)
        for (GameObject* o : tappable)
            if (o->name() == name) {
                tapAt(engine, objectCentre(*o));
                return true;
            }
    if (engine.activeSceneName() != options_.homeScene) {
        std::vector<GameObject*> alike;
        for (GameObject* o : tappable)
            if (looksLikeWayBack(o->name())) alike.push_back(o);
        // Narrowed only if something matched, so the pick below has at least one object to choose
        // from.
        if (!alike.empty()) tappable = std::move(alike);
    }
    // At home anything tappable leads on; elsewhere it may at least open the way.
    GameObject* pick =
        tappable[static_cast<std::size_t>(random_.range(0, static_cast<int>(tappable.size())))];
    tapAt(engine, objectCentre(*pick));
    return true;
}

void Monkey::startEvent(Engine& engine) {
    const Vec2 canvas = engine.canvasSize();
    // Counted before anything is pressed, so an event held back by neverPress is spent too and the
    // run still comes to its end.
    --remaining_;
    ++done_;
    live_.events = done_;
    ++tally(scene_).events;
    // One draw from 0 to 99 sets the shares: 5 for the way back, 40 taps, 15 drags onto something,
    // 8 long holds, 10 with several fingers, 10 near an edge, 7 taps anywhere and 5 blind drags. A
    // way back that finds nothing falls through to a tap.
    const int kind = random_.range(0, 100);
    // Early on, the first scene naturally holds nearly all events, so the share is judged only
    // from 200 on. With a share of 0.5, a scene is crowded at 300 events once it has more than 150
    // of them.
    const bool crowded = done_ >= 200 && tally(scene_).events > options_.sceneShare * done_;
    const bool longStay = crowded || lastTime_ - sceneSince_ > options_.tryHarderAfter;
    // Flips on each event of a long stay, so every second one seeks the way out and those between
    // remain ordinary input.
    if (longStay) tryWayBackNext_ = !tryWayBackNext_;
    if ((kind < 5 || (longStay && tryWayBackNext_)) && takeWayBack(engine)) return;

    // Mostly what the screen offers; a share of blind input keeps the rest of it honest.
    std::vector<GameObject*> targets = tappableObjects(engine);
    std::erase_if(targets, [this](const GameObject* o) { return avoided(*o); });
    auto pick = [&](const std::vector<GameObject*>& from) -> GameObject* {
        if (from.empty()) return nullptr;
        return from[static_cast<std::size_t>(random_.range(0, static_cast<int>(from.size())))];
    };
    // Falls back to a random point when the screen offers no target.
    auto onScreen = [&] {
        GameObject* o = pick(targets);
        return o ? pointIn(*o, canvas) : anywhere(canvas);
    };
    if (kind < 45) {  // a tap on something that takes taps
        press(engine, kTapPointer, onScreen(), random_.range(1, 4));
    } else if (kind < 60) {  // a drag: a thing onto its place, or from a drag area anywhere
        // Two times in three a carry is tried first; when it finds no pair, the drag starts from a
        // drag area, or from a tappable object if there is none.
        if (random_.range(0, 3) != 0 && carry(engine, canvas)) return;
        GameObject* area = pick(dragAreas(engine));
        Vec2 from = area ? pointIn(*area, canvas) : onScreen();
        startDrag(engine, from, random_.range(0, 2) == 0 ? onScreen() : anywhere(canvas),
                  random_.range(3, 40));
    } else if (kind < 68) {  // a long hold
        press(engine, kTapPointer, onScreen(), random_.range(kLongHoldFrames, 3 * kLongHoldFrames));
    } else if (kind < 78) {  // several fingers at once
        // Two to four fingers, each with its own hold time, so they lift at different ticks. The
        // next event waits for the last of them.
        const int fingers = random_.range(2, 5);
        for (int f = 0; f < fingers; ++f) {
            Vec2 p = random_.range(0, 3) == 0 ? anywhere(canvas) : onScreen();
            press(engine, kFirstFinger + f, p, random_.range(1, 30));
        }
    } else if (kind < 88) {  // near an edge, where the chrome and the corner buttons sit
        press(engine, kTapPointer, nearEdge(canvas), random_.range(1, 4));
    } else if (kind < 95) {  // anywhere at all
        press(engine, kTapPointer, anywhere(canvas), random_.range(1, 4));
    } else {
        startDrag(engine, anywhere(canvas), anywhere(canvas), random_.range(3, 40));
    }
}

void Monkey::tick(Engine& engine) {
    auto wallNow = std::chrono::steady_clock::now();
    // The clock starts at the first tick, so loading before it does not lower the event rate.
    if (!wallStart_) wallStart_ = wallNow;
    wallEnd_ = wallNow;
    // Both come before any input: a new event is tallied under scene_, which must name the scene
    // now showing.
    countErrors();
    trackScene(engine);
    EventSystem* events = engine.subsystem<EventSystem>();
    if (!events) {
        logError("monkey: no input system");
        // Without input no event can ever be sent, so the rest are given up instead of waited for.
        remaining_ = 0;
        return;
    }
    for (auto& h : held_)
        if (--h.frames <= 0) events->pointerUp(h.id, h.screen);
    std::erase_if(held_, [](const Held& h) { return h.frames <= 0; });
    if (dragging_) {
        // With dragFrames_ at 3, three ticks move the finger to one third, two thirds and the end,
        // and the fourth lifts it there. The object under the end thus sees the finger arrive
        // before it is released.
        if (++dragFrame_ <= dragFrames_) {
            float t = static_cast<float>(dragFrame_) / static_cast<float>(dragFrames_);
            events->pointerMove(kDragPointer, engine.worldToScreen(lerp(dragFrom_, dragTo_, t)));
        } else {
            events->pointerUp(kDragPointer, engine.worldToScreen(dragTo_));
            dragging_ = false;
        }
        return;
    }
    if (remaining_ <= 0 || !held_.empty()) return;
    // A few quiet frames between events let animations and timed calls run.
    if (++idleFrames_ < 3) return;
    // paused_ stops a second pause from being drawn right after the first, so an event always
    // follows a pause.
    if (!paused_ && options_.pausePercent > 0 && random_.range(0, 100) < options_.pausePercent) {
        paused_ = true;
        // The pause is a negative count: from -60, the 63rd tick from here brings it to 3 and lets
        // the event start.
        idleFrames_ = -random_.range(kPauseFrames.first, kPauseFrames.second);
        return;
    }
    paused_ = false;
    idleFrames_ = 0;
    startEvent(engine);
}

MonkeyReport Monkey::report(const Engine* engine) {
    // Takes in what was logged since the last tick, so late errors still reach the exit code.
    countErrors();
    MonkeyReport r;
    r.events = done_;
    if (wallStart_) r.wallSeconds = std::chrono::duration<double>(wallEnd_ - *wallStart_).count();
    r.errorLines = errorLines_;
    r.firstErrors = firstErrors_;
    r.scenesVisited = seen_;
    r.returnsHome = returnsHome_;
    r.longestStay = longestStay_;
    r.longestStayScene = longestStayScene_;
    r.stuckLimit = options_.stuckLimit;
    for (const auto& t : tallies_)
        r.perScene.push_back({t.scene, t.events, static_cast<int>(t.tapped.size())});
    // counts_ runs parallel to options_.counted, so one index gives both the label and its number.
    for (std::size_t i = 0; i < counts_.size(); ++i)
        r.counted.emplace_back(options_.counted[i].first, counts_[i]);
    r.gameSeconds = lastTime_;
    if (engine) r.sceneAtEnd = engine->activeScene() != nullptr;
    return r;
}

// ---------------------------------------------------------------- a crash mid-run

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// A signal handler is passed no object, so the counters are reached through this global. It is
// null while there is nothing to report.
std::atomic<const Monkey::Live*> gLive{nullptr};
// In the order of kFatalSignals; the same index saves a handler and puts it back.
struct sigaction gPrevious[std::size(kFatalSignals)];

// Only async-signal-safe calls from here on: no allocation, no stdio.
struct SignalText {
    // A fixed buffer inside the object. Text beyond 512 characters is dropped, and there is no
    // closing zero, so length must go with it.
    char text[512];
    std::size_t length = 0;
    void add(const char* s) {
        while (*s && length < sizeof text)
            text[length++] = *s++;
    }
    void add(long v) {
        char digits[24];
        int n = 0;
        bool negative = v < 0;
        // Subtracting as unsigned also works for the smallest long, whose negation would overflow.
        unsigned long u =
            negative ? 0ul - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
        // The body runs at least once, so 0 gives "0". Digits come out last first: 305 is stored
        // as 5, 0, 3 and copied backwards below.
        do {
            digits[n++] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u && n < 23);
        if (negative) add("-");
        while (n > 0 && length < sizeof text)
            text[length++] = digits[--n];
    }
};

void onFatalSignal(int signal) {
    const int savedErrno = errno;
    // Taking the pointer and leaving null lets only one signal print the report, even if a second
    // arrives meanwhile.
    if (const Monkey::Live* live = gLive.exchange(nullptr)) {
        SignalText t;
        t.add("monkey: crashed (signal ");
        t.add(static_cast<long>(signal));
        t.add(") after ");
        t.add(live->events.load());
        t.add(" events; error lines: ");
        t.add(live->errorLines.load());
        t.add(", scenes visited: ");
        t.add(live->scenesVisited.load());
        t.add(", returns home: ");
        t.add(live->returnsHome.load());
        t.add(", longest stay in one scene: ");
        t.add(live->longestStayMs.load() / 1000);
        t.add(" s; exit code non-zero\n");
        for (int fd : {STDOUT_FILENO, STDERR_FILENO})
            if (write(fd, t.text, t.length) < 0) break;
    }
    // Die of it as before (or let the sanitizers report it).
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
        if (kFatalSignals[i] == signal) sigaction(signal, &gPrevious[i], nullptr);
    errno = savedErrno;
    // The signal is blocked while its own handler runs, so this one stays pending and reaches the
    // restored handler once this function returns.
    raise(signal);
}

}  // namespace

MonkeyCrashReport::MonkeyCrashReport(const Monkey& monkey) {
    // Set before the handlers go in, so a crash right after has counters to print. The monkey must
    // outlive this object.
    gLive = &monkey.live();
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
        sigaction(kFatalSignals[i], &action, &gPrevious[i]);
}

MonkeyCrashReport::~MonkeyCrashReport() {
    // Cleared first, so a signal that arrives while the old handlers are being put back no longer
    // reads the monkey's counters.
    gLive = nullptr;
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
        sigaction(kFatalSignals[i], &gPrevious[i], nullptr);
}

}  // namespace bw
