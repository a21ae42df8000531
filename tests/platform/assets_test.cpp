/*
 * Checks how pictures and clips are loaded in the background and how picture sizes are read from
 * file headers. A load request returns a handle at once; its callback runs on the main thread
 * during a later frame, for failures as well as successes. The size tests need no engine and work
 * on small files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "platform/asset_catalogue.h"
#include "platform/assets.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

using AssetLoaderTest = testing::EngineTest;

TEST_F(AssetLoaderTest, CompletionsRunOnTheMainThreadOnALaterFrame) {
    openScene("S", [](Scene&) {});
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> seen;
    bool onMain = true;
    auto ok = engine().assets().loadPictures(
        "Assets/Games/Languages/fr/Textures/fizzlet_title.png", [&](const AssetLoadHandle& h) {
            onMain &= std::this_thread::get_id() == mainThread;
            seen.push_back(h->status() == LoadStatus::Succeeded ? "ok" : "failed");
        });
    auto missing =
        engine().assets().loadPictures("Assets/Nowhere.png", [&](const AssetLoadHandle&) {
            onMain &= std::this_thread::get_id() == mainThread;
            seen.push_back("missing");
        });
    EXPECT_TRUE(seen.empty());  // never inside the request
    engine().assets().waitIdle();
    EXPECT_TRUE(seen.empty());  // decoded, but handed over only by a frame
    stepFrames(1);
    // Both callbacks must have run, but their order is left open.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(onMain);
    ASSERT_EQ(ok->pictures().size(), 1u);
    EXPECT_EQ(ok->pictures()[0]->name(), "fizzlet_title");
    EXPECT_GT(ok->pictures()[0]->size().x, 0.0f);
    EXPECT_EQ(missing->status(), LoadStatus::Failed);
    EXPECT_NE(missing->error().find("Assets/Nowhere.png"), std::string::npos);

    // The test still holds the handle after the release, yet the handle turns invalid and gives up
    // its pictures.
    engine().assets().release(ok);
    EXPECT_FALSE(ok->isValid());
    EXPECT_TRUE(ok->pictures().empty());
}

TEST_F(AssetLoaderTest, ALabelWithoutAnAudioDecoderFailsCleanly) {
    // This fixture has no audio system: the load must fail with a reason, not crash.
    AssetLoadHandle result;
    engine().assets().loadClips("Numbers_en", [&](const AssetLoadHandle& h) { result = h; });
    settleAssets();
    // An empty handle here would mean the callback never ran, which is a different failure from a
    // load that reports Failed.
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status(), LoadStatus::Failed);
    EXPECT_FALSE(result->error().empty());
    EXPECT_TRUE(result->clips().empty());
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

// The samples cover a plain number beside a px unit, a percentage width that gives way to a
// comma-separated viewBox (36 by 24), and a stroke-width of 3 that must not be taken for the
// width.
TEST(PictureSizeTest, ReadsSvgAndPngHeaders) {
    testing::TempDir dir;
    struct Case {
        const char* svg;
        Vec2 size;
    } cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80px">)", {120, 80}},
        {R"(<?xml version="1.0"?><svg viewBox="0,0,36,24" width="100%">)", {36, 24}},
        {R"(<svg stroke-width="3" viewBox="0 0 64 32">)", {64, 32}},
    };
    for (const auto& c : cases) {
        auto file = dir.path() / "p.svg";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // it is read.
        std::ofstream(file) << c.svg << "</svg>";
        EXPECT_EQ(readPictureSize(file), std::optional<Vec2>(c.size)) << c.svg;
    }
    auto png = findAssetsDir() / "pictures/titles/en/fizzlet_title.png";
    auto size = readPictureSize(png);
    ASSERT_TRUE(size);
    EXPECT_GT(size->x, 0);
    EXPECT_FALSE(readPictureSize(dir.path() / "missing.svg"));
}

}  // namespace
}  // namespace bw
