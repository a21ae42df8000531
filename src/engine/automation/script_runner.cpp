/*
 * Turns a text script into a list of checked commands and plays them against a running engine, a
 * step per tick. Parsing stops at the first line that does not fit the syntax table or the value
 * checks, so the code that runs commands later indexes their words and numbers without testing
 * them again. A tick first carries on whatever the last command left pending (a release, a drag, a
 * wait, a focus search), then runs further commands until one needs a frame. Failures do not
 * throw: they store an exit code and mark the script finished, after which ticks do nothing.
 */
#include "engine/automation/script_runner.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/automation/pointer_targets.h"
#include "engine/automation/scene_dump.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/focus.h"
#include "engine/ui/input.h"

namespace bw {

namespace {

// Down, move and up events share this id, so that a press and its later release belong to the same
// pointer.
constexpr int kScriptPointer = 0;
// Beyond any canvas point, count or time a script can mean; larger numbers would overflow the
// frame and pixel counts made of them.
constexpr double kLargestNumber = 1e7;
// How far the game clock and the wall clock may part in a timed stretch of a real-time run: the
// script reads the wall a little after each frame's own reading, by up to a slow frame.
constexpr double kLongestStall = 0.1;

// What follows a verb: n a number, w a word, r the rest of the line (not empty).
struct Syntax {
    const char* verb;
    // Read left to right by readArgs, which returns as soon as it meets r: a letter after r would
    // be ignored.
    const char* args;
    const char* usage;
};
// Numbers and words are indexed separately, each in the order of its letters. For wait-until,
// "nwwwr" puts SECONDS in numbers[0], OBJECT, FIELD and OP in words[0] to words[2], and VALUE in
// text. Changing a letter string therefore means changing the indices in validate and in the code
// that runs the verb.
constexpr Syntax kSyntax[] = {
    {"wait", "n", "wait SECONDS"},
    {"tap", "nn", "tap X Y"},
    {"tap-object", "r", "tap-object NAME"},
    {"press", "nn", "press X Y"},
    {"move", "nn", "move X Y"},
    {"release", "nn", "release X Y"},
    {"drag", "nnnnn", "drag X1 Y1 X2 Y2 SECONDS"},
    {"shot", "r", "shot FILE.png"},
    {"expect-scene", "r", "expect-scene NAME"},
    {"quit", "", "quit"},
    {"dump", "r", "dump FILE.json"},
    {"drag-object", "wwn", "drag-object FROM TO SECONDS"},
    {"hold", "nnn", "hold X Y SECONDS"},
    {"expect", "wwwr", "expect OBJECT FIELD OP VALUE"},
    {"expect-count", "wwn", "expect-count NAME OP N"},
    {"expect-file", "r", "expect-file GLOB"},
    {"expect-no-file", "r", "expect-no-file GLOB"},
    {"expect-pixel", "wnnnnnn", "expect-pixel GLOB X Y R G B TOL"},
    {"expect-size", "wnn", "expect-size GLOB WIDTH HEIGHT"},
    {"close-window", "", "close-window"},
    {"expect-quit", "n", "expect-quit SECONDS"},
    {"key", "r", "key NAME"},
    {"expect-onscreen", "r", "expect-onscreen OBJECT"},
    {"wait-until", "nwwwr", "wait-until SECONDS OBJECT FIELD OP VALUE"},
    {"mark", "w", "mark NAME"},
    {"expect-duration", "wnn", "expect-duration NAME MIN MAX"},
    {"key-down", "r", "key-down NAME"},
    {"key-up", "r", "key-up NAME"},
    {"focus-by", "wr", "focus-by KEY OBJECT"},
    {"wait-focus", "nr", "wait-focus SECONDS OBJECT"},
};

// Whether the focused object is the one named (by name, or by path when it has a "/").
bool focusIs(Engine& engine, const std::string& nameOrPath) {
    auto* focus = engine.subsystem<FocusSystem>();
    const GameObject* o = focus ? focus->focused() : nullptr;
    if (!o) return false;
    if (nameOrPath.find('/') == std::string::npos) return o->name() == nameOrPath;
    // The path is built upwards to the topmost parent and must match in full: for an object "ok"
    // under "dialog" under "root" it is "root/dialog/ok", and asking for "dialog/ok" gives false.
    std::string path = o->name();
    for (const GameObject* p = o->parent(); p; p = p->parent())
        path = p->name() + "/" + path;
    return path == nameOrPath;
}

std::string trimmed(std::string s) {
    // isspace is undefined for negative values, which a plain char may hold for non-ASCII text,
    // hence the cast. This loop also drops the carriage return of a script saved with Windows line
    // ends.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.pop_back();
    std::size_t first = 0;
    while (first < s.size() && std::isspace(static_cast<unsigned char>(s[first])))
        ++first;
    return s.substr(first);
}

// Reads the arguments after the verb; the reason when they do not fit.
std::optional<std::string> readArgs(std::istringstream& words, const Syntax& syntax,
                                    ScriptRunner::Command& c) {
    const std::string usage = std::string("takes ") + syntax.usage;
    for (const char* a = syntax.args; *a; ++a) {
        if (*a == 'r') {
            std::string rest;
            // Skips the blanks before the text but keeps those inside it, so names and paths may
            // contain spaces. With nothing left on the line, rest stays empty and the usage is
            // returned.
            std::getline(words >> std::ws, rest);
            c.text = trimmed(rest);
            if (c.text.empty()) return usage;
            return std::nullopt;
        }
        std::string word;
        if (!(words >> word)) return usage;
        if (*a == 'w') {
            c.words.push_back(word);
            continue;
        }
        auto number = parseNumber(word);
        if (!number) return usage + " (" + word + " is not a number)";
        if (std::abs(*number) > kLargestNumber) return usage + " (" + word + " is out of range)";
        // Whole numbers survive the narrowing to float exactly: a float holds each integer up to
        // 16777216, and the range check above stops at 10000000.
        c.numbers.push_back(static_cast<float>(*number));
    }
    // Reached only by verbs without an r, where anything left over is a mistake in the script.
    std::string extra;
    if (words >> extra) return usage + " (" + extra + " is one word too many)";
    return std::nullopt;
}

std::string formatSeconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", s);
    return text;
}

bool isWhole(float v) {
    // The cast to long is defined because readArgs has already bounded the value, and negatives
    // are turned away first. 2.5 becomes 2 and differs, so it is not whole.
    return v >= 0.0f && v == static_cast<float>(static_cast<long>(v));
}

// Checks what the words mean, once they are read.
std::optional<std::string> validate(ScriptRunner::Command& c) {
    const std::string& v = c.verb;
    if (v == "wait" || v == "drag" || v == "drag-object" || v == "hold" || v == "wait-until") {
        // SECONDS is the last number of each verb listed here: the fifth of drag, the third of
        // hold, the only one of the others.
        if (c.numbers.back() < 0.0f) return v + ": SECONDS must not be negative";
    }
    if (v == "expect-duration" && c.numbers[1] < c.numbers[0])
        return "expect-duration: MAX is below MIN";
    if (v == "expect" || v == "expect-count" || v == "wait-until") {
        // The operator is the second word of expect-count, but the third of expect and wait-until,
        // which have a field before it.
        auto op = parseCompareOp(c.words[v == "expect-count" ? 1 : 2]);
        if (!op) return v + ": the operator must be one of = != < > <= >=";
        c.op = *op;
    }
    if (v == "expect" || v == "wait-until") {
        const std::string& field = c.words[1];
        if (!isExpectField(field))
            return v + ": unknown field " + field +
                   " (active, tag, picture, text, on, playing, state, clip, x, y, w, h, cx, "
                   "cy, sprite, name, path)";
        // readArgs refuses a missing value, so a script writes the empty text as two quotes.
        if (c.text == "\"\"") c.text.clear();  // the empty text
        bool number = parseNumber(c.text).has_value();
        if (isOrdering(c.op) && !isNumberField(field))
            return v + ": " + std::string(toString(c.op)) + " compares numbers; " + field +
                   " is not one";
        // Holds for = and != too: a number field cannot be compared with a word.
        if (isNumberField(field) && !number) return v + ": " + field + " needs a number";
    }
    if (v == "expect-count" && !isWhole(c.numbers[0]))
        return "expect-count: N must be a whole number";
    if (v == "expect-file" || v == "expect-no-file" || v == "expect-pixel" || v == "expect-size") {
        // The pixel and size checks have numbers after the glob, so it is a single word and cannot
        // contain spaces. The file checks take the rest of the line.
        const std::string& glob = v == "expect-pixel" || v == "expect-size" ? c.words[0] : c.text;
        if (hasWildcards(std::filesystem::path(glob).parent_path().string()))
            return v + ": * and ? only in the last part of " + glob;
    }
    if (v == "expect-size" && !(isWhole(c.numbers[0]) && isWhole(c.numbers[1])))
        return "expect-size: WIDTH and HEIGHT are whole numbers";
    if (v == "expect-pixel") {
        for (std::size_t i = 0; i < c.numbers.size(); ++i)
            if (!isWhole(c.numbers[i])) return "expect-pixel: X Y R G B TOL are whole numbers";
        // Indices 2 to 4 are R, G and B; X and Y come before them and TOL after.
        for (std::size_t i = 2; i < 5; ++i)
            if (c.numbers[i] > 255.0f) return "expect-pixel: R G B go from 0 to 255";
    }
    return std::nullopt;
}

}  // namespace

