// Bindlewick: parses the command line, starts the platform and runs the frame loop.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_setup.h"
#include "app/command_line.h"
#include "app/monkey_setup.h"
#include "app/tour.h"
#include "engine/automation/monkey.h"
#include "engine/automation/script_runner.h"
#include "engine/core/asset_catalogue.h"
#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/quit_signal.h"
#include "engine/core/services.h"
#include "engine/core/settings_store.h"
#include "engine/sdl/desktop_services.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/sdl/window_place.h"
#include "grownup/child_lock_control.h"
#include "shell/app.h"
#include "shell/switch_access.h"

namespace {

// Reading and parsing fail in separate steps, but both end in usageError, so either way the exit
// code is 2. exitCode is left untouched on success.
std::optional<bw::ScriptRunner> readScript(const std::filesystem::path& file, int& exitCode) {
    std::string why;
    auto text = bw::readScriptFile(file, why);
    if (!text) {
        exitCode = bw::usageError(why);
        return std::nullopt;
    }
    std::string error;
    auto script = bw::ScriptRunner::parse(*text, &error);
    if (!script) exitCode = bw::usageError("script " + file.string() + ": " + error);
    return script;
}

// The end report: to stdout and the log; its exit code.
int reportMonkey(bw::Monkey& monkey, const bw::Engine& engine) {
    bw::MonkeyReport report = monkey.report(&engine);
    for (const std::string& line : report.lines()) {
        std::printf("%s\n", line.c_str());
        bw::logInfo(line);
    }
    std::fflush(stdout);
    return report.exitCode();
}

// A variable that is set but empty counts as unset, so DISPLAY="" does not pass for a display.
bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Why a window cannot open, when plainly no display is there: no X server or Wayland
// compositor named or at its usual socket, and no video driver asked for by name.
std::optional<std::string> missingDisplay() {
    if (envSet("SDL_VIDEODRIVER") || envSet("DISPLAY") || envSet("WAYLAND_DISPLAY"))
        return std::nullopt;
    std::error_code ec;
    // A Wayland client falls back to the socket wayland-0 in this folder when WAYLAND_DISPLAY is
    // unset, so its presence is enough to let the window try. A failed lookup counts as absent and
    // does not throw.
    if (envSet("XDG_RUNTIME_DIR") &&
        std::filesystem::exists(std::filesystem::path(std::getenv("XDG_RUNTIME_DIR")) / "wayland-0",
                                ec))
        return std::nullopt;
    return "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)";
}

// The window: as the last run left it (unless a size was asked for or the run is automated),
// full screen when asked or while the child lock is on.
bw::SdlPlatform::Options platformOptions(const bw::CommandLine& opt, bool sizeGiven,
                                         const bw::SettingsStore& settings) {
    bw::SdlPlatform::Options o;
    o.headless = opt.headless;
    o.noRender = opt.noRender;
    o.paced = opt.realTime;
    o.width = opt.width;
    o.height = opt.height;
    // Either source turns the lock on: the option for this run, or a stored value of exactly 1. A
    // stored lock therefore gives full screen even without --kiosk.
    const bool childLock = opt.kiosk || settings.getInt(bw::ChildLockControl::kSettingKey, 0) == 1;
    o.fullscreen = opt.fullscreen || childLock;
    // The same condition guards storing the place at the end of main; keep the two alike, or
    // one-off runs would mix with the remembered window.
    if (!sizeGiven && !opt.automated()) o.place = bw::loadWindowPlace(settings);
    return o;
}

// A script must reach its end: an app that quit before (a close request, a quit button) fails.
int scriptEnd(const bw::ScriptRunner& script) {
    // The order matters. A script that ran to its end keeps its own code, even a failing one; only
    // then can an expected quit count as success, and only after that is a line left over reported
    // as 7.
    if (script.finished()) return script.exitCode();
    if (script.quitExpected()) return 0;
    if (auto line = script.unfinishedLine()) {
        bw::logError("script: the app quit before line " + std::to_string(*line));
        return 7;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Taken first so that the time --quit-on-home prints includes the whole start-up.
    auto processStart = std::chrono::steady_clock::now();
    bw::installQuitSignals();
    auto parsed = bw::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) return parsed.exitCode;
    bw::CommandLine opt = *parsed.options;

    // Read before the data folder, the log or the window exist, so a bad script ends the run
    // without leaving any of them behind.
    std::optional<bw::ScriptRunner> script;
    if (opt.script) {
        int code = 0;
        script = readScript(*opt.script, code);
        if (!script) return code;
    }
    if (opt.tour) {
        std::error_code made;
        std::filesystem::create_directories(*opt.tour, made);
        if (made) {
            std::fprintf(stderr, "bindlewick: cannot make the tour's folder %s: %s\n",
                         opt.tour->c_str(), made.message().c_str());
            return 1;
        }
    }

    // Must be worked out before the defaults are filled in below, since afterwards both sides are
    // always above 0. It later decides whether the window's place is loaded and stored.
    const bool sizeGiven = opt.width > 0 && opt.height > 0;
    if (!sizeGiven) {
        opt.width = opt.headless ? 960 : 1280;
        opt.height = opt.headless ? 540 : 720;
    }
    if (!opt.headless)
        if (auto why = missingDisplay()) {
            std::fprintf(stderr, "bindlewick: %s; --headless runs without one\n", why->c_str());
            return 1;
        }
    // SDL reads these variables when it starts its video and audio, so they have to be set before
    // the platform is built. The final 1 replaces values already in the environment.
    if (opt.headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    std::filesystem::path dataDir = opt.dataDir ? *opt.dataDir : bw::defaultDataDir();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    // The folder is made first because a log file cannot be created in one that does not exist.
    bw::setLogFile(dataDir / "bindlewick.log");

    // Declared before the platform and so destroyed after it, which keeps the engine and the
    // settings reference below valid for the platform's whole life.
    bw::Engine engine(std::make_unique<bw::Services>(bw::servicesFor(opt, dataDir)));
    engine.random().seed(bw::runSeed(opt));
    if (opt.fixedClock()) engine.clock().setFixedStep(bw::Clock::kFixedStep);
    const std::filesystem::path assetsDir = bw::findAssetsDir();
    bw::logInfo("Assets from " + assetsDir.string() + ", data in " + dataDir.string());
    engine.assets().setCatalogue(bw::AssetCatalogue::load(assetsDir));

    bw::SettingsStore& settings = *engine.services().settings;
    bw::SdlPlatform platform(engine, platformOptions(opt, sizeGiven, settings));
    if (!platform.canDraw()) {
        std::fprintf(stderr, "bindlewick: %s%s\n", platform.videoFailure().c_str(),
                     opt.headless ? "" : "; --headless runs without a window");
        return 1;
    }
    bw::registerAllScenes(engine, opt.kiosk);
    bw::AppOptions app;
    app.startScene = opt.startScene;
    app.language = opt.lang;
    // Can only be asked once the scenes are registered, and has to come before startApp is given
    // the name.
    if (!engine.hasScene(app.startScene)) return bw::usageError("no scene named " + app.startScene);
    bw::startApp(engine, app);
    if (opt.switchAccess || opt.scanSeconds) {
        // Starts from the stored choice so that each option replaces only its own part:
        // "--scan-seconds 3" alone changes the pace and keeps the stored mode.
        bw::SwitchAccess access = bw::storedSwitchAccess(engine);
        if (opt.switchAccess) access.mode = static_cast<bw::SwitchMode>(*opt.switchAccess);
        if (opt.scanSeconds) access.seconds = *opt.scanSeconds;
        bw::applySwitchAccess(engine, access);
    }

    std::optional<bw::Monkey> monkey;
    std::optional<bw::MonkeyCrashReport> crashReport;
    if (opt.monkey) {
        bw::Monkey::Options monkeyOptions = bw::appMonkeyOptions();
        monkeyOptions.startScene = app.startScene;
        // Without --seed the monkey is given seed 1, not the entropy seed that runSeed hands the
        // engine.
        monkey.emplace(opt.seed.value_or(1), *opt.monkey, std::move(monkeyOptions));
        // Holds on to the monkey, so it is declared after it and goes first when main returns.
        crashReport.emplace(*monkey);
    }
    std::optional<bw::Tour> tour;
    if (opt.tour) tour.emplace(*opt.tour);
    if (tour) tour->setSplashName(engine.activeSceneName());
    if (script) {
        // These callbacks capture the platform by reference, so they may run only while it is
        // alive; the script is ticked only inside the loop below. Label problems are logged as
        // errors, but the shot still counts as saved.
        script->setScreenshot([&](const std::filesystem::path& f) {
            if (!platform.saveScreenshot(f)) return false;
            for (const std::string& problem : bw::labelProblems(platform))
                bw::logError("shot " + f.string() + ": label " + problem);
            return true;
        });
        script->setDrawFrame([&] { platform.drawFrame(); });
        script->setCloseWindow([&] { platform.postCloseRequest(); });
        script->setPressKey([](const std::string& key) { return bw::postKeyPress(key); });
        script->setKeyEdge(
            [](const std::string& key, bool down) { return bw::postKey(key, down, !down); });
    }

    int exitCode = 0;
    long frames = 0;
    while (!engine.quitRequested()) {
        // Noted before the step because the scene may change during it. A frame that starts on
        // another scene and ends on the home screen does not count; the next one does.
        bool homeBeforeFrame = engine.activeSceneName() == "MainScene";
        platform.waitWhileIdle();
        if (!platform.pumpEvents()) break;
        // Script, monkey and tour each act before the step, and one that is done leaves the loop
        // without stepping another frame.
        if (script) {
            script->tick(engine);
            if (script->finished()) break;
        }
        if (monkey) {
            monkey->tick(engine);
            if (monkey->finished()) break;
        }
        if (tour && !tour->tick(engine, platform)) {
            if (!tour->ok()) exitCode = 1;
            break;
        }
        engine.step(platform.seconds());
        ++frames;
        if (opt.quitOnHome && homeBeforeFrame) {  // this frame drew the home screen
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                  processStart)
                            .count();
            std::printf("home screen presented after %.1f ms (%ld frames)\n", ms, frames);
            break;
        }
        // frames already includes the one just stepped, so a limit of 1 stops after the first.
        if (opt.quitAfterFrames && frames >= *opt.quitAfterFrames) break;
    }
    if (int signal = bw::quitSignalNumber())
        bw::logInfo("Quitting on signal " + std::to_string(signal));
    // A script's result replaces whatever the loop left in exitCode, while a monkey's counts only
    // when it is not 0, so a good report cannot hide an earlier failure.
    if (script) exitCode = scriptEnd(*script);
    if (monkey) {
        int code = reportMonkey(*monkey, engine);
        if (code != 0) exitCode = code;
    }
    // A run of a size asked for is a one-off: the next one opens where the others left it.
    if (!opt.automated() && !sizeGiven)
        if (auto place = platform.windowedPlace()) bw::storeWindowPlace(settings, *place);
    return exitCode;
}
