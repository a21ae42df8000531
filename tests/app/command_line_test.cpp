/*
 * Checks how arguments become options, how the options choose a run's services, and how the built
 * app ends when it is started wrong. Most tests call parseCommandLine, runSeed and servicesFor in
 * the test's own process and look at what comes back. The refusal test goes through runApp
 * instead, which starts the real binary in a child process and collects its exit code and stderr.
 * Files are written under temporary folders, and environment variables are set through ScopedEnv
 * or in the child after the fork.
 */
#include "app/command_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/device.h"
#include "engine/fakes/recording_url_opener.h"
#include "engine/sdl/desktop_services.h"
#include "support/engine_fixture.h"
#include "support/scoped_env.h"

namespace bw {
namespace {

using testing::ScopedEnv;

// Without --seed no two starts share the gate's numbers, the callers or the replies: each
// seeds from the system's entropy (in its own process too).
TEST(CommandLine, EveryStartHasItsOwnSeedUnlessOneIsGiven) {
    // A set drops duplicates, so its size at the end tells whether two starts shared a seed.
    std::set<std::uint64_t> seeds;
    for (int start = 0; start < 5; ++start)
        seeds.insert(runSeed(*parseCommandLine({}).options));
    // Carries the child's seed back as raw bytes; parent and child are the same program, so the
    // layout agrees.
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    if (pid_t child = ::fork(); child == 0) {
        std::uint64_t seed = runSeed(*parseCommandLine({"--headless"}).options);
        // _exit leaves at once, so the child neither goes on to the remaining tests nor flushes
        // output buffers it inherited from the parent.
        _exit(::write(pipe[1], &seed, sizeof seed) == sizeof seed ? 0 : 1);
    } else {
        std::uint64_t seed = 0;
        // Blocks until the child has written; a write this small reaches a pipe in one piece, so a
        // single read gets the whole seed.
        ASSERT_EQ(::read(pipe[0], &seed, sizeof seed), static_cast<ssize_t>(sizeof seed));
        ::waitpid(child, nullptr, 0);
        seeds.insert(seed);
    }
    ::close(pipe[0]);
    ::close(pipe[1]);
    // Five seeds from this process and one from the child.
    EXPECT_EQ(seeds.size(), 6u);
    // A given seed must come back unchanged at every start, so that a run can be repeated.
    for (int start = 0; start < 3; ++start)
        EXPECT_EQ(runSeed(*parseCommandLine({"--seed", "7"}).options), 7u);
}

TEST(CommandLine, AutomatedRunsNeverReachTheDesktop) {
    // Each list must be enough by itself to make the run automated, whether or not it also draws.
    const std::vector<std::vector<std::string>> automated = {
        {"--monkey", "20"},      {"--monkey", "20", "--no-render"},
        {"--script", "run.txt"}, {"--tour", "shots"},
        {"--headless"},
    };
    for (const auto& args : automated) {
        SCOPED_TRACE(args.front());
        testing::TempDir data;
        ParsedCommandLine parsed = parseCommandLine(args);
        ASSERT_TRUE(parsed.options);
        EXPECT_TRUE(parsed.options->automated());
        EXPECT_TRUE(parsed.options->fixedClock() || parsed.options->headless);

        Services services = servicesFor(*parsed.options, data.path());
        // An ASSERT, not an EXPECT: with any other opener the test has to stop here, before the
        // next line could open a real browser.
        ASSERT_TRUE(dynamic_cast<RecordingUrlOpener*>(services.urls.get()));
        EXPECT_TRUE(services.urls->openUrl("https://example.org/store"));
        // Read while the services are still alive, so the address must be in the file by the time
        // openUrl returns.
        std::ifstream opened(data.path() / kOpenedUrlsFileName);
        std::string line;
        EXPECT_TRUE(std::getline(opened, line));
        EXPECT_EQ(line, "https://example.org/store");

        auto saved = services.gallery->savePng("Bindlewick", "photo.png", PixelBuffer(2, 2));
        ASSERT_TRUE(saved);
        // Two steps up from the photo: past the album's folder to the pictures folder, which must
        // lie inside the run's data folder.
        EXPECT_EQ(saved->parent_path().parent_path(), data.path() / kHeadlessPicturesFolder);
    }

    testing::TempDir data;
    // The counterpart: an ordinary run gets the desktop's opener. Its type is checked but nothing
    // is opened.
    ParsedCommandLine plain = parseCommandLine({"--fullscreen"});
    ASSERT_TRUE(plain.options);
    EXPECT_FALSE(plain.options->automated());
    Services desktop = servicesFor(*plain.options, data.path());
    EXPECT_TRUE(dynamic_cast<DesktopUrlOpener*>(desktop.urls.get()));
}

TEST(CommandLine, ReadsOptionsAndRefusesBadOnes) {
    // Options of different kinds in one line, to show that each takes its own value and leaves the
    // next option alone.
    ParsedCommandLine ok = parseCommandLine(
        {"--no-render", "--seed", "11", "--monkey", "800", "--size", "640x360", "--lang", "fr"});
    ASSERT_TRUE(ok.options);
    EXPECT_TRUE(ok.options->noRender);
    EXPECT_EQ(ok.options->seed, 11u);
    EXPECT_EQ(ok.options->monkey, 800);
    EXPECT_EQ(ok.options->width, 640);
    EXPECT_EQ(ok.options->height, 360);
    EXPECT_EQ(ok.options->lang, "fr");

    // In each list the first argument is the one the refusal has to name, which the loop below
    // relies on; a new case must keep to that order.
    const std::vector<std::vector<std::string>> bad = {
        {"--monkey"},
        {"--monkey", "lots"},
        {"--monkey", "-3"},
        {"--monkey", "0"},
        {"--size", "640"},
        {"--size", "640x"},
        {"--size", "99999x99999"},
        {"--size", "8x8"},
        {"--lang", "it"},
        {"--seed", "99999999999999999999999"},
        // Numbers are read whole, never by their first digits.
        {"--seed", "1.5"},
        {"--seed", "-1"},
        {"--seed", "12abc"},
        {"--seed", "0x10"},
        {"--seed", "+3"},
        {"--seed", " 7"},
        {"--seed", ""},
        {"--quit-after-frames", "2e3"},
        {"--wobble"},
        {"--camera"},
        // An option is never another option's value.
        {"--data-dir", "--headless"},
        {"--script", "--tour", "shots"},
        {"--lang", "--kiosk"},
        {"--start-scene", "-h"},
        {"--real-time", "--fixed-step"},
    };
    for (const auto& args : bad) {
        ::testing::internal::CaptureStderr();
        ParsedCommandLine parsed = parseCommandLine(args);
        // Ends the capture before the checks run, so that their own messages are not swallowed.
        const std::string said = ::testing::internal::GetCapturedStderr();
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        EXPECT_FALSE(parsed.options);
        // Options are empty after --help too; the exit code of 2 is what marks a refusal.
        EXPECT_EQ(parsed.exitCode, 2);
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the message begins with the app's name.
        EXPECT_EQ(said.rfind("bindlewick: ", 0), 0u) << said;
        // For "--script --tour shots" the message must name --script, the option left without a
        // value, not --tour.
        EXPECT_NE(said.find(args.front()), std::string::npos) << said;
    }
    // The range is stated in the refusal.
    ::testing::internal::CaptureStderr();
    // Only the height is out of range here, and the message must quote that number alone, not the
    // whole size.
    parseCommandLine({"--size", "640x99999"});
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("from 16 to 8192, not \"99999\""),
              std::string::npos);
    // Values at the edge are accepted: the largest 64-bit seed, and a size with one side at the
    // lower limit of 16 and the other at the upper limit of 8192.
    ParsedCommandLine edges = parseCommandLine(
        {"--seed", "18446744073709551615", "--size", "16x8192", "--monkey", "1000000000"});
    ASSERT_TRUE(edges.options);
    EXPECT_EQ(edges.options->seed, UINT64_MAX);
    EXPECT_EQ(edges.options->height, 8192);
    // The camera of a run: the test picture headless by default, or none, or a device.
    testing::TempDir data;
    const std::vector<CameraDevice> testCamera{{"Test camera", false}};
    ParsedCommandLine headless = parseCommandLine({"--headless"});
    EXPECT_EQ(servicesFor(*headless.options, data.path()).cameras->devices(), testCamera);
    ParsedCommandLine none = parseCommandLine({"--headless", "--camera", "none"});
    ASSERT_TRUE(none.options);
    EXPECT_TRUE(servicesFor(*none.options, data.path()).cameras->devices().empty());
    // A bare device name gets "/dev/" put before it. Only the option is checked, so the machine
    // running the test needs no such camera.
    ParsedCommandLine device = parseCommandLine({"--camera", "video4"});
    ASSERT_TRUE(device.options);
    EXPECT_EQ(device.options->camera.device, "/dev/video4");
    // The test picture can be asked for without --headless too.
    ParsedCommandLine test = parseCommandLine({"--camera", "test"});
    EXPECT_EQ(servicesFor(*test.options, data.path()).cameras->devices(), testCamera);