// All or nothing: the first bad line gives an empty result, and no command has run by then. The
// error text is written only if the caller passed a place for it.
std::optional<ScriptRunner> ScriptRunner::parse(const std::string& script, std::string* error) {
    ScriptRunner runner;
    std::istringstream in(script);
    std::string line;
    int number = 0;
    auto refuse = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        // Counted before comments and blank lines are skipped, so messages give the line as an
        // editor shows it, starting at 1.
        ++number;
        // Whole-line comments only: "#" is also a key of the dialer.
        auto first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos && line[first] == '#') continue;
        std::istringstream words(line);
        Command c;
        c.line = number;
        // Fails on a blank line, which is skipped.
        if (!(words >> c.verb)) continue;
        const Syntax* syntax = nullptr;
        for (const auto& s : kSyntax)
            if (c.verb == s.verb) syntax = &s;
        if (!syntax) return refuse("unknown command " + c.verb);
        if (auto why = readArgs(words, *syntax, c)) return refuse(c.verb + " " + *why);
        if (auto why = validate(c)) return refuse(*why);
        runner.commands_.push_back(std::move(c));
    }
    return runner;
}

// Only records the failure, so callers must return right after it. Codes: 2 for a missing input
// system, window or key, 3 for the wrong scene, 4 for an object not found or never reached by
// focus presses, 5 for a file not written, 6 for a check that did not hold or a wait that ran out.
void ScriptRunner::fail(int code, const std::string& why) {
    logError("script: " + why);
    exitCode_ = code;
    finished_ = true;
}

