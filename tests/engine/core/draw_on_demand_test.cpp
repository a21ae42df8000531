// Frames drawn only when something reads them, for runs that need no picture.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/canvas.h"
#include "engine/sdl/sdl_window.h"
#include "engine/ui/graphic.h"
#include "support/engine_fixture.h"
#include "support/test_video.h"

namespace bw {
namespace {

// Both tests open the video first and then a scene of one red image, so the counters on the
// returned SdlVideo start before any frame is stepped.
class DrawOnDemandTest : public testing::EngineTest {
  protected:
    SdlVideo& openVideo(bool everyFrame) {
        return testing::openTestVideo(engine(), 192, 108, true, everyFrame);
    }
    Image& fill() {
        Image* image = nullptr;
        openScene("Fill", [&](Scene& s) {
            GameObject& c = s.createObject("Canvas");
            c.makeRect();
            // Anchors at the two opposite corners with no extra size stretch the image over the
            // whole canvas, so the middle pixel of a read has its colour.
            c.setAnchors({0, 0}, {1, 1});
            c.setSizeDelta({});
            c.addComponent<Canvas>();
            image = &c.addComponent<Image>();
            image->color = {1, 0, 0, 1};
        });
        return *image;
    }
    static int red(const PixelBuffer& p) {
        // An empty read gives -1, not 0, because 0 is the value expected once the image is blue.
        return p.width > 0 ? p.at(p.width / 2, p.height / 2)[0] : -1;
    }
};

TEST_F(DrawOnDemandTest, DrawsOnlyTheFramesThatAreRead) {
    SdlVideo& video = openVideo(false);
    Image& image = fill();
    stepFrames(10);
    EXPECT_EQ(video.framesDrawn(), 0);

    EXPECT_EQ(red(video.readScreen()), 255);
    EXPECT_EQ(video.framesDrawn(), 1);
    video.readCanvasRect({0, 0, 100, 100});  // the same frame is not drawn twice
    EXPECT_EQ(video.framesDrawn(), 1);

    // A later read shows the scene as it is then.
    image.color = {0, 0, 1, 1};
    stepFrames(3);
    EXPECT_EQ(video.framesDrawn(), 1);
    // The rectangle is in canvas units: 900 would lie outside a picture 192 pixels wide.
    EXPECT_EQ(red(video.readCanvasRect({900, 500, 100, 100})), 0);
    EXPECT_EQ(video.framesDrawn(), 2);
}

TEST_F(DrawOnDemandTest, EveryFrameLooksAtEachFrameOnce) {
    SdlVideo& video = openVideo(true);
    fill();
    stepFrames(10);
    // Only the sum is fixed, since a still frame may be counted as unchanged.
    EXPECT_EQ(video.framesDrawn() + video.framesUnchanged(), 10);
    EXPECT_EQ(red(video.readScreen()), 255);
    video.drawFrame();
    EXPECT_EQ(video.framesDrawn() + video.framesUnchanged(), 10);
}

}  // namespace
}  // namespace bw
