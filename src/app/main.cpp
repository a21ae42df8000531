// Bindlewick: parses the command line, starts the platform and runs the frame loop.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_services.h"
#include "app/app_setup.h"
#include "platform/asset_catalogue.h"
#include "platform/assets.h"
#include "platform/automation/automation.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/services.h"
#include "shell/app.h"

namespace {

constexpr const char* kHelp = R"(Usage: bindlewick [options]

  --data-dir DIR          settings, analytics log and saved photos go to DIR
  --headless              no window or sound device (dummy drivers, software renderer)
  --fixed-step            the clock advances exactly 1/60 s per frame
  --seed N                seed of the random generator
  --script FILE           run the commands of FILE, one a line, then quit:
                            wait SECONDS | tap X Y | tap-object NAME | press X Y | move X Y
                            release X Y | drag X1 Y1 X2 Y2 SECONDS | shot FILE.png
                            expect-scene NAME (exit code 3 when another scene is active) | quit
                          X and Y are canvas units (1920 x 1080, origin at the bottom left)
  --tour DIR              open every scene in turn and write DIR/<scene>.png
  --monkey EVENTS         that many seeded random taps, drags and multi-finger presses
  --quit-after-frames N   quit after N frames
  --quit-on-home          quit once the home screen's first frame is shown; prints the time
  --lang CODE             en, fr, de or es for this run (the stored language is kept)
  --start-scene NAME      open NAME instead of the home screen after start-up
  --fullscreen            start full screen (F11 toggles)
  --size WxH              window size in pixels (default 1280x720, headless 960x540)
  --version               print the version
  --help                  this text
)";

struct Options {
    std::optional<std::filesystem::path> dataDir;
    bool headless = false;
    bool fixedStep = false;
    std::optional<std::uint64_t> seed;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> tour;
    std::optional<int> monkey;
    std::optional<long> quitAfterFrames;
    bool quitOnHome = false;
    std::optional<std::string> lang;
    std::string startScene = "MainScene";
    bool fullscreen = false;
    int width = 0;  // 0: 1280 x 720 with a window, 960 x 540 headless (software drawing)
    int height = 0;
};

// Exit code 2 and a message for a bad command line.
int usageError(const std::string& why) {
    std::fprintf(stderr, "bindlewick: %s\nTry --help.\n", why.c_str());
    return 2;
}

std::optional<int> parse(int argc, char** argv, Options& o) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            (void)what;
            return args[++i];
        };
        auto need = [&](const char* what) -> std::string {
            auto v = value(what);
            if (!v) throw std::invalid_argument(a + " needs " + what);
            return *v;
        };
        try {
            if (a == "--help" || a == "-h") {
                std::fputs(kHelp, stdout);
                return 0;
            } else if (a == "--version") {
                std::printf("bindlewick %s\n", BW_VERSION);
                return 0;
            } else if (a == "--data-dir") {
                o.dataDir = need("a folder");
            } else if (a == "--headless") {
                o.headless = true;
            } else if (a == "--fixed-step") {
                o.fixedStep = true;
            } else if (a == "--seed") {
                o.seed = std::stoull(need("a number"));
            } else if (a == "--script") {
                o.script = need("a file");
            } else if (a == "--tour") {
                o.tour = need("a folder");
            } else if (a == "--monkey") {
                o.monkey = std::stoi(need("a count"));
            } else if (a == "--quit-after-frames") {
                o.quitAfterFrames = std::stol(need("a count"));
            } else if (a == "--quit-on-home") {
                o.quitOnHome = true;
            } else if (a == "--lang") {
                o.lang = need("a language code");
                if (*o.lang != "en" && *o.lang != "fr" && *o.lang != "de" && *o.lang != "es")
                    throw std::invalid_argument("--lang takes en, fr, de or es");
            } else if (a == "--start-scene") {
                o.startScene = need("a scene name");
            } else if (a == "--fullscreen") {
                o.fullscreen = true;
            } else if (a == "--size") {
                std::string v = need("WxH");
                auto x = v.find('x');
                if (x == std::string::npos) throw std::invalid_argument("--size takes WxH");
                o.width = std::stoi(v.substr(0, x));
                o.height = std::stoi(v.substr(x + 1));
            } else {
                throw std::invalid_argument("unknown option " + a);
            }
        } catch (const std::invalid_argument& e) {
            return usageError(e.what());
        } catch (const std::out_of_range&) {
            return usageError("number out of range for " + a);
        }
    }
    return std::nullopt;
}

// Opens every scene of the catalogue in turn and writes a picture of each.
class Tour {
  public:
    explicit Tour(std::filesystem::path dir) : dir_(std::move(dir)) {}