// An empty failure means the check held, and the script goes on.
void ScriptRunner::check(const Command& c, const std::optional<std::string>& failure) {
    if (failure) fail(6, "line " + std::to_string(c.line) + ": " + *failure);
}

std::optional<int> ScriptRunner::unfinishedLine() const {
    if (finished_) return std::nullopt;
    // tick moves next_ on before a command begins, so a command still under way is the one before
    // next_.
    if (busy()) return commands_[next_ - 1].line;
    if (next_ < commands_.size()) return commands_[next_].line;
    return std::nullopt;
}

bool ScriptRunner::quitExpected() const {
    if (finished_) return false;
    // True while expect-quit waits, and also when it is merely next. After close-window the tick
    // ends before expect-quit has begun, and a quit arriving in between must count as expected
    // too.
    if (quitLine_) return true;
    return !busy() && next_ < commands_.size() && commands_[next_].verb == "expect-quit";
}

bool ScriptRunner::busy() const {
    // A negative time means that no such wait is set. A new kind of multi-frame command needs its
    // state added here, or tick would start the next command on top of it.
    return waitUntil_ >= 0.0 || holdUntil_ >= 0.0 || releasePending_ || dragFrames_ > 0 ||
           awaited_.has_value() || focusCommand_.has_value();
}

ScriptRunner::Moment ScriptRunner::moment(const Engine& engine) const {
    // Game time comes from the engine clock, wall time from a steady clock counted from the first
    // tick, so changes to the system time do not disturb it.
    return {engine.clock().time(),
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count()};
}