    // A script on the wall clock: still automated, no longer on the fixed step.
    ParsedCommandLine wall = parseCommandLine({"--real-time", "--headless", "--script", "a.txt"});
    ASSERT_TRUE(wall.options);
    EXPECT_TRUE(wall.options->automated());
    EXPECT_FALSE(wall.options->fixedClock());
    // The same script without --real-time runs on the fixed step, so it is that option which made
    // the difference above.
    EXPECT_TRUE(parseCommandLine({"--script", "a.txt"}).options->fixedClock());

    ParsedCommandLine kiosk = parseCommandLine({"--kiosk"});
    ASSERT_TRUE(kiosk.options);
    EXPECT_TRUE(kiosk.options->kiosk);
    EXPECT_FALSE(kiosk.options->automated());

    ParsedCommandLine help = parseCommandLine({"--help"});
    EXPECT_FALSE(help.options);
    // Help leaves no options to run with, as a refusal does, but ends with 0 because it is no
    // error.
    EXPECT_EQ(help.exitCode, 0);
}

// What the app itself did with a command line: its exit code and what it wrote to stderr.
struct AppRun {
    // Stays -1 when no pipe could be made. Otherwise it is the app's own code, or 128 plus the
    // signal number when a signal ended it.
    int exitCode = -1;
    std::string stderrText;
    // Kept apart from the exit code, since a run killed for its time also reports a signal: 128 +
    // 9 = 137.
    bool timedOut = false;
};

// Runs the built app in `work`, with no display and the dummy sound driver, with at most
// `memoryLimit` bytes of address space (0: no limit). Killed after 30 s: a run that blocks is a
// failure.
AppRun runApp(const std::vector<std::string>& args, const std::filesystem::path& work,
              rlim_t memoryLimit = 0) {
    // The child writes its stderr into this pipe and the parent reads it from the other end.
    int err[2];
    if (::pipe(err) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(err[1], 2);
        ::close(err[0]);
        // With stdin and stdout on /dev/null the app cannot wait for the terminal or write among
        // the test's own output.
        const int devNull = ::open("/dev/null", O_RDWR);
        ::dup2(devNull, 0);
        ::dup2(devNull, 1);
        // Relative names such as "fifo.txt" are then found in work. A relative BW_APP_BINARY would
        // be looked up there as well, so it has to be an absolute path. The codes 126 and 127 show
        // that the app never started, and differ from the 1 and 2 the cases expect.
        if (::chdir(work.c_str()) != 0) _exit(126);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::unsetenv("SDL_VIDEODRIVER");  // headless runs choose their own
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("XDG_RUNTIME_DIR", work.c_str(), 1);
        if (memoryLimit) {
            // Set after the fork, so it binds the child alone, and it stays in force across execv.
            rlimit limit{memoryLimit, memoryLimit};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        // The array holds pointers into the strings of args, not copies; they need to last only
        // until execv. The program's own name comes first.
        std::vector<char*> argv{const_cast<char*>(BW_APP_BINARY)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the list by this null.
        argv.push_back(nullptr);
        ::execv(BW_APP_BINARY, argv.data());
        // Reached only when execv fails, as a successful call does not return.
        _exit(127);
    }
    ::close(err[1]);
    ::fcntl(err[0], F_SETFL, O_NONBLOCK);
    AppRun run;
    // The steady clock does not jump when the system's time is changed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    // Each turn empties the pipe, asks whether the child has ended, then looks at the time. The
    // emptying cannot wait for the end: a pipe holds a limited amount, and a child that filled it
    // would block on its next write and look like a hang.
    for (;;) {
        char buffer[4096];
        ssize_t n = 0;
        // The read end does not block: read gives -1 when nothing is waiting and 0 when the
        // writers are gone, and either ends this inner loop.
        while ((n = ::read(err[0], buffer, sizeof buffer)) > 0)
            run.stderrText.append(buffer, static_cast<std::size_t>(n));
        // WNOHANG returns at once while the child still runs, so the deadline is looked at on
        // every turn.
        if (::waitpid(child, &status, WNOHANG) == child) break;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            // The kill is followed by a wait that blocks, so the child is reaped and status is
            // filled in before it is read below.
            run.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The child may have written its last line after the read above and ended before waitpid, so
    // the pipe is emptied once more.
    char buffer[4096];
    for (ssize_t n = 0; (n = ::read(err[0], buffer, sizeof buffer)) > 0;)
        run.stderrText.append(buffer, static_cast<std::size_t>(n));
    ::close(err[0]);
    // An abort, signal 6, gives 134 and so cannot pass for one of the refusals' codes.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;  // it reserves terabytes of address space up front
#else
constexpr bool kAddressSanitizer = false;
#endif

// Each way the app can be started wrong ends at once with a non-zero exit code and one line
// that says why, never with a hang, an abort or a run that carries on.
TEST(CommandLine, TheAppRefusesWhatItCannotDoInOneLine) {
    testing::TempDir work;
    const std::filesystem::path w = work.path();
    // Nobody ever writes to this FIFO. An app that opened it for plain reading would wait until
    // runApp's deadline, so the file's kind must be checked first.
    ASSERT_EQ(::mkfifo((w / "fifo.txt").c_str(), 0600), 0);
    {
        // The line is 7 bytes and the loop writes one more than fits: with a limit of 1048576
        // bytes that is 149797 lines, 1048579 bytes, just 3 over. The block closes the file, so
        // all of it is on disk before the app starts.
        std::ofstream big(w / "big.txt");
        const std::string line = "wait 1\n";
        for (std::size_t n = 0; n <= kMaxScriptBytes / line.size(); ++n)
            big << line;
        // A plain file, so that the folder "file/shots" cannot be made beneath it.
        std::ofstream(w / "file") << "not a folder\n";
    }
    // A folder whose name ends like a script's: the name must not decide what it is taken for.
    std::filesystem::create_directory(w / "folder.txt");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int exitCode;
        const char* says;
        rlim_t memoryLimit = 0;
    };
    // Code 2 is for arguments or scripts that are refused, 1 for a run that was asked for properly
    // but cannot start. In the last case 8192 x 8192 pixels at four bytes each need 256 MiB, more
    // than the 200 MiB allowed.
    const std::vector<Case> cases = {
        {"a number read whole",
         {"--headless", "--seed", "12abc"},
         2,
         "--seed takes a whole number"},
        {"an option as a value", {"--data-dir", "--headless"}, 2, "--data-dir needs a folder"},
        {"a size out of range", {"--headless", "--size", "99999x99999"}, 2, "from 16 to 8192"},
        {"a device as a script", {"--headless", "--script", "/dev/zero"}, 2, "not a regular file"},
        {"a FIFO as a script", {"--headless", "--script", "fifo.txt"}, 2, "not a regular file"},
        {"a folder as a script", {"--headless", "--script", "folder.txt"}, 2, "not a regular file"},
        {"a script over 1 MiB", {"--headless", "--script", "big.txt"}, 2, "larger than 1 MiB"},
        {"a missing script", {"--headless", "--script", "none.txt"}, 2, "no such file"},
        {"a tour folder that cannot be made",
         {"--headless", "--tour", "file/shots"},
         1,
         "cannot make the tour's folder file/shots"},
        {"no display for a window", {}, 1, "no display"},
        {"no memory for the headless picture",
         {"--headless", "--size", "8192x8192", "--quit-after-frames", "1"},
         1,
         "Cannot make a renderer",
         200u << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Under the sanitizer the limit would stop the program before it reached its own check.
        if (c.memoryLimit && kAddressSanitizer) continue;
        std::vector<std::string> args = c.args;
        // Keeps the app out of the user's own data folder. It goes last, so the case's own
        // arguments are still read first.
        args.insert(args.end(), {"--data-dir", (w / "data").string()});
        const AppRun run = runApp(args, w, c.memoryLimit);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.stderrText;
        // Counts the lines with the app's own prefix, so that what a library prints does not
        // matter; there must be exactly one, and it must give the reason.
        int own = 0;
        std::string said;
        std::istringstream lines(run.stderrText);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("bindlewick: ", 0) == 0) ++own, said = line;
        EXPECT_EQ(own, 1) << run.stderrText;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
    }
}

TEST(CommandLine, DataInTheUsersFoldersOrAllUnderDataDir) {
    testing::TempDir home;
    // Both variables point into a temporary home, so the real user's folders are not touched.
    ScopedEnv data("XDG_DATA_HOME", (home.path() / "share").string());
    ScopedEnv pictures("XDG_PICTURES_DIR", (home.path() / "Bilder").string());
    EXPECT_EQ(defaultDataDir(), home.path() / "share" / "Bindlewick" / "Bindlewick");
    // Nothing in the test makes this folder, so defaultDataDir must create it itself.
    EXPECT_TRUE(std::filesystem::is_directory(defaultDataDir()));

    ParsedCommandLine plain = parseCommandLine({});
    ASSERT_TRUE(plain.options);
    Services user = servicesFor(*plain.options, defaultDataDir());
    auto photo = user.gallery->savePng(kGalleryAlbum, "photo.png", PixelBuffer(2, 2));
    ASSERT_TRUE(photo);
    // Photos follow the pictures variable while the settings stay in the data folder. A name like
    // "Bilder" shows that the variable is read and no fixed name used.
    EXPECT_EQ(photo->parent_path(), home.path() / "Bilder" / kGalleryAlbum);
    EXPECT_EQ(user.settings->file().parent_path(), defaultDataDir());

    testing::TempDir chosen;
    ParsedCommandLine own = parseCommandLine({"--data-dir", chosen.path().string()});
    ASSERT_TRUE(own.options);
    // The variables still point into the temporary home, so this also shows that --data-dir wins
    // over them for photos and settings alike.
    Services mine = servicesFor(*own.options, chosen.path());
    photo = mine.gallery->savePng(kGalleryAlbum, "photo.png", PixelBuffer(2, 2));
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->parent_path(), chosen.path() / kHeadlessPicturesFolder / kGalleryAlbum);
    EXPECT_EQ(mine.settings->file().parent_path(), chosen.path());
    // Storage is asked of the album the photos go to.
    EXPECT_TRUE(mine.permissions->hasPermission(permission::kWriteExternalStorage));
}

}  // namespace
}  // namespace bw