    // Returns false once the tour is over.
    bool tick(bw::Engine& engine, bw::SdlPlatform& platform) {
        double now = engine.clock().time();
        if (stage_ == 0) {  // the splash, as soon as it has drawn a few frames
            if (++frames_ < 3) return true;
            shoot(platform, engine.activeSceneName());
            stage_ = 1;
            return true;
        }
        if (stage_ == 1) {  // wait for the home screen, let its intro settle
            if (engine.activeSceneName() != "MainScene") return true;
            if (settleFrom_ < 0) settleFrom_ = now;
            if (now - settleFrom_ < 3.5) return true;
            shoot(platform, "MainScene");
            for (auto& [name, entry] : engine.catalogue())
                if (name != "MainScene" && name != engine.activeSceneName() && name != splash_)
                    pending_.push_back(name);
            stage_ = 2;
            return true;
        }
        if (current_.empty()) {
            if (pending_.empty()) return false;
            current_ = pending_.front();
            pending_.erase(pending_.begin());
            engine.loadScene(current_);
            settleFrom_ = -1;
            return true;
        }
        if (engine.activeSceneName() != current_) return true;
        if (settleFrom_ < 0) settleFrom_ = now;
        if (now - settleFrom_ < 2.0) return true;
        shoot(platform, current_);
        current_.clear();
        return true;
    }
    void setSplashName(std::string name) { splash_ = std::move(name); }
    bool ok() const { return ok_; }

  private:
    void shoot(bw::SdlPlatform& platform, const std::string& scene) {
        auto file = dir_ / (scene + ".png");
        if (platform.saveScreenshot(file))
            bw::logInfo("tour: wrote " + file.string());
        else
            ok_ = false;
    }
    std::filesystem::path dir_;
    int stage_ = 0;
    int frames_ = 0;
    double settleFrom_ = -1;
    std::vector<std::string> pending_;
    std::string current_;
    std::string splash_;
    bool ok_ = true;
};

}  // namespace

int main(int argc, char** argv) {
    auto processStart = std::chrono::steady_clock::now();
    Options opt;
    if (auto code = parse(argc, argv, opt)) return *code;

    std::optional<bw::ScriptRunner> script;
    if (opt.script) {
        std::ifstream in(*opt.script);
        if (!in) return usageError("cannot read script " + opt.script->string());
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        script = bw::ScriptRunner::parse(text.str(), &error);
        if (!script) return usageError("script " + opt.script->string() + ": " + error);
    }
    if (opt.tour) std::filesystem::create_directories(*opt.tour);

    bool automated = opt.headless || opt.script || opt.tour || opt.monkey;
    if (opt.width <= 0 || opt.height <= 0) {
        opt.width = opt.headless ? 960 : 1280;
        opt.height = opt.headless ? 540 : 720;
    }
    if (opt.headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    std::filesystem::path dataDir = opt.dataDir ? *opt.dataDir : bw::defaultDataDir();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    bw::setLogFile(dataDir / "bindlewick.log");

    // Headless and automated runs never hand anything to the desktop.
    auto services = std::make_unique<bw::Services>(automated ? bw::makeHeadlessServices(dataDir)
                                                             : bw::makeDesktopServices(dataDir));
    bw::Engine engine(std::move(services));
    if (opt.seed) engine.random().seed(*opt.seed);
    if (opt.fixedStep || opt.script || opt.monkey || opt.tour)
        engine.clock().setFixedStep(bw::Clock::kFixedStep);
    engine.assets().setCatalogue(bw::AssetCatalogue::load(bw::findAssetsDir()));

    bw::SdlPlatform platform(engine, {opt.headless, opt.fullscreen, opt.width, opt.height});
    bw::registerAllScenes(engine);
    bw::AppOptions app;
    app.startScene = opt.startScene;
    app.language = opt.lang;
    if (!engine.hasScene(app.startScene)) return usageError("no scene named " + app.startScene);
    bw::startApp(engine, app);

    std::optional<bw::Monkey> monkey;
    if (opt.monkey) monkey.emplace(opt.seed.value_or(1), *opt.monkey);
    std::optional<Tour> tour;
    if (opt.tour) tour.emplace(*opt.tour);
    if (tour) tour->setSplashName(engine.activeSceneName());
    if (script)
        script->setScreenshot(
            [&](const std::filesystem::path& f) { return platform.saveScreenshot(f); });

    int exitCode = 0;
    long frames = 0;
    while (!engine.quitRequested()) {
        bool homeBeforeFrame = engine.activeSceneName() == "MainScene";
        if (!platform.pumpEvents()) break;
        if (script) {
            script->tick(engine);
            if (script->finished()) {
                exitCode = script->exitCode();
                break;
            }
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
        if (opt.quitAfterFrames && frames >= *opt.quitAfterFrames) break;
    }
    if (monkey) {
        std::string seen;
        for (auto& s : monkey->scenesSeen())
            seen += " " + s;
        bw::logInfo("monkey: " + std::to_string(monkey->eventsDone()) + " events across" + seen);
        if (engine.activeScene() == nullptr) {
            bw::logError("monkey: no active scene at the end");
            exitCode = 1;
        }
    }
    return exitCode;
}