void ScriptRunner::tick(Engine& engine) {
    if (finished_) return;
    if (!started_) {
        started_ = true;
        // Set at the first tick rather than in parse, so time spent between the two is not
        // counted.
        wallStart_ = std::chrono::steady_clock::now();
    }
    EventSystem* events = engine.subsystem<EventSystem>();
    if (!events) return fail(2, "no input system");
    auto toScreen = [&](Vec2 canvas) { return engine.worldToScreen(canvas); };
    const double now = engine.clock().time();

    // The second half of a tap: the release comes one tick after the press, and the next command a
    // tick after that.
    if (releasePending_) {
        events->pointerUp(kScriptPointer, toScreen(releaseAt_));
        releasePending_ = false;
        return;
    }
    if (holdUntil_ >= 0.0) {
        // The small margin absorbs rounding in the summed clock: with a target of 1.5, a clock at
        // 1.4999995 counts as arrived instead of costing another frame.
        if (now + 1e-6 < holdUntil_) return;
        holdUntil_ = -1.0;
        events->pointerUp(kScriptPointer, toScreen(releaseAt_));
        return;
    }
    if (dragFrames_ > 0) {
        // The counter rises before use, so the last move lands exactly on the target. With 3
        // frames, t is 1/3, 2/3 and 1 on successive ticks, and the release follows on the fourth.
        if (dragFrame_ < dragFrames_) {
            ++dragFrame_;
            float t = static_cast<float>(dragFrame_) / static_cast<float>(dragFrames_);
            events->pointerMove(kScriptPointer, toScreen(lerp(dragFrom_, dragTo_, t)));
        } else {
            events->pointerUp(kScriptPointer, toScreen(dragTo_));
            dragFrames_ = 0;
        }
        return;
    }
    if (awaited_) {
        const Command& c = commands_[*awaited_];
        // An empty result means the condition holds. It is tested before the deadline, so a
        // condition first met on the last tick still passes.
        if (!checkObject(dumpScene(engine), c.words[0], c.words[1], c.op, c.text)) {
            awaited_.reset();
            // Keeps the time of the last look that found it unmet, for an expect-duration that
            // follows. There is no return here: the next commands run in this same tick and see
            // the same game time.
            endSeenAfter_ = lastUnmet_;
        } else if (now + 1e-6 < awaitUntil_) {
            lastUnmet_ = now;
            return;
        } else {
            awaited_.reset();
            return check(c,
                         "still not so after " + formatSeconds(c.numbers[0]) + " s: " +
                             *checkObject(dumpScene(engine), c.words[0], c.words[1], c.op, c.text));
        }
    }
    if (focusCommand_) {
        const Command& c = commands_[*focusCommand_];
        const std::string& name = c.text;
        // Looked at before any press, so an object that already has the focus costs no key press.
        if (focusIs(engine, name)) {
            focusCommand_.reset();
            return;
        }
        if (c.verb == "wait-focus") {
            if (now + 1e-6 < focusUntil_) return;
            focusCommand_.reset();
            return fail(6, "line " + std::to_string(c.line) + ": " + name +
                               " was not focused within " + numberText(c.numbers[0]) + " s");
        }
        // One press, then a frame to see where it went.
        if (focusPressed_) {
            // This tick only looks. Presses therefore come on every second tick, giving the app a
            // frame to move the focus before the next one.
            focusPressed_ = false;
            return;
        }
        if (focusPresses_ >= kMaxFocusPresses) {
            focusCommand_.reset();
            return fail(4, "line " + std::to_string(c.line) + ": " +
                               std::to_string(kMaxFocusPresses) + " presses of " + c.words[0] +
                               " never focused " + name);
        }
        if (!pressKey_ || !pressKey_(c.words[0])) {
            focusCommand_.reset();
            return fail(2, "line " + std::to_string(c.line) + ": no key " + c.words[0]);
        }
        // Counted per command; begin sets it back to zero. The limit above ends the search when
        // the key never leads to the object.
        ++focusPresses_;
        focusPressed_ = true;
        return;
    }
    if (waitUntil_ >= 0.0) {
        if (now + 1e-6 < waitUntil_) return;
        waitUntil_ = -1.0;
        // wait and expect-quit share waitUntil_. For a wait, reaching the time is success; for
        // expect-quit it means the app is still ticking and did not quit.
        if (quitLine_) {
            return fail(6, "line " + std::to_string(*quitLine_) +
                               ": the app was still running at the end of expect-quit");
        }
    }
    // Commands that take no frame run back to back.
    while (next_ < commands_.size() && !finished_) {
        // Moved on before begin, which finds its own index as next_ - 1.
        const Command& c = commands_[next_++];
        begin(engine, c);
        if (busy()) return;
        // These leave nothing pending for busy to report, yet the app needs a frame to react
        // before the next command looks at it.
        if (c.verb == "press" || c.verb == "move" || c.verb == "release" ||
            c.verb == "close-window" || c.verb == "key" || c.verb == "key-down" ||
            c.verb == "key-up")
            return;
    }
    // Not reached through the returns above, so a script ending in press finishes on the following
    // tick.
    if (next_ >= commands_.size()) finished_ = true;
}

