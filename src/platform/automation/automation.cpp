/*
 * Drives the program with simulated pointer input, either from a script or at random.
 * ScriptRunner::parse checks a whole script before anything runs, and each tick then finishes the
 * step in progress or starts further commands. Monkey ticks the same way but invents its taps,
 * drags and multi-finger touches. Both need the engine's EventSystem and convert points with
 * worldToScreen before sending them. Gestures span several ticks, so their progress is kept in
 * members between calls.
 */
#include "platform/automation/automation.h"

#include <algorithm>
#include <sstream>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/input.h"

namespace bw {

namespace {

EventSystem* eventsOf(Engine& engine) {
    return engine.subsystem<EventSystem>();
}

// Monkey uses the ids 1, 2 and from 10 up, so the two never share a pointer.
constexpr int kScriptPointer = 0;

// The shape parse() demands after a verb: first that many numbers, then, if `text` is set, the
// rest of the line, which must not be blank.
struct Syntax {
    const char* verb;
    int numbers;
    bool text;
};
constexpr Syntax kSyntax[] = {{"wait", 1, false},  {"tap", 2, false},  {"tap-object", 0, true},
                              {"press", 2, false}, {"move", 2, false}, {"release", 2, false},
                              {"drag", 5, false},  {"shot", 0, true},  {"expect-scene", 0, true},
                              {"quit", 0, false}};

}  // namespace

Vec2 objectCentre(const GameObject& object) {
    auto c = object.worldCorners();
    // The middle of corners 0 and 2, which is the centre only as long as worldCorners() returns
    // those two as a diagonal.
    return (c[0] + c[2]) * 0.5f;
}

GameObject* findTappable(Engine& engine, const std::string& name) {
    EventSystem* events = eventsOf(engine);
    for (GameObject* o : engine.findAll(name)) {
        if (!o->activeInHierarchy()) continue;
        if (!events) return o;
        GameObject* hit = events->raycast(engine.worldToScreen(objectCentre(*o)));
        // The ray may meet a label inside the button or a parent that takes the input, so
        // relatives in both directions count. An object covered by something unrelated is passed
        // over, and the next one of that name is tried.
        if (hit && (hit == o || hit->isChildOf(*o) || o->isChildOf(*hit))) return o;
    }
    return nullptr;
}

std::optional<ScriptRunner> ScriptRunner::parse(const std::string& script, std::string* error) {
    ScriptRunner runner;
    std::istringstream in(script);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Whole-line comments only: "#" is also a key of the dialer.
        auto first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] == '#') continue;
        std::istringstream words(line);
        Command c;
        c.line = number;
        // Blank lines hold no verb and are skipped, yet they still count towards the line numbers
        // in messages.
        if (!(words >> c.verb)) continue;
        const Syntax* syntax = nullptr;
        for (const auto& s : kSyntax)
            if (c.verb == s.verb) syntax = &s;
        if (!syntax) {
            if (error) *error = "line " + std::to_string(number) + ": unknown command " + c.verb;
            return std::nullopt;
        }
        for (int i = 0; i < syntax->numbers; ++i) {
            float v;
            // "tap 100" fails here on the second number, and the whole script is rejected.
            if (!(words >> v)) {
                if (error)
                    *error = "line " + std::to_string(number) + ": " + c.verb + " needs " +
                             std::to_string(syntax->numbers) + " numbers";
                return std::nullopt;
            }
            c.numbers.push_back(v);
        }
        if (syntax->text) {
            // Takes the rest of the line with its inner spaces, so "tap-object Play Button" looks
            // for "Play Button". Trailing blanks are then cut, including the carriage return of a
            // Windows line ending.
            std::getline(words >> std::ws, c.text);
            while (!c.text.empty() && std::isspace(static_cast<unsigned char>(c.text.back())))
                c.text.pop_back();
            if (c.text.empty()) {
                if (error)
                    *error = "line " + std::to_string(number) + ": " + c.verb + " needs a name";
                return std::nullopt;
            }
        }
        runner.commands_.push_back(std::move(c));
    }
    return runner;
}

