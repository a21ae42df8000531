/*
 * Pins down what a Picture answers when there are no real pixels behind it. A file picture hands
 * out an empty buffer and warns once, which the log capture counts; a pixel picture given negative
 * sizes ends up empty and can be resized to a real size again later.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/picture.h"

namespace bw {
namespace {

TEST(PictureTest, AFilePictureHasNoPixelsButAnEmptyBufferAndOneWarning) {
    LogCapture logs(LogCapture::Echo::Quiet);
    auto file = Picture::fromFile("art/title.png", "title", {200, 100});
    EXPECT_FALSE(file->hasPixels());
    PixelBuffer& px = file->pixels();
    EXPECT_EQ(px.width, 0);
    EXPECT_EQ(px.height, 0);
    EXPECT_TRUE(px.rgba.empty());
    px = PixelBuffer(4, 4);  // a careless caller writes into it
    EXPECT_EQ(file->pixels().width, 0);
    const Picture& readOnly = *file;
    EXPECT_TRUE(readOnly.pixels().rgba.empty());
    EXPECT_FALSE(file->hasPixels());
    EXPECT_EQ(logs.count("[warning] Picture title has no pixels"), 1);
    EXPECT_TRUE(logs.contains("art/title.png"));

    auto other = Picture::fromFile("art/other.png", "other", {1, 1});
    other->pixels();
    EXPECT_EQ(logs.count("has no pixels"), 2);  // once per picture
}

TEST(PictureTest, NegativeSizesMakeEmptyPixels) {
    PixelBuffer none(-3, 5);
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.height, 5);
    EXPECT_TRUE(none.rgba.empty());
    EXPECT_FALSE(none.contains(0, 0));

    auto canvas = Picture::fromPixels("canvas", PixelBuffer(2, 2));
    canvas->resize(-10, -10);
    EXPECT_EQ(canvas->pixels().width, 0);
    EXPECT_EQ(canvas->size(), Vec2(0, 0));
    canvas->resize(3, 2);
    // 3 x 2 pixels at four bytes each make 24. Columns run from 0 to 2 and rows from 0 to 1, so
    // (3, 1) and (0, -1) fall outside.
    EXPECT_EQ(canvas->pixels().rgba.size(), 24u);
    EXPECT_TRUE(canvas->pixels().contains(2, 1));
    EXPECT_FALSE(canvas->pixels().contains(3, 1));
    EXPECT_FALSE(canvas->pixels().contains(0, -1));
}

}  // namespace
}  // namespace bw
