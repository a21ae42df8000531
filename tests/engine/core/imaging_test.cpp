/*
 * Checks that pictures survive being written as PNG, saved to an album, decoded by the engine and
 * read back from the screen. Most checks compare pixels against checker(), whose colours depend on
 * position, so a shifted, flipped or mis-sized result shows up as a mismatch. Files are written
 * below the fixture's dataDir(), while the SVG to decode is read from the data folder beside this
 * source. The tests of caching and screen reading swap in their own decoder or frame reader
 * through the engine, then go through the same engine calls as other code.
 */
#include "engine/core/imaging.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/fakes/fake_imaging.h"
#include "engine/sdl/sdl_picture_decoder.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

const std::filesystem::path kData = std::filesystem::path(__FILE__).parent_path() / "data";

// Red alternates in 3 x 3 blocks, green follows x, blue follows y and alpha falls with x. The
// casts wrap at 256, so at y = 103 blue is 1133 % 256 = 109. Alpha stays above zero for widths up
// to 255, which keeps the colours of these pictures from sitting under fully transparent pixels.
PixelBuffer checker(int w, int h) {
    PixelBuffer px(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = px.at(x, y);
            const bool dark = (x / 3 + y / 3) % 2 == 0;
            p[0] = dark ? 20 : 240;
            p[1] = static_cast<std::uint8_t>(x * 7);
            p[2] = static_cast<std::uint8_t>(y * 11);
            p[3] = static_cast<std::uint8_t>(255 - x);
        }
    return px;
}

class ImagingTest : public testing::EngineTest {};

TEST_F(ImagingTest, PngRoundTripsThroughTheDecoderAndNeverOverwrites) {
    const PixelBuffer original = checker(37, 21);
    // A flat picture with one stroke, as most paintings are, compresses another way.
    PixelBuffer flat(300, 200);
    std::fill(flat.rgba.begin(), flat.rgba.end(), std::uint8_t{255});
    // The stroke runs from (40, 20) to (259, 129), inside the 300 x 200 picture, with
    // half-transparent pixels so that alpha is compared too.
    for (int x = 40; x < 260; ++x)
        std::copy_n(std::array<std::uint8_t, 4>{200, 30, 90, 128}.data(), 4, flat.at(x, x / 2));
    std::string error;
    // The cast gives both list elements the type const PixelBuffer*; with &flat left as
    // PixelBuffer* the list type could not be deduced.
    for (const PixelBuffer* picture : {&original, static_cast<const PixelBuffer*>(&flat)}) {
        // Both rounds use the same path, so writePng itself does replace an existing file. Only
        // savePngToAlbum picks another name.
        const auto file = dataDir() / "out.png";
        ASSERT_TRUE(writePng(*picture, file, error)) << error;
        // A width and height of 0 ask for the picture's own size, as the comparisons below rely
        // on.
        auto back = SdlPictureDecoder().decode(file, 0, 0, error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->width, picture->width);
        EXPECT_EQ(back->height, picture->height);
        EXPECT_EQ(back->rgba, picture->rgba);
    }

    // The album never replaces a file, also one that someone else put there.
    std::filesystem::create_directories(dataDir() / "Pictures/Album");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // save looks for a free name.
    std::ofstream(dataDir() / "Pictures/Album/Painting.png") << "not ours";
    auto saved = savePngToAlbum(dataDir() / "Pictures", "Album", "Painting", original);
    EXPECT_EQ(saved, dataDir() / "Pictures/Album/Painting (2).png");
    std::ifstream kept(dataDir() / "Pictures/Album/Painting.png");
    std::string text((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(text, "not ours");

    PixelBuffer broken = original;
    // One byte short: 37 x 21 x 4 = 3108 bytes are needed and 3107 remain. The write must fail and
    // leave no file behind.
    broken.rgba.pop_back();
    EXPECT_FALSE(writePng(broken, dataDir() / "broken.png", error));
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "broken.png"));
}

