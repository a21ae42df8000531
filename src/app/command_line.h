#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/app_services.h"
#include "engine/core/services.h"

namespace bw {

// The command line of the app; `bindlewick --help` prints kHelp.
struct CommandLine {
    std::optional<std::filesystem::path> dataDir;
    bool headless = false;
    bool fixedStep = false;
    // Scripts, tours and monkeys on the wall clock, frames paced as in a window.
    bool realTime = false;
    bool noRender = false;
    std::optional<std::uint64_t> seed;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> tour;
    std::optional<int> monkey;
    std::optional<long> quitAfterFrames;
    bool quitOnHome = false;
    std::optional<std::string> lang;
    std::optional<int> switchAccess;  // 0 off, 1 one switch, 2 two switches; this run only
    std::optional<int> scanSeconds;
    std::string startScene = "MainScene";
    bool fullscreen = false;
    // The child lock on for this run (full screen; closing asks a grown-up).
    bool kiosk = false;
    int width = 0;  // 0: 1280 x 720 with a window, 960 x 540 headless (software drawing)
    int height = 0;
    CameraChoice camera;

    // Scripts, tours and monkeys never hand anything to the desktop (links, photos), even
    // with a window: they run on the headless services.
    bool automated() const { return headless || script || tour || monkey; }
    bool fixedClock() const { return !realTime && (fixedStep || script || monkey || tour); }
};

extern const char* const kHelp;

// The ranges of the number options, as --help states them.
inline constexpr int kMaxMonkeyEvents = 1'000'000'000;
inline constexpr long kMaxFrames = 1'000'000'000;
inline constexpr int kMinSide = 16;    // --size, each side in pixels
inline constexpr int kMaxSide = 8192;  // the largest texture the renderers promise
// The largest --script file: scripts are a few kilobytes, and a device or a FIFO is no script.
inline constexpr std::size_t kMaxScriptBytes = 1 << 20;

// Either the parsed options, or the exit code to leave with (0 after --help or --version, 2 and a
// message on stderr for a bad command line).
struct ParsedCommandLine {
    std::optional<CommandLine> options;
    int exitCode = 0;
};
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);

// The random generator's seed: --seed's, or one from the system's entropy, so that the gate's
// numbers, the callers and the replies differ from one start to the next.
std::uint64_t runSeed(const CommandLine& options);

// The text of a --script file, or why it cannot be one (missing, not a regular file, over
// kMaxScriptBytes): a FIFO or a device is refused, never waited on or read on forever.
std::optional<std::string> readScriptFile(const std::filesystem::path& file, std::string& why);

// Exit code 2 and a message for a bad command line.
int usageError(const std::string& why);

// The device services of a run: the desktop's, or for automated runs the headless ones, which
// record links and keep photos under dataDir. With --data-dir the desktop's photos go to
// <dataDir>/Pictures too, else to the user's Pictures folder.
Services servicesFor(const CommandLine& options, const std::filesystem::path& dataDir);

}  // namespace bw