void ScriptRunner::startDrag(Engine& engine, Vec2 from, Vec2 to, float seconds) {
    dragFrom_ = from;
    dragTo_ = to;
    // Counted in ticks, not read from the clock. The minimum of one gives a drag of 0 seconds a
    // move to its target before the release.
    dragFrames_ = std::max(1, static_cast<int>(seconds / Clock::kFixedStep));
    dragFrame_ = 0;
    // The press goes out at once; tick sends the moves and the release from its next call on. tick
    // has already returned if there is no event system.
    engine.subsystem<EventSystem>()->pointerDown(kScriptPointer, engine.worldToScreen(from));
}

void ScriptRunner::begin(Engine& engine, const Command& c) {
    // The time noted by wait-until only describes the checks directly after it. Any verb not
    // starting with "expect" clears it, mark included.
    if (c.verb.rfind("expect", 0) != 0) endSeenAfter_.reset();
    if (c.verb == "quit") {
        finished_ = true;
    } else if (c.verb == "close-window") {
        if (!closeWindow_) return fail(2, "line " + std::to_string(c.line) + ": no window");
        closeWindow_();
    } else if (c.verb == "key") {
        if (!pressKey_ || !pressKey_(c.text))
            return fail(2, "line " + std::to_string(c.line) + ": no key " + c.text);
    } else if (c.verb == "key-down" || c.verb == "key-up") {
        if (!keyEdge_ || !keyEdge_(c.text, c.verb == "key-down"))
            return fail(2, "line " + std::to_string(c.line) + ": no key " + c.text);
    } else if (c.verb == "focus-by" || c.verb == "wait-focus") {
        // Stored as an index; tick looks the command up again on later calls.
        focusCommand_ = next_ - 1;
        focusPresses_ = 0;
        focusPressed_ = false;
        if (c.verb == "wait-focus") focusUntil_ = engine.clock().time() + c.numbers[0];
    } else if (c.verb == "wait") {
        waitUntil_ = engine.clock().time() + c.numbers[0];
    } else if (c.verb == "wait-until") {
        // Checked from the next frame on, so what the last command did has been drawn.
        awaited_ = next_ - 1;
        awaitUntil_ = engine.clock().time() + c.numbers[0];
        // Starting value for a condition that already holds at the first look: it then became true
        // no earlier than this command.
        lastUnmet_ = engine.clock().time();
    } else if (c.verb == "mark") {
        // A repeated name replaces the earlier mark.
        marks_[c.words[0]] = moment(engine);
    } else if (c.verb == "expect-quit") {
        waitUntil_ = engine.clock().time() + c.numbers[0];
        // Tells tick that the end of this wait is a failure, and keeps the line for its message.
        // This branch must stay above the general "expect" one, which would send the verb to
        // runCheck, where it has no case.
        quitLine_ = c.line;
    } else if (c.verb == "shot" || c.verb == "dump") {
        writeFile(engine, c);
    } else if (c.verb.rfind("expect", 0) == 0) {
        runCheck(engine, c);
    } else {
        pointerVerb(engine, c);
    }
}