// A pid that no process has: a child that has exited and been reaped.
pid_t goneProcess() {
    // The parent has to wait for the child before handing out its pid: an exited child that nobody
    // has reaped still occupies its pid and would count as existing.
    const pid_t child = ::fork();
    // _exit skips the exit handlers and stdio flushing of the copied test process, so buffered
    // test output is not printed twice.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Saves killed midway leave "<name>.png.tmp-<pid>-<n>" behind: the next save (and the next
// start, through tidyAlbum) removes those whose process is gone, and nothing else.
TEST_F(ImagingTest, AnAbandonedSaveIsRemovedBeforeTheNextButALiveOnesIsKept) {
    const auto album = dataDir() / "Pictures/Album";
    std::filesystem::create_directories(album);
    const std::string gone = std::to_string(goneProcess());
    const std::string live = std::to_string(::getpid());
    const std::vector<std::string> abandoned = {"Photo.png.tmp-" + gone + "-0",
                                                "Painting (2).png.tmp-" + gone + "-17"};
    // The last two names have a pid part that is no number, and no temporary suffix at all.
    const std::vector<std::string> kept = {
        "Photo.png.tmp-" + live + "-3",       // being written by a live process
        "notes.txt.tmp-" + gone + "-0",       // not a picture of ours
        "Photo.png.tmp-" + gone + "-0-copy",  // not a name we write
        "Photo.png.tmp-x-0", "Photo.png"};
    for (const auto& names : {abandoned, kept})
        for (const std::string& name : names)
            std::ofstream(album / name) << "partial";

    // The picture saved is called "Painting", yet the leftover of "Photo" has to go as well: the
    // sweep covers the whole album, not just the name being saved.
    auto saved = savePngToAlbum(dataDir() / "Pictures", "Album", "Painting", checker(4, 4));
    ASSERT_TRUE(saved);
    for (const std::string& name : abandoned)
        EXPECT_FALSE(std::filesystem::exists(album / name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(std::filesystem::exists(album / name)) << name;

    // Only this leftover is put back, and the kept names are still in the folder, so a count of 1
    // shows that tidyAlbum counts just what it removes.
    std::ofstream(album / abandoned[0]) << "partial";
    EXPECT_EQ(tidyAlbum(album), 1);
    EXPECT_FALSE(std::filesystem::exists(album / abandoned[0]));
    EXPECT_EQ(tidyAlbum(dataDir() / "no such album"), 0);
}

TEST_F(ImagingTest, EngineDecodesThroughItsBackendAndSaysWhenItCannot) {
    // SVGs are rasterised at the size asked for.
    auto svg = engine().decodePicture(kData / "render_badge.svg", 64, 32);
    ASSERT_TRUE(svg);
    EXPECT_EQ(svg->width, 64);
    EXPECT_EQ(svg->height, 32);
    EXPECT_FALSE(engine().decodePicture(dataDir() / "missing.png"));
    EXPECT_TRUE(logs().contains("Cannot decode picture"));

    engine().setPictureDecoder(nullptr);
    EXPECT_FALSE(engine().decodePicture(kData / "render_badge.svg"));
    EXPECT_TRUE(logs().contains("no picture decoder"));
}

TEST_F(ImagingTest, ADecodedPictureIsKeptUntilItsFileChanges) {
    // Passes requests on to the real decoder and counts them, so a picture answered from the
    // engine's memory shows as a count that stays put.
    struct Counting : PictureDecoder {
        SdlPictureDecoder real;
        int decodes = 0;
        std::optional<PixelBuffer> decode(const std::filesystem::path& file, int width, int height,
                                          std::string& error) override {
            ++decodes;
            return real.decode(file, width, height, error);
        }
    };
    // Shared ownership lets the test go on reading the count after the engine has been given the
    // decoder.
    auto counting = std::make_shared<Counting>();
    engine().setPictureDecoder(counting);
    const auto file = dataDir() / "photo.png";
    std::string error;
    ASSERT_TRUE(writePng(checker(8, 8), file, error)) << error;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(engine().decodePicture(file)->rgba, checker(8, 8).rgba);
    EXPECT_EQ(counting->decodes, 1);
    EXPECT_EQ(engine().decodePicture(file, 4, 4)->width, 4);  // another size is decoded anew
    EXPECT_EQ(counting->decodes, 2);

    // The path is unchanged, so a cache that looked at the path alone would still answer with the
    // old width of 8.
    ASSERT_TRUE(writePng(checker(9, 5), file, error)) << error;  // the same name, new pixels
    EXPECT_EQ(engine().decodePicture(file)->width, 9);
    EXPECT_EQ(counting->decodes, 3);
}

TEST_F(ImagingTest, FakeFrameReaderCutsCanvasRectanglesToTheScreen) {
    auto& reader = engine().addSubsystem(std::make_unique<FakeFrameReader>(engine()));
    ASSERT_EQ(engine().frameReader(), &reader);
    EXPECT_EQ(reader.readScreen().width, 0) << "nothing drawn yet";
    engine().setScreenSize(192, 108);  // a tenth of the canvas: one pixel is ten units
    reader.setScreen(checker(192, 108));
    // The canvas's bottom-left 100 x 50 units are the screen's bottom rows.
    PixelBuffer part = reader.readCanvasRect({0, 0, 100, 50});
    ASSERT_EQ(part.width, 10);
    ASSERT_EQ(part.height, 5);
    EXPECT_EQ(part.at(0, 0)[2], static_cast<std::uint8_t>(103 * 11));
    // The rectangle ends at -500 + 520 = 20 units, so two pixel columns are left on the screen.
    EXPECT_EQ(reader.readCanvasRect({-500, -500, 520, 520}).width, 2) << "cut to the screen";
    EXPECT_EQ(reader.readCanvasRect({5000, 0, 10, 10}).width, 0);
    // The three readCanvasRect calls count, including the one that lay wholly off the screen; the
    // readScreen call at the start does not.
    EXPECT_EQ(reader.requests().size(), 3u);
}

}  // namespace
}  // namespace bw
