/*
 * Drives the drawing scene through its tool panel, by taps on named buttons and by direct calls,
 * and checks what follows in the pen's values, the button faces, the tool object and the canvas
 * pixels. Tests call open() before they touch the panel or the canvas, since the fixture's
 * look-ups throw while either is missing. The pen's values belong to the engine rather than to the
 * scene, so they carry over from one step to the next and even across a return to the main scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "drawing_fixture.h"
#include "engine/fakes/recording_analytics.h"
#include "engine/ui/graphic.h"

namespace bw {
namespace {

using testing::Rgba;

class ToolPanelTest : public testing::DrawingTest {
  protected:
    // An empty sprite reads as "none", so a missing picture fails the comparison with both names
    // shown instead of dereferencing null.
    std::string faceOf(const std::string& button) {
        Sprite s = face(button);
        return s ? s->name() : "none";
    }
    std::string toolPicture() {
        Sprite s = tool().getComponent<Image>()->sprite;
        return s ? s->name() : "none";
    }
    std::string toolClip() {
        auto clip = toolSound().clip();
        return clip ? clip->name() : "none";
    }
    float toolScale() { return tool().localScale().x; }
    // The tool grows with the width only up to a small marker.
    static float markerScale(int width) {
        // Width 3 gives 0.9. Width 14 would give 4.2 and is cut to the largest scale.
        return std::min(0.3f * static_cast<float>(width), Drawable::kLargestToolScale);
    }
    // Reads the image's enabled flag, not whether the tool object is active.
    bool toolShown() { return tool().getComponent<Image>()->enabled(); }
    // A stroke from pixel 300 to 400 along row y, a frame every ten pixels.
    void strokeAcross(int y) {
        // The pointer goes to the start before it presses, because after a tap on a button it
        // still hovers the panel.
        const auto row = static_cast<float>(y);
        move(at(300, row));
        press(at(300, row));
        for (int x = 310; x <= 400; x += 10)
            move(at(static_cast<float>(x), row));
        release(at(400, row));
    }
};

TEST_F(ToolPanelTest, TheButtonsChooseToolWidthAndColourWithoutPaintingTheCanvas) {
    open();
    EXPECT_EQ(faceOf("SetPen"), "button_pen_selected");
    EXPECT_EQ(faceOf("WidthSmall"), "button_width_small_selected");
    EXPECT_EQ(toolClip(), "pen");
    // The starting width is 3, so the scale is 0.3 * 3.
    EXPECT_FLOAT_EQ(toolScale(), 0.9f);

    // A finger on a button gives the panel the pointer until it lifts.
    const int finger = 0;
    // Press and release are sent apart, where tapObject would do both, so that the flag can be
    // read while the finger is down.
    press(centreOf(*engine().find("SetEraser")), finger);
    EXPECT_TRUE(DrawingSettings::isCursorOverUI(engine()));
    release(centreOf(*engine().find("SetEraser")), finger);
    EXPECT_FALSE(DrawingSettings::isCursorOverUI(engine()));
    EXPECT_FALSE(DrawingSettings::isPen(engine()));
    EXPECT_EQ(Drawable::Pen_Colour(engine()), kWhite);
    EXPECT_EQ(toolPicture(), "eraser");
    EXPECT_EQ(toolClip(), "eraser");
    EXPECT_EQ(faceOf("SetEraser"), "button_eraser_selected");
    EXPECT_EQ(faceOf("SetPen"), "button_pen");

    tapObject("WidthLarge");
    EXPECT_EQ(Drawable::Pen_Width(engine()), 14);
    EXPECT_FLOAT_EQ(toolScale(), markerScale(14));
    // Without the limit this would be 4.2 * 80 = 336, so the check holds only while the largest
    // scale stays below 1.25.
    EXPECT_LT(markerScale(14) * 80.0f, 100.0f) << "a marker at the tip, not over the painting";
    EXPECT_EQ(faceOf("WidthLarge"), "button_width_large_selected");
    EXPECT_EQ(faceOf("WidthSmall"), "button_width_small");

    tapObject("SetMarkerGreen");
    EXPECT_EQ(Drawable::Pen_Colour(engine()), (Color{0, 1, 0, 1}));
    tapObject("SetPen");
    EXPECT_TRUE(DrawingSettings::isPen(engine()));
    EXPECT_EQ(Drawable::Pen_Colour(engine()), (Color{0, 1, 0, 1})) << "the pen keeps the colour";
    EXPECT_EQ(toolPicture(), "pen");
    EXPECT_EQ(toolClip(), "pen");

    EXPECT_EQ(paint().count, 0) << "taps on the panel never reach the canvas";
    EXPECT_TRUE(DrawingSettings::isCursorOverUI(engine())) << "the mouse still hovers the panel";
    move(at(400, 400));
    EXPECT_FALSE(DrawingSettings::isCursorOverUI(engine()));
    tap(at(400, 400));
    // Both the count and the box are compared: radius 14 gives a side of 29, so 841 pixels
    // spanning 386 to 414 each way. A gap or a stray pixel would break one or the other.
    EXPECT_EQ(paint(), square(400, 400, 14));
    tapObject("ResetCanvas");
    EXPECT_EQ(paint().count, 0);
}

TEST_F(ToolPanelTest, AChosenColourHoldsUntilThePenBringsTheRainbowBack) {
    open();
    const Rgba green{0, 255, 0, 255};
    tapObject("SetMarkerGreen");
    EXPECT_EQ(faceOf("SetMarkerGreen"), "button_color_green_pressed") << "the chosen colour shows";
    EXPECT_EQ(faceOf("SetPen"), "button_pen") << "the rainbow is no longer chosen";
    EXPECT_EQ(faceOf("SetMarkerRed"), "button_color_red");
    strokeAcross(300);
    tap(at(600, 300));
    // The start, middle and end of the stroke, then the separate tap: a colour that changed with
    // the frames or with a new press would show in one of them.
    for (int x : {300, 350, 400, 600}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(pixel(x, 300), green) << "every frame of every stroke in the chosen colour";
    }

    tapObject("SetPen");
    EXPECT_EQ(faceOf("SetPen"), "button_pen_selected");
    EXPECT_EQ(faceOf("SetMarkerGreen"), "button_color_green");
    strokeAcross(600);
    // Only the end of the stroke is checked, because the pen still holds green when it is chosen
    // and needs frames to move on from it.
    EXPECT_NE(pixel(400, 600), green) << "the pen cycles its colours again";
}

TEST_F(ToolPanelTest, TheToolShowsOnlyWhileTheFingerIsOnThePaper) {
    open();
    EXPECT_FALSE(toolShown());
    press(at(300, 300));
    EXPECT_TRUE(toolShown());
    // The x is a raw screen position, as no canvas pixel lies there; only the row comes from at().
    move({100.0f, at(0, 300).y});  // off the paper's left edge
    EXPECT_FALSE(toolShown());
    move(at(320, 300));
    EXPECT_TRUE(toolShown());
    release(at(320, 300));
    EXPECT_FALSE(toolShown()) << "a lifted finger leaves no tool behind";
    press({100.0f, at(0, 300).y});
    EXPECT_FALSE(toolShown()) << "a press off the paper shows none";
    release({100.0f, at(0, 300).y});
}

TEST_F(ToolPanelTest, AResizedWindowMidStrokeStartsTheStrokeAgainWithoutAStrayLine) {
    open();
    // Near the paper's top-left corner, where the shrunken window still has paper.
    press(at(100, 700));
    move(at(110, 700));
    // The window shrinks under the still finger: the same screen point is now elsewhere.
    const int before = paint().count;
    engine().setScreenSize(800, 480);
    // No pointer event is sent here, so whatever is added comes from the held finger alone. At the
    // starting width of 3 a stamp is 7 x 7 = 49 pixels, which makes two stamps 98.
    stepFrames(3);
    // The layout follows the window a frame later, so up to two stamps, but no line.
    EXPECT_LE(paint().count, before + 2 * 49) << "a stray line from where the canvas was";
    EXPECT_GT(paint().count, before) << "painting goes on under the finger";
}

TEST_F(ToolPanelTest, WidthsAreTruncatedAndKeptToTheRangeThePanelOffers) {
    open();
    // The fraction is dropped before the limits of 3 and 14 apply: 7.9 becomes 7, while 2.9
    // becomes 2 and is raised to 3. The value 1e30 fits no int, so it covers a float that cannot
    // simply be cast.
    const struct {
        float asked;
        int width;
    } cases[] = {{8.0f, 8}, {7.9f, 7}, {2.9f, 3}, {0.0f, 3}, {-5.0f, 3}, {99.0f, 14}, {1e30f, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        panel().SetMarkerWidth(c.asked);
        EXPECT_EQ(Drawable::Pen_Width(engine()), c.width);
        EXPECT_FLOAT_EQ(toolScale(), markerScale(c.width));
    }
    // The last case left the width at 14, so 14 here means that NaN changed nothing; the one log
    // line tells it from a value cut to the limit. The call after it shows that the setter still
    // works.
    panel().SetMarkerWidth(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Drawable::Pen_Width(engine()), 14);
    EXPECT_EQ(logs().count("ignored"), 1);
    panel().SetMarkerWidth(-40);
    EXPECT_EQ(Drawable::Pen_Width(engine()), 3);
}

TEST_F(ToolPanelTest, MarkersTakeTheTransparencyAndTheHalfEraserStoresHalfAlpha) {
    open();
    panel().SetTransparency(0.25f);
    EXPECT_EQ(Drawable::Pen_Colour(engine()), (Color{1, 0, 0, 0.25f})) << "only the alpha changes";
    panel().SetMarkerBlue();
    EXPECT_EQ(Drawable::Pen_Colour(engine()), (Color{0, 0, 1, 0.25f}));
    panel().SetTransparency(0.5f);
    panel().SetMarkerRed();
    EXPECT_EQ(Drawable::Pen_Colour(engine()), (Color{1, 0, 0, 0.5f}));

    // With the eraser the colour is not cycled away, so what it paints shows what was set.
    panel().SetEraser(nullptr);
    // The colour has to be set after the eraser is chosen, because choosing the eraser turns the
    // colour white.
    panel().SetMarkerRed();
    tap(at(200, 200));
    // The canvas stores the alpha itself, not a blend with the paper: 0.5 * 255 = 127.5, rounded
    // to 128.
    EXPECT_EQ(pixel(200, 200), (Rgba{255, 0, 0, 128}));
    panel().PartialSetEraser();
    tap(at(600, 200));
    EXPECT_EQ(pixel(600, 200), (Rgba{255, 255, 255, 128}));
}

TEST_F(ToolPanelTest, TheEraserAndWidthStayChosenOnARevisitAndTheCanvasStartsLive) {
    open();
    tapObject("SetEraser");
    tapObject("WidthMedium");
    tapObject("backMain");
    waitForScene(scenes::kMain);
    EXPECT_FALSE(Drawable::drawable(engine())) << "the panel's handle on the canvas went with it";
    // A finger still on the panel as the scene went: nothing will ever tell it the finger left.
    DrawingSettings::isCursorOverUI(engine()) = true;

    open();
    // Tool and width come back as they were left, but the pointer flag set above must not.
    EXPECT_FALSE(DrawingSettings::isPen(engine()));
    EXPECT_EQ(Drawable::Pen_Width(engine()), 8);
    EXPECT_FALSE(DrawingSettings::isCursorOverUI(engine()));
    EXPECT_EQ(faceOf("SetEraser"), "button_eraser_selected");
    EXPECT_EQ(faceOf("WidthMedium"), "button_width_medium_selected");
    EXPECT_EQ(toolPicture(), "eraser");
    EXPECT_EQ(toolClip(), "eraser");
    EXPECT_FLOAT_EQ(toolScale(), markerScale(8));
    tap(at(300, 300));
    // The eraser paints opaque white rather than clearing pixels, so this mark also shows that the
    // canvas takes input after the revisit.
    EXPECT_EQ(pixel(300, 300), (Rgba{255, 255, 255, 255}));
}

TEST_F(ToolPanelTest, BackMainGoesHomeAtOnceWithOnlyTheLevelEnd) {
    // Cleared before the scene opens, so that events sent by the opening itself would be caught.
    analytics().clearEvents();
    open();
    EXPECT_EQ(music().clip()->name(), "drawing");
    EXPECT_TRUE(analytics().events().empty()) << "no level start or screen view of its own";
    using Event = RecordingAnalytics::Event;
    tapObject("backMain");  // the scene goes at the end of the tap's last frame
    EXPECT_EQ(engine().activeSceneName(), scenes::kMain);
    EXPECT_TRUE(bgm().isMainMusic());
    // The whole list is compared, so an extra event fails the test as surely as a missing one.
    EXPECT_EQ(analytics().events(),
              (std::vector<Event>{
                  {analytics::kEventLevelEnd, {{analytics::kParamLevelName, "Drawing"}}}}));
}

}  // namespace
}  // namespace bw