void ScriptRunner::pointerVerb(Engine& engine, const Command& c) {
    EventSystem& events = *engine.subsystem<EventSystem>();
    // Reads the pair starting at i: for drag, at(0) is the start, at(2) the end, and numbers[4]
    // the seconds.
    auto at = [&](std::size_t i) { return Vec2{c.numbers[i], c.numbers[i + 1]}; };
    auto down = [&](Vec2 canvas) {
        events.pointerDown(kScriptPointer, engine.worldToScreen(canvas));
    };
    const std::string where = "line " + std::to_string(c.line) + ": ";
    if (c.verb == "tap" || c.verb == "tap-object") {
        Vec2 p;
        if (c.verb == "tap") {
            p = at(0);
        } else {
            GameObject* o = findTappable(engine, c.text);
            if (!o) return fail(4, where + "no tappable object named " + c.text);
            p = objectCentre(*o);
        }
        down(p);
        releasePending_ = true;
        // The release uses the point found now, even if the object has moved by the next tick.
        releaseAt_ = p;
    } else if (c.verb == "press") {
        down(at(0));
    } else if (c.verb == "move") {
        events.pointerMove(kScriptPointer, engine.worldToScreen(at(0)));
    } else if (c.verb == "release") {
        events.pointerUp(kScriptPointer, engine.worldToScreen(at(0)));
    } else if (c.verb == "drag") {
        startDrag(engine, at(0), at(2), c.numbers[4]);
    } else if (c.verb == "drag-object") {
        // Both centres are taken once, at the start, so a moving target is not followed. The two
        // pointers below lead into this dump and must not outlive it.
        nlohmann::json dump = dumpScene(engine);
        const nlohmann::json* from = findInDump(dump, c.words[0]);
        const nlohmann::json* to = findInDump(dump, c.words[1]);
        if (!from || !to)
            return fail(4, where + "drag-object: no object " + (!from ? c.words[0] : c.words[1]));
        startDrag(engine, dumpCentre(*from), dumpCentre(*to), c.numbers[0]);
    } else if (c.verb == "hold") {
        down(at(0));
        releaseAt_ = at(0);
        // tick sends the release once the game clock reaches this time.
        holdUntil_ = engine.clock().time() + c.numbers[2];
    }
}

void ScriptRunner::writeFile(Engine& engine, const Command& c) {
    // Under --no-render this is the frame that gets drawn.
    if (drawFrame_) drawFrame_();
    bool written = false;
    if (c.verb == "shot") {
        // Having no screenshot callback counts as a failed write.
        written = shot_ && shot_(c.text);
    } else {
        std::filesystem::path file(c.text);
        std::error_code ec;
        // The error code is not looked at here: if the folder could not be made, opening the file
        // fails and the stream state below reports it.
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream out(file);
        nlohmann::json dump = dumpScene(engine);
        const Moment at = moment(engine);
        // Adds both clocks to the dump, in the same seconds that mark records.
        dump["time"] = {{"game", at.game}, {"wall", at.wall}};
        out << dump.dump(2) << '\n';
        // Flushing first brings out errors of buffered output, such as a full disk, before the
        // state is read.
        written = static_cast<bool>(out.flush());
    }
    if (!written) return fail(5, "line " + std::to_string(c.line) + ": could not write " + c.text);
    logInfo("script: wrote " + c.text);
}

