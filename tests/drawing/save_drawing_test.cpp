#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "drawing_fixture.h"
#include "engine/core/services.h"
#include "engine/fakes/recording_gallery.h"
#include "engine/ui/graphic.h"
#include "support/held_gallery.h"

namespace bw {
namespace {

using testing::Rgba;

class SaveDrawingTest : public testing::DrawingTest {
  protected:
    std::filesystem::path album() { return dataDir() / kHeadlessPicturesFolder / "Bindlewick"; }
    std::vector<std::filesystem::path> saved() {
        std::vector<std::filesystem::path> files;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(album(), ec))
            files.push_back(e.path());
        std::sort(files.begin(), files.end());
        return files;
    }
    Image& flash() { return *engine().find("SaveFlash")->getComponent<Image>(); }
    bool flashing() {
        GameObject* f = engine().find("SaveFlash");
        return f && f->activeInHierarchy();
    }
    // A red square, a half-see-through red one and a white one, with the eraser, which keeps
    // the colour it is given.
    void paintSome() {
        panel().SetEraser(nullptr);
        panel().SetMarkerRed();
        tap(at(100, 700));
        panel().SetTransparency(0.5f);
        panel().SetMarkerRed();
        tap(at(400, 300));
        panel().SetMarkerColour(kWhite);
        tap(at(900, 300));
    }
};

TEST_F(SaveDrawingTest, APaintingIsSavedOverItsPaperAsANewPngWithAFlash) {
    open();
    paintSome();
    const PixelBuffer before = pixels();
    tapObject("SaveDrawing");
    EXPECT_TRUE(flashing());
    EXPECT_GT(flash().color.a, 0.5f);
    panel().SaveDrawing();  // a second tap while it flashes keeps no second copy
    ASSERT_EQ(saved().size(), 1u);
    EXPECT_EQ(saved()[0].extension(), ".png");
    EXPECT_EQ(saved()[0].filename().string().rfind("Drawing_", 0), 0u);

    auto png = engine().decodePicture(saved()[0]);
    ASSERT_TRUE(png);
    ASSERT_EQ(png->width, width());
    ASSERT_EQ(png->height, height());
    auto inFile = [&](int x, int y) {  // bottom-left origin, as the canvas counts
        const std::uint8_t* p = png->at(x, png->height - 1 - y);
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    // Wherever the paint covers the paper, the file is the canvas.
    long covered = 0;
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x)
            if (pixel(x, y)[3] == 255) {
                ++covered;
                ASSERT_EQ(inFile(x, y), pixel(x, y)) << x << ", " << y;
            }
    EXPECT_EQ(covered, 2 * 49);
    EXPECT_EQ(inFile(100, 700), (Rgba{255, 0, 0, 255})) << "upright, not mirrored";
    const Rgba half = inFile(400, 300);  // red at half alpha over the white paper
    EXPECT_EQ(half[0], 255);
    EXPECT_NEAR(half[1], 127, 2);
    EXPECT_NEAR(half[2], 127, 2);
    EXPECT_EQ(half[3], 255);
    EXPECT_EQ(inFile(675, 405), (Rgba{255, 255, 255, 255})) << "the paper where nothing is painted";
    EXPECT_EQ(inFile(0, height() - 1)[3], 0) << "the paper's rounded corner";

    stepSeconds(DrawingSettings::kFlashSeconds + 0.1);
    EXPECT_FALSE(flashing());
    EXPECT_EQ(pixels().rgba, before.rgba) << "saving leaves the painting as it was";

    // More paint, saved again within the same second: a second file beside the first.
    auto bytesOf = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::filesystem::path first = saved()[0];
    const std::string firstBytes = bytesOf(first);
    tap(at(1000, 600));
    tapObject("SaveDrawing");
    ASSERT_EQ(saved().size(), 2u);
    EXPECT_EQ(bytesOf(first), firstBytes) << "the first painting is not overwritten";
}

TEST_F(SaveDrawingTest, WhenTheAlbumCannotBeWrittenOneLineSaysSoAndThePaintingStays) {
    open();
    paintSome();
    const PixelBuffer before = pixels();
    // The pictures folder is a file, so no album can be made in it.
    std::ofstream(dataDir() / kHeadlessPicturesFolder) << "not a folder";
    logs().clear();
    tapObject("SaveDrawing");
    EXPECT_EQ(logs().count("[error]") + logs().count("[warning]"), 1);
    EXPECT_EQ(logs().count("cannot create"), 1);
    EXPECT_FALSE(flashing());
    EXPECT_EQ(pixels().rgba, before.rgba);

    // Once the folder can be made again, the next tap saves.
    std::filesystem::remove(dataDir() / kHeadlessPicturesFolder);
    tapObject("SaveDrawing");
    EXPECT_EQ(saved().size(), 1u);
}

// Encoding the PNG takes frames: the screen goes on meanwhile, the flash waits for the file,
// and a painting saved on the way home is still written.
TEST_F(SaveDrawingTest, ThePaintingIsWrittenBesideTheFrames) {
    open();
    paintSome();
    auto held = std::make_unique<testing::HeldGallery>(dataDir() / "Held");
    testing::HeldGallery& gallery = *held;
    services().gallery = std::move(held);
    engine().clock().setFixedStep(std::nullopt);  // as on the desktop
    int frame = 0;
    auto stepUntil = [&](auto done) {
        for (const int end = frame + 600; frame < end && !done(); ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            engine().step(static_cast<double>(frame) / 60.0);
        }
    };

    panel().SaveDrawing();
    stepUntil([&] { return gallery.entered.load(); });
    ASSERT_TRUE(gallery.entered);
    for (const int end = frame + 20; frame < end; ++frame)
        engine().step(static_cast<double>(frame) / 60.0);
    EXPECT_FALSE(flashing()) << "no flash before the file is there";
    panel().SaveDrawing();  // a second tap meanwhile keeps no second copy
    gallery.release();
    stepUntil([&] { return flashing(); });
    EXPECT_TRUE(flashing());
    ASSERT_EQ(gallery.inner.saves().size(), 1u);
    ASSERT_TRUE(gallery.inner.saves()[0].path);
    stepUntil([&] { return !panel().saving(); });

    panel().SaveDrawing();
    panel().BackMain();
    engine().step(static_cast<double>(frame) / 60.0);
    ASSERT_EQ(engine().activeSceneName(), scenes::kMain);
    ASSERT_EQ(gallery.inner.saves().size(), 2u);
    ASSERT_TRUE(gallery.inner.saves()[1].path);
    EXPECT_TRUE(std::filesystem::exists(*gallery.inner.saves()[1].path));
}

}  // namespace
}  // namespace bw