// The first failure ends the script. The codes tell the causes apart: 2 no input system, 3 wrong
// scene, 4 nothing to tap, 5 no screenshot.
void ScriptRunner::fail(int code, const std::string& why) {
    logError("script: " + why);
    exitCode_ = code;
    finished_ = true;
}

void ScriptRunner::tick(Engine& engine) {
    if (finished_) return;
    EventSystem* events = eventsOf(engine);
    if (!events) return fail(2, "no input system");
    auto toScreen = [&](Vec2 canvas) { return engine.worldToScreen(canvas); };

    // Unfinished steps come before new commands. A tap goes down in one tick and up in the next,
    // and the command after it waits for a further tick.
    if (releasePending_) {
        events->pointerUp(kScriptPointer, toScreen(releaseAt_));
        releasePending_ = false;
        return;
    }
    if (dragFrames_ > 0) {
        if (dragFrame_ < dragFrames_) {
            ++dragFrame_;
            // With dragFrames_ at 4, four ticks move to 0.25, 0.5, 0.75 and 1 of the way, and a
            // fifth lifts the pointer at the end point.
            float t = static_cast<float>(dragFrame_) / static_cast<float>(dragFrames_);
            events->pointerMove(kScriptPointer, toScreen(lerp(dragFrom_, dragTo_, t)));
        } else {
            events->pointerUp(kScriptPointer, toScreen(dragTo_));
            dragFrames_ = 0;
        }
        return;
    }
    if (waitUntil_ >= 0.0) {
        // The small margin keeps rounding in the summed clock from costing an extra tick. Once the
        // time is reached, the next command starts in this same tick.
        if (engine.clock().time() + 1e-6 < waitUntil_) return;
        waitUntil_ = -1.0;
    }
    // Commands that take no frame run back to back.
    while (next_ < commands_.size() && !finished_) {
        const Command& c = commands_[next_++];
        begin(engine, c);
        // The command has left work for later ticks, so the rest must wait, or the next command
        // would overwrite its state.
        if (waitUntil_ >= 0.0 || releasePending_ || dragFrames_ > 0) return;
        // These finish at once but still end the tick, so that each pointer event gets a tick of
        // its own.
        if (c.verb == "press" || c.verb == "move" || c.verb == "release") return;
    }
    // Not reached while a last tap, drag or wait is still pending, so the script ends only after
    // that is done.
    if (next_ >= commands_.size()) finished_ = true;
}

void ScriptRunner::begin(Engine& engine, const Command& c) {
    EventSystem& events = *eventsOf(engine);
    // Indexes without a check, relying on parse() having stored as many numbers as the verb needs.
    auto at = [&](std::size_t i) { return Vec2{c.numbers[i], c.numbers[i + 1]}; };
    auto toScreen = [&](Vec2 canvas) { return engine.worldToScreen(canvas); };
    const std::string where = "line " + std::to_string(c.line) + ": ";
    if (c.verb == "wait") {
        waitUntil_ = engine.clock().time() + c.numbers[0];
    } else if (c.verb == "tap") {
        events.pointerDown(kScriptPointer, toScreen(at(0)));
        releasePending_ = true;
        releaseAt_ = at(0);
    } else if (c.verb == "tap-object") {
        GameObject* o = findTappable(engine, c.text);
        if (!o) return fail(4, where + "no tappable object named " + c.text);
        Vec2 p = objectCentre(*o);
        events.pointerDown(kScriptPointer, toScreen(p));
        releasePending_ = true;
        // Kept unconverted; the release converts it again in its own tick, using the view as it is
        // then.
        releaseAt_ = p;
    } else if (c.verb == "press") {
        events.pointerDown(kScriptPointer, toScreen(at(0)));
    } else if (c.verb == "move") {
        events.pointerMove(kScriptPointer, toScreen(at(0)));
    } else if (c.verb == "release") {
        events.pointerUp(kScriptPointer, toScreen(at(0)));
    } else if (c.verb == "drag") {
        dragFrom_ = at(0);
        dragTo_ = at(2);
        // Turns seconds into ticks of the fixed step. A duration of 0 would give 0, which means no
        // drag, so at least one move is made.
        dragFrames_ = std::max(1, static_cast<int>(c.numbers[4] / Clock::kFixedStep));
        dragFrame_ = 0;
        events.pointerDown(kScriptPointer, toScreen(dragFrom_));
    } else if (c.verb == "shot") {
        if (!shot_ || !shot_(c.text)) return fail(5, where + "could not write " + c.text);
        logInfo("script: wrote " + c.text);
    } else if (c.verb == "expect-scene") {
        if (engine.activeSceneName() != c.text)
            return fail(3, where + "expected scene " + c.text + " but " + engine.activeSceneName() +
                               " is active");
    } else if (c.verb == "quit") {
        // Ends the loop in tick(), so commands after "quit" do not run.
        finished_ = true;
    }
}

