/*
 * Turns the program's arguments into a CommandLine, or into an exit code when the run should end
 * at once, and derives from the options what start-up needs: the script's text, the random seed
 * and the device services. Bad values are thrown as std::invalid_argument inside parseCommandLine
 * and caught there, so callers see only a ParsedCommandLine. The parser checks form and range;
 * whether a script can be read or a scene exists is settled later by the caller.
 */
#include "app/command_line.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "app/app_services.h"
#include "engine/core/file_read.h"
#include "engine/core/time.h"
#include "engine/sdl/desktop_services.h"

namespace bw {

// The ranges here are plain text, so a change to kMaxMonkeyEvents, kMaxFrames, kMinSide, kMaxSide
// or kMaxScriptBytes has to be repeated by hand. The same goes for the default window sizes, which
// main fills in.
const char* const kHelp = R"(Usage: bindlewick [options]

  --data-dir DIR          settings, the logs and saved photos go to DIR (photos to
                          DIR/Pictures) instead of the user's data and Pictures folders
  --headless              no window or sound device (dummy drivers, software renderer)
  --fixed-step            the clock advances exactly 1/60 s per frame
  --real-time             a script, tour or monkey runs on the wall clock, its frames paced
                          at 60 a second as in a window (also with --headless), so a script
                          can time what a child would see
  --no-render             draw only the frames a script's shot or dump (or a screen capture)
                          reads; everything else runs as before, much faster
  --seed N                seed of the random generator, 0 to 18446744073709551615
  --script FILE           run the commands of FILE (a regular file of at most 1 MiB), one a
                          line, then quit (see the README):
                            wait SECONDS | tap X Y | tap-object NAME | press X Y | move X Y
                            release X Y | drag X1 Y1 X2 Y2 SECONDS | hold X Y SECONDS
                            drag-object FROM TO SECONDS | shot FILE.png | dump FILE.json
                            expect-scene NAME | expect OBJECT FIELD OP VALUE
                            expect-count NAME OP N | expect-file GLOB
                            expect-pixel GLOB X Y R G B TOL | close-window
                            expect-onscreen OBJECT | expect-quit SECONDS | key NAME | quit
                            wait-until SECONDS OBJECT FIELD OP VALUE | mark NAME
                            expect-duration NAME MIN MAX
                            key-down NAME | key-up NAME | focus-by KEY OBJECT
                            wait-focus SECONDS OBJECT
                          X and Y are canvas units (1920 x 1080, origin at the bottom left);
                          exit codes: 3 expect-scene, 4 missing object, 5 cannot write,
                          6 an expect that does not hold, 7 the app quit before the end
  --tour DIR              open every scene in turn and write DIR/<scene>.png
  --monkey EVENTS         that many (1 to 1000000000) seeded random taps, drags and
                          multi-finger presses, then a report; exit code 1 on any error line
                          or a scene stuck in for 60 s
  --quit-after-frames N   quit after N frames, 1 to 1000000000
  --quit-on-home          quit once the home screen's first frame is shown; prints the time
  --lang CODE             en, fr, de or es for this run (the stored language is kept)
  --switch-access off|one|two
                          switch scanning for this run (the stored setting is kept): one
                          switch scans by itself and any key, click or tap picks; two: Space
                          steps, any other key picks
  --scan-seconds N        seconds (1 to 5) the scan rests on each choice, this run only
  --start-scene NAME      open NAME instead of the home screen after start-up
  --fullscreen            start full screen (F11 toggles)
  --kiosk                 child lock on for this run: full screen, and the close button,
                          Alt+F4, Escape and F11 ask for a grown-up first
  --size WxH              window size in pixels, each side 16 to 8192 (default 1280x720,
                          headless 960x540)
  --camera DEVICE|test|none
                          the camera: a video device (/dev/video2 or video2), the moving
                          test picture (the default of headless runs) or none
  --version               print the version
  --help                  this text
)";

// Returning the code lets a caller print the message and leave in one expression.
int usageError(const std::string& why) {
    std::fprintf(stderr, "bindlewick: %s\nTry --help.\n", why.c_str());
    return 2;
}

namespace {

// A number option's whole text must be a plain decimal in range: "1.5", "12abc", "0x10", "+3"
// and " 7" are refused rather than read as their first digits.
template <typename T>
T number(const std::string& text, const std::string& option, T min, T max) {
    T value{};
    const char* end = text.data() + text.size();
    // from_chars skips no spaces, takes no plus sign and stops at the first character that does
    // not fit. "12abc" therefore gives 12 with stop at the "a", short of end, and is refused. A
    // value too big for T comes back as an error rather than wrapped, and "-1" fails for an
    // unsigned T because no minus sign is accepted there.
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < min || value > max)
        throw std::invalid_argument(option + " takes a whole number from " + std::to_string(min) +
                                    " to " + std::to_string(max) + ", not \"" + text + "\"");
    return value;
}

}  // namespace

