/*
 * Checks where a window opens, given a saved place and the displays present, and that the place
 * survives a round trip through the settings file. The fitting is a plain function of its
 * arguments, so a table of cases covers it without opening a window. The storage test writes with
 * one store and reads with another, then damages the saved size.
 */
#include "engine/sdl/window_place.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/settings_store.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

TEST(WindowPlace, FitsTheDisplayItOpensOn) {
    const DisplayArea laptop{0, 0, 1920, 1050};
    const DisplayArea small{0, 0, 800, 480};
    const DisplayArea wide{0, 0, 2560, 1080};
    const DisplayArea right{1920, 0, 1280, 1024};
    struct Case {
        const char* what;
        std::optional<WindowPlace> saved;
        std::vector<DisplayArea> displays;
        WindowPlace expected;
    };
    // Centring halves the space left over: (1920 - 1280) / 2 = 320 and (1050 - 720) / 2 = 165. The
    // frame takes 16 across and 48 down, so the small display leaves 784 x 432. The default size
    // then scales by 432 / 720 = 0.6 to 768 x 432, while a saved size is cut on each side
    // separately to 784 x 432.
    const Case cases[] = {
        {"nothing saved: the default size, centred", std::nullopt, {laptop}, {320, 165, 1280, 720}},
        {"an 800 x 480 display: scaled down evenly to fit with its frame",
         std::nullopt,
         {small},
         {16, 24, 768, 432}},
        {"21:9: the default size, centred", std::nullopt, {wide}, {640, 180, 1280, 720}},
        {"kept where it was", WindowPlace{100, 80, 1000, 600}, {laptop}, {100, 80, 1000, 600}},
        {"on the second display",
         WindowPlace{2000, 100, 900, 500},
         {laptop, right},
         {2000, 100, 900, 500}},
        {"the second display gone: back on the first",
         WindowPlace{2000, 100, 900, 500},
         {laptop},
         {320, 165, 1280, 720}},
        {"larger than the display now: shrunk and moved in",
         WindowPlace{300, 200, 1600, 1000},
         {small},
         {16, 48, 784, 432}},
        {"half off the right edge: moved in",
         WindowPlace{1500, 100, 1000, 600},
         {laptop},
         {920, 100, 1000, 600}},
        {"title bar above the screen: moved down",
         WindowPlace{100, -10, 1000, 600},
         {laptop},
         {100, 0, 1000, 600}},
        {"only a sliver of its title bar shows: lost, so centred again",
         WindowPlace{100, -30, 1000, 600},
         {laptop},
         {320, 165, 1280, 720}},
        {"no size saved", WindowPlace{100, 80, 0, 600}, {laptop}, {320, 165, 1280, 720}},
        {"no display known: the saved place as it is",
         WindowPlace{5000, 80, 1000, 600},
         {},
         {5000, 80, 1000, 600}},
    };
    for (const Case& c : cases) {
        // Names the failing row, since all cases share one assertion.
        SCOPED_TRACE(c.what);
        WindowPlace p = fitWindowPlace(c.saved, 1280, 720, c.displays);
        EXPECT_EQ(p, c.expected) << p.x << "," << p.y << " " << p.width << "x" << p.height;
    }
}

TEST(WindowPlace, KeptInTheSettingsAcrossRuns) {
    testing::TempDir dir;
    const auto file = dir.path() / "settings.json";
    {
        // The inner scope ends this store before the second opens the same file, so the values
        // must come from disk.
        SettingsStore settings(file);
        EXPECT_FALSE(loadWindowPlace(settings));
        // A negative x is a valid position and must come back unchanged; only the size can make a
        // place invalid.
        storeWindowPlace(settings, {-40, 30, 1100, 640});
    }
    SettingsStore again(file);
    EXPECT_EQ(loadWindowPlace(again), (WindowPlace{-40, 30, 1100, 640}));
    // A broken size counts as none.
    again.setInt("WindowHeight", -5);
    EXPECT_FALSE(loadWindowPlace(again));
    // With one key missing the whole place counts as absent, even though the others are still
    // stored.
    again.deleteKey("WindowHeight");
    EXPECT_FALSE(loadWindowPlace(again));
}

}  // namespace
}  // namespace bw