// Call only when nothing is held or dragged, as tick() ensures, since the pointer ids are reused
// from event to event.
void Monkey::startEvent(Engine& engine) {
    EventSystem& events = *eventsOf(engine);
    Vec2 canvas = engine.canvasSize();
    auto randomPoint = [&] {
        return Vec2{random_.range(0.0f, canvas.x), random_.range(0.0f, canvas.y)};
    };
    --remaining_;
    ++done_;
    int kind = random_.range(0, 20);
    // When there is no such object to tap, kind 0 falls through and becomes an ordinary tap.
    if (kind == 0) {
        // Now and then go home, so the wander covers many scenes.
        if (GameObject* home = findTappable(engine, "backMain")) {
            Vec2 p = engine.worldToScreen(objectCentre(*home));
            events.pointerDown(1, p);
            // A count of 1 drops to 0 in the next tick, which lifts the pointer at the same spot.
            held_.push_back({1, 1, p});
            return;
        }
    }
    if (kind < 12) {  // a tap
        Vec2 p = engine.worldToScreen(randomPoint());
        events.pointerDown(1, p);
        held_.push_back({1, random_.range(1, 4), p});
    } else if (kind < 17) {  // a drag
        dragFrom_ = randomPoint();
        dragTo_ = randomPoint();
        dragFrames_ = random_.range(3, 40);
        dragFrame_ = 0;
        dragging_ = true;
        events.pointerDown(2, engine.worldToScreen(dragFrom_));
    } else {  // several fingers at once
        int fingers = random_.range(2, 5);
        for (int f = 0; f < fingers; ++f) {
            Vec2 p = engine.worldToScreen(randomPoint());
            events.pointerDown(10 + f, p);
            // Each finger has its own id and hold time, so they usually lift in different ticks.
            held_.push_back({10 + f, random_.range(1, 30), p});
        }
    }
}

void Monkey::tick(Engine& engine) {
    EventSystem* events = eventsOf(engine);
    if (!events) {
        // Without input no event could ever be sent, so the run is given up instead of waiting
        // forever.
        remaining_ = 0;
        return;
    }
    std::string scene = engine.activeSceneName();
    if (std::find(seen_.begin(), seen_.end(), scene) == seen_.end()) seen_.push_back(scene);
    for (auto& h : held_)
        if (--h.frames <= 0) events->pointerUp(h.id, h.screen);
    // Removed in a second pass, because erasing inside the loop above would upset its iteration.
    std::erase_if(held_, [](const Held& h) { return h.frames <= 0; });
    if (dragging_) {
        // A drag of 3 frames moves in three ticks and lifts in the fourth.
        if (++dragFrame_ <= dragFrames_) {
            float t = static_cast<float>(dragFrame_) / static_cast<float>(dragFrames_);
            events->pointerMove(2, engine.worldToScreen(lerp(dragFrom_, dragTo_, t)));
        } else {
            events->pointerUp(2, engine.worldToScreen(dragTo_));
            dragging_ = false;
        }
        return;
    }
    // Waits until all the fingers are up, so events do not overlap and the quiet ticks are counted
    // from the last release.
    if (remaining_ <= 0 || !held_.empty()) return;
    // A few quiet frames between events let animations and timed calls run.
    if (++idleFrames_ < 3) return;
    idleFrames_ = 0;
    startEvent(engine);
}

}  // namespace bw