// Arguments are read left to right and the first bad one ends the parse. A repeated option
// overwrites the earlier value, so "--seed 1 --seed 2" leaves 2. --help and --version return as
// soon as they are met, so nothing after them is checked.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // "--data-dir --headless" is a forgotten folder, not a folder named "--headless".
        auto need = [&](const char* what) -> std::string {
            // A single dash is let through, so "--monkey -5" reaches number and is refused there
            // for its range. A folder whose name really starts with two dashes can still be given
            // as "./--name".
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0 || args[i + 1] == "-h")
                throw std::invalid_argument(a + " needs " + what);
            // Moves the loop's own index on, so the value is not read again as an option.
            return args[++i];
        };
        // One handler serves need, number and the branches below, so each of them can simply throw
        // its message.
        try {
            if (a == "--help" || a == "-h") {
                std::fputs(kHelp, stdout);
                return {std::nullopt, 0};
            } else if (a == "--version") {
                std::printf("bindlewick %s\n", BW_VERSION);
                return {std::nullopt, 0};
            } else if (a == "--data-dir") {
                o.dataDir = need("a folder");
            } else if (a == "--headless") {
                o.headless = true;
            } else if (a == "--fixed-step") {
                o.fixedStep = true;
            } else if (a == "--real-time") {
                o.realTime = true;
            } else if (a == "--no-render") {
                o.noRender = true;
            } else if (a == "--seed") {
                // The type is spelled out because 0 and UINT64_MAX have different types and T
                // could not be deduced from them.
                o.seed = number<std::uint64_t>(need("a number"), a, 0, UINT64_MAX);
            } else if (a == "--script") {
                o.script = need("a file");
            } else if (a == "--tour") {
                o.tour = need("a folder");
            } else if (a == "--monkey") {
                o.monkey = number(need("a count"), a, 1, kMaxMonkeyEvents);
            } else if (a == "--quit-after-frames") {
                // 1L matches the long of kMaxFrames; a plain 1 would make T ambiguous.
                o.quitAfterFrames = number(need("a count"), a, 1L, kMaxFrames);
            } else if (a == "--quit-on-home") {
                o.quitOnHome = true;
            } else if (a == "--lang") {
                std::string lang = need("a language code");
                // The codes are listed here, in the message below and in kHelp, so a new language
                // has to be added to all three.
                if (lang != "en" && lang != "fr" && lang != "de" && lang != "es")
                    throw std::invalid_argument("--lang takes en, fr, de or es");
                o.lang = lang;
            } else if (a == "--switch-access") {
                // The words become 0, 1 and 2, which main casts straight to SwitchMode, so the
                // numbers must stay in step with that enum.
                std::string mode = need("off, one or two");
                if (mode == "off")
                    o.switchAccess = 0;
                else if (mode == "one")
                    o.switchAccess = 1;
                else if (mode == "two")
                    o.switchAccess = 2;
                else
                    throw std::invalid_argument("--switch-access takes off, one or two");
            } else if (a == "--scan-seconds") {
                o.scanSeconds = number(need("a number"), a, 1, 5);
            } else if (a == "--start-scene") {
                o.startScene = need("a scene name");
            } else if (a == "--fullscreen") {
                o.fullscreen = true;
            } else if (a == "--kiosk") {
                o.kiosk = true;
            } else if (a == "--size") {
                std::string v = need("WxH");
                // Splits at the first "x": "1280x720" gives "1280" and "720". A second one, as in
                // "1280x720x2", leaves "720x2" for the height, which number refuses. Width and
                // height are set together or not at all, and main relies on that to tell whether a
                // size was asked for.
                auto x = v.find('x');
                if (x == std::string::npos) throw std::invalid_argument("--size takes WxH");
                o.width = number(v.substr(0, x), a + " width", kMinSide, kMaxSide);
                o.height = number(v.substr(x + 1), a + " height", kMinSide, kMaxSide);
            } else if (a == "--camera") {
                auto camera = parseCameraChoice(need("DEVICE, test or none"));
                // Reached for an empty value such as --camera "", the one text parseCameraChoice
                // gives nothing for.
                if (!camera) throw std::invalid_argument("--camera takes DEVICE, test or none");
                o.camera = *camera;
            } else {
                throw std::invalid_argument("unknown option " + a);
            }
        } catch (const std::invalid_argument& e) {
            return {std::nullopt, usageError(e.what())};
        }
    }
    // Checked after the loop because the two options may come in either order.
    if (o.realTime && o.fixedStep)
        return {std::nullopt, usageError("--real-time and --fixed-step cannot both hold")};
    // The exit code keeps its 0 here; it is the filled options that tell the caller to go on.
    ParsedCommandLine parsed;
    parsed.options = std::move(o);
    return parsed;
}

// why is written only on failure, so a caller should look at it only when nothing is returned.
std::optional<std::string> readScriptFile(const std::filesystem::path& file, std::string& why) {
    FileRead read = readRegularFile(file, kMaxScriptBytes);
    if (read.ok()) return std::move(read.text);
    why = "cannot read script " + file.string() + ": " +
          (read.status == FileRead::Status::Missing ? "no such file" : read.error);
    return std::nullopt;
}

std::uint64_t runSeed(const CommandLine& options) {
    return options.seed ? *options.seed : entropySeed();
}

Services servicesFor(const CommandLine& options, const std::filesystem::path& dataDir) {
    // This also covers scripts, tours and monkeys that have a window. For them a camera left at
    // Default means the test camera, not a webcam.
    if (options.automated()) return makeHeadlessServices(dataDir, options.camera);
    // --data-dir keeps photos beside everything else, as headless runs do.
    return makeAppServices(
        dataDir, options.camera,
        options.dataDir ? dataDir / kHeadlessPicturesFolder : userPicturesFolder());
}

}  // namespace bw
