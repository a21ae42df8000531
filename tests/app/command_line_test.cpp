#include "app/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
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
    std::set<std::uint64_t> seeds;
    for (int start = 0; start < 5; ++start)
        seeds.insert(runSeed(*parseCommandLine({}).options));
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    if (pid_t child = ::fork(); child == 0) {
        std::uint64_t seed = runSeed(*parseCommandLine({"--headless"}).options);
        _exit(::write(pipe[1], &seed, sizeof seed) == sizeof seed ? 0 : 1);
    } else {
        std::uint64_t seed = 0;
        ASSERT_EQ(::read(pipe[0], &seed, sizeof seed), static_cast<ssize_t>(sizeof seed));
        ::waitpid(child, nullptr, 0);
        seeds.insert(seed);
    }
    ::close(pipe[0]);
    ::close(pipe[1]);
    EXPECT_EQ(seeds.size(), 6u);
    for (int start = 0; start < 3; ++start)
        EXPECT_EQ(runSeed(*parseCommandLine({"--seed", "7"}).options), 7u);
}

TEST(CommandLine, AutomatedRunsNeverReachTheDesktop) {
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
        ASSERT_TRUE(dynamic_cast<RecordingUrlOpener*>(services.urls.get()));
        EXPECT_TRUE(services.urls->openUrl("https://example.org/store"));
        std::ifstream opened(data.path() / kOpenedUrlsFileName);
        std::string line;
        EXPECT_TRUE(std::getline(opened, line));
        EXPECT_EQ(line, "https://example.org/store");

        auto saved = services.gallery->savePng("Bindlewick", "photo.png", PixelBuffer(2, 2));
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->parent_path().parent_path(), data.path() / kHeadlessPicturesFolder);
    }

    testing::TempDir data;
    ParsedCommandLine plain = parseCommandLine({"--fullscreen"});
    ASSERT_TRUE(plain.options);
    EXPECT_FALSE(plain.options->automated());
    Services desktop = servicesFor(*plain.options, data.path());
    EXPECT_TRUE(dynamic_cast<DesktopUrlOpener*>(desktop.urls.get()));
}

TEST(CommandLine, ReadsOptionsAndRefusesBadOnes) {
    ParsedCommandLine ok = parseCommandLine(
        {"--no-render", "--seed", "11", "--monkey", "800", "--size", "640x360", "--lang", "fr"});
    ASSERT_TRUE(ok.options);
    EXPECT_TRUE(ok.options->noRender);
    EXPECT_EQ(ok.options->seed, 11u);
    EXPECT_EQ(ok.options->monkey, 800);
    EXPECT_EQ(ok.options->width, 640);
    EXPECT_EQ(ok.options->height, 360);
    EXPECT_EQ(ok.options->lang, "fr");

    const std::vector<std::vector<std::string>> bad = {
        {"--monkey"},      {"--monkey", "lots"}, {"--monkey", "-3"},
        {"--size", "640"}, {"--lang", "it"},     {"--seed", "99999999999999999999999"},
        {"--wobble"},      {"--camera"},
    };
    for (const auto& args : bad) {
        ParsedCommandLine parsed = parseCommandLine(args);
        EXPECT_FALSE(parsed.options) << args.front();
        EXPECT_EQ(parsed.exitCode, 2) << args.front();
    }
    // The camera of a run: the test picture headless by default, or none, or a device.
    testing::TempDir data;
    const std::vector<CameraDevice> testCamera{{"Test camera", false}};
    ParsedCommandLine headless = parseCommandLine({"--headless"});
    EXPECT_EQ(servicesFor(*headless.options, data.path()).cameras->devices(), testCamera);
    ParsedCommandLine none = parseCommandLine({"--headless", "--camera", "none"});
    ASSERT_TRUE(none.options);
    EXPECT_TRUE(servicesFor(*none.options, data.path()).cameras->devices().empty());
    ParsedCommandLine device = parseCommandLine({"--camera", "video4"});
    ASSERT_TRUE(device.options);
    EXPECT_EQ(device.options->camera.device, "/dev/video4");
    ParsedCommandLine test = parseCommandLine({"--camera", "test"});
    EXPECT_EQ(servicesFor(*test.options, data.path()).cameras->devices(), testCamera);

    ParsedCommandLine kiosk = parseCommandLine({"--kiosk"});
    ASSERT_TRUE(kiosk.options);
    EXPECT_TRUE(kiosk.options->kiosk);
    EXPECT_FALSE(kiosk.options->automated());

    ParsedCommandLine help = parseCommandLine({"--help"});
    EXPECT_FALSE(help.options);
    EXPECT_EQ(help.exitCode, 0);
}

TEST(CommandLine, DataInTheUsersFoldersOrAllUnderDataDir) {
    testing::TempDir home;
    ScopedEnv data("XDG_DATA_HOME", (home.path() / "share").string());
    ScopedEnv pictures("XDG_PICTURES_DIR", (home.path() / "Bilder").string());
    EXPECT_EQ(defaultDataDir(), home.path() / "share" / "Bindlewick" / "Bindlewick");
    EXPECT_TRUE(std::filesystem::is_directory(defaultDataDir()));

    ParsedCommandLine plain = parseCommandLine({});
    ASSERT_TRUE(plain.options);
    Services user = servicesFor(*plain.options, defaultDataDir());
    auto photo = user.gallery->savePng(kGalleryAlbum, "photo.png", PixelBuffer(2, 2));
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->parent_path(), home.path() / "Bilder" / kGalleryAlbum);
    EXPECT_EQ(user.settings->file().parent_path(), defaultDataDir());

    testing::TempDir chosen;
    ParsedCommandLine own = parseCommandLine({"--data-dir", chosen.path().string()});
    ASSERT_TRUE(own.options);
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