void ScriptRunner::runCheck(Engine& engine, const Command& c) {
    if (c.verb == "expect-scene") {
        if (engine.activeSceneName() != c.text)
            fail(3, "line " + std::to_string(c.line) + ": expected scene " + c.text + " but " +
                        engine.activeSceneName() + " is active");
    } else if (c.verb == "expect") {
        check(c, checkObject(dumpScene(engine), c.words[0], c.words[1], c.op, c.text));
    } else if (c.verb == "expect-count") {
        check(c, checkCount(dumpScene(engine), c.words[0], c.op, c.numbers[0]));
    } else if (c.verb == "expect-file") {
        if (findFiles(c.text).empty())
            check(c, "expected a file matching " + c.text + ", found none");
    } else if (c.verb == "expect-no-file") {
        // findFiles sorts by name, so the message names the first match in that order.
        if (auto found = findFiles(c.text); !found.empty())
            check(c, "expected no file matching " + c.text + ", found " + found.front().string());
    } else if (c.verb == "expect-onscreen") {
        const Vec2 size = engine.screenSize();
        // Screen y grows downwards while canvas y grows upwards, so the screen's bottom left
        // corner is at (0, height) and gives lo.
        const Vec2 lo = engine.screenToWorld({0.0f, size.y});
        const Vec2 hi = engine.screenToWorld({size.x, 0.0f});
        check(c, checkOnScreen(dumpScene(engine), c.text, {lo.x, lo.y}, {hi.x, hi.y}));
    } else if (c.verb == "expect-duration") {
        expectDuration(engine, c);
    } else if (c.verb == "expect-pixel") {
        auto n = [&](std::size_t i) { return static_cast<int>(c.numbers[i]); };
        // The script's order X Y R G B TOL is also the order of PixelCheck's fields, which this
        // list fills by position.
        check(c, checkPixel(engine, c.words[0], {n(0), n(1), n(2), n(3), n(4), n(5)}));
    } else if (c.verb == "expect-size") {
        check(c, checkPictureSize(engine, c.words[0], static_cast<int>(c.numbers[0]),
                                  static_cast<int>(c.numbers[1])));
    }
}

void ScriptRunner::expectDuration(Engine& engine, const Command& c) {
    auto mark = marks_.find(c.words[0]);
    if (mark == marks_.end())
        return check(c, "expect-duration: no mark " + c.words[0] + " before this line");
    const Moment now = moment(engine);
    const double game = now.game - mark->second.game;
    // Under a fixed step this is only logged, since frames then need not keep pace with real time.
    const double wall = now.wall - mark->second.wall;
    // Right after a wait-until, what it waited for happened after the last frame that did not
    // show it: a slow frame only tells the end later.
    const double earliest =
        endSeenAfter_ ? std::clamp(*endSeenAfter_ - mark->second.game, 0.0, game) : game;
    logInfo("script: " + c.words[0] + " took " + formatSeconds(wall) + " s on the wall clock, " +
            formatSeconds(game) + " s of game time" +
            (earliest < game ? " (over after " + formatSeconds(earliest) + " s)" : ""));
    // The game clock tells when the frames the script saw were made; in real time it is the
    // wall clock read at each frame's start, unless a stall was cut short, which would hide
    // a slow app.
    if (!engine.clock().fixedStep() && std::abs(wall - game) > kLongestStall)
        return check(c, c.words[0] + ": the game clock fell " + formatSeconds(wall - game) +
                            " s behind the wall clock (a stalled frame)");
    // The end lies somewhere between earliest and game, and the check passes if that span touches
    // MIN to MAX. With 2.9 and 3.1, a MAX of 3.0 passes and a MAX of 2.8 fails.
    if (game < c.numbers[0] || earliest > c.numbers[1])
        check(c, c.words[0] + " took " + formatSeconds(game) + " s, not " +
                     formatSeconds(c.numbers[0]) + " to " + formatSeconds(c.numbers[1]) + " s");
}

}  // namespace bw
