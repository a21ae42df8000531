/*
 * These tests paint on the drawing canvas with a simulated pointer and read the picture's pixels
 * back. A press stamps a square, each following move joins its stamp to the last one, and a
 * release ends the stroke and resets the colour blend. The pen colour is looked up through the
 * engine and not through the canvas, and painting changes it, so tests that expect a given colour
 * set it or account for the steps taken. The last tests build bare scenes or write colour files to
 * check the fallbacks for faulty data.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "drawing/pen_colours.h"
#include "drawing_fixture.h"
#include "engine/core/scene.h"
#include "engine/ui/graphic.h"

namespace bw {
namespace {

using testing::Rgba;

// The colour the default pen is expected to leave in the picture, as bytes.
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kPaintWhite{255, 255, 255, 255};

::testing::AssertionResult near(Vec2 got, Vec2 want) {
    // Positions pass through float conversions, so points less than a thousandth of a unit apart
    // count as equal.
    if ((got - want).length() < 1e-3f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << got.x << ", " << got.y << ") is not (" << want.x << ", " << want.y << ")";
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class CanvasTest : public testing::DrawingTest {};

// ------------------------------------------------------------------ stamps

TEST_F(CanvasTest, TheFirstFramePaintsOneSquareOfThePenWidthUnderThePointer) {
    struct Case {
        const char* what;
        float scale;      // the canvas object's own scale
        Vec2 fromCentre;  // where the finger lands, canvas units from the canvas's centre
    };
    const Case cases[] = {
        {"at a pixel", 1.0f, {-475.0f, -105.0f}},
        {"at the canvas's origin", 1.0f, {0.0f, 0.0f}},
        {"on a canvas at half scale", 0.5f, {-150.0f, 120.0f}},
        {"on a canvas at twice the scale", 2.0f, {300.0f, -250.0f}},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A press stamps with the current colour and then steps the colour cycle, so without this
        // the second case would not start in red.
        Drawable::Pen_Colour(engine()) = Drawable::kDefaultPenColour;
        GameObject& object = canvas().gameObject();
        object.setLocalScale({c.scale, c.scale, 1.0f});
        auto corners = object.worldCorners();
        const Vec2 centre = (corners[0] + corners[2]) * 0.5f;
        // The offset is not scaled with the canvas: 150 units from the centre cover twice as large
        // a share of a canvas at half scale as of one at full scale.
        const Vec2 finger = centre + c.fromCentre;
        // Where the finger is on the drawn canvas, in its pixels.
        const int x = static_cast<int>(
            std::nearbyint((finger.x - corners[0].x) / (corners[2].x - corners[0].x) * width()));
        // The finger's share of the drawn height times the height in pixels, rounded to the
        // nearest one. At the centre the share is 0.5, which gives height() / 2.
        const int y = static_cast<int>(
            std::nearbyint((finger.y - corners[0].y) / (corners[2].y - corners[0].y) * height()));
        press(finger);
        // The stamp reaches 3 pixels to each side of its middle, 7 by 7 in all.
        EXPECT_EQ(paint(), square(x, y, 3));
        EXPECT_EQ(pixel(x, y), kRed);
        release(finger);
        canvas().ResetCanvas();
    }
    // The canvas still has the double scale of the last case, which must not move the pixel its
    // centre maps to.
    EXPECT_EQ(canvas().WorldToPixelCoordinates(canvas().gameObject().position().xy()),
              (Vec2{static_cast<float>(width() / 2), static_cast<float>(height() / 2)}));
}

TEST_F(CanvasTest, StampsAtTheEdgesAreCutWithoutWrappingToAnotherRow) {
    open();
    // The cases are the four edges and two opposite corners. At x = 0 only columns 0 to 3 may be
    // painted; writing column -1 by plain index arithmetic would land at the far end of a
    // neighbouring row.
    const int W = width(), H = height();
    const struct {
        int x, y;
    } cases[] = {{0, 400}, {W - 1, 400}, {600, 0}, {600, H - 1}, {0, 0}, {W - 1, H - 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        tap(at(static_cast<float>(c.x), static_cast<float>(c.y)));
        // Anything carried over to the next or previous row would widen the box.
        EXPECT_EQ(paint(), square(c.x, c.y, 3));
        canvas().ResetCanvas();
    }
}

// ------------------------------------------------------------------ strokes

TEST_F(CanvasTest, FramesOfAStrokeAreJoinedSoAFastStrokeStaysWhole) {
    open();
    // 400 pixels a frame, as a quick flick of the mouse.
    press(at(100, 400));
    // Stamps alone would cover columns 97 to 103 and 497 to 503, so everything between them has to
    // come from joining the frames.
    move(at(500, 400));
    move(at(900, 400));
    release(at(900, 400));
    // Row 403 is the last one within 3 pixels of the stroke's middle, so each column must be
    // painted there and clear one row further.
    for (int x = 100; x <= 900; ++x)
        ASSERT_TRUE(painted(x, 403) && !painted(x, 404)) << "column " << x;
    // The float steps along a segment may stop a pixel short of its end.
    const auto band = paint();
    // The stroke starts at 100 and the stamp reaches 3 further, hence 97; the far end would be
    // 903, or 902 when the steps stop short.
    EXPECT_EQ(band.minX, 97);
    EXPECT_GE(band.maxX, 902);
    EXPECT_EQ(band.minY, 397);
    EXPECT_EQ(band.maxY, 403);

    canvas().ResetCanvas();
    drag(at(100, 100), at(1200, 700), 0.1);
    for (int x = 100; x <= 1200; ++x) {
        // The point on the straight line for this column: x = 650 gives 100 + 550 * 600 / 1100 =
        // 400. The division rounds down by less than a pixel, well inside the stroke's width.
        const int y = 100 + (x - 100) * 600 / 1100;
        ASSERT_TRUE(painted(x, y)) << "gap at " << x << ", " << y;
    }
}

TEST_F(CanvasTest, AStrokeFromPixelZeroZeroCountsAsNew) {
    open();
    press(at(0, 0));
    // A previous position of (0, 0) counts as no previous position, so this frame stamps by
    // itself. The stamps cover 0 to 3 and 57 to 63, which leaves (30, 30) clear.
    move(at(60, 60));
    release(at(60, 60));
    EXPECT_TRUE(painted(0, 0));
    EXPECT_TRUE(painted(60, 60));
    EXPECT_FALSE(painted(30, 30)) << "no line from the origin";
}

TEST_F(CanvasTest, APressThatBeginsOffTheCanvasPaintsNothingUntilTheNextPress) {
    open();
    const Vec2 off{100.0f, 200.0f};  // left of the paper, below the home button
    press(off);
    // The sound and the tool answer to the press itself, wherever it lands; only the painting
    // depends on the canvas.
    EXPECT_TRUE(toolSound().isPlaying());
    EXPECT_TRUE(near(tool().position().xy(), off));
    // The finger is now over the paper, but the press began outside, so it stays without paint
    // until it is let go.
    move(at(300, 300));
    move(at(400, 300));
    EXPECT_EQ(paint().count, 0);
    EXPECT_TRUE(near(tool().position().xy(), off)) << "the tool stays where the press put it";
    EXPECT_TRUE(toolSound().isPlaying());
    release(at(400, 300));
    EXPECT_FALSE(toolSound().isPlaying());

    press(at(300, 300));
    EXPECT_EQ(paint(), square(300, 300, 3));
    EXPECT_TRUE(near(tool().position().xy(), at(300, 300)));
    release(at(500, 300));
    EXPECT_TRUE(near(tool().position().xy(), at(300, 300))) << "a release leaves the tool in place";
}

TEST_F(CanvasTest, ThePenResumesAfterLeavingTheCanvasAndTheEraserStops) {
    for (bool pen : {true, false}) {
        SCOPED_TRACE(pen ? "pen" : "eraser");
        open();
        if (!pen) panel().SetEraser(nullptr);  // white on the clear canvas
        press(at(200, 400));
        move({100.0f, at(0, 400).y});  // off the paper's left edge
        move(at(800, 400));
        move(at(900, 400));
        release(at(900, 400));
        EXPECT_TRUE(painted(200, 400));
        EXPECT_FALSE(painted(500, 400)) << "no line across the gap";
        // Here pen is the expected result as well as the case: true for the pen, which paints
        // again, and false for the eraser, which must leave the canvas untouched until a new
        // press.
        EXPECT_EQ(painted(800, 400), pen) << "a new stroke where the finger came back";
        EXPECT_EQ(painted(900, 400), pen);
    }
}

TEST_F(CanvasTest, AfterTheEraserThePensFirstStampIsWhite) {
    open();
    panel().SetEraser(nullptr);
    // Choosing the pen does not reset the colour. The eraser's white stays current until the
    // colour cycle steps, which happens after the first stamp.
    panel().SetPen(nullptr);
    press(at(300, 300));
    EXPECT_EQ(pixel(300, 300), kPaintWhite);
    move(at(340, 300));
    // Column 343 is the edge of the stamp at 340 and outside the first one, which ends at 303, so
    // its colour comes from the second frame alone.
    EXPECT_EQ(pixel(343, 300), testing::DrawingTest::bytes(canvas().colorList[0]))
        << "the colour cycle from the second frame";
}

// ------------------------------------------------------------------ the colour cycle

TEST_F(CanvasTest, TheColourCycleBlendsEachPairInSevenStepsAndWrapsToTheFirst) {
    // The second colour's alpha of 0.5 shows that alpha is blended along with the other channels.
    const Color a{1, 0, 0, 1}, b{0, 1, 0, 0.5f}, c{0, 0, 1, 1};
    Drawable& d = open();
    d.colorList = {a, b, c};
    // Step n of a pair has the blend (n - 1) / 6: step 1 is the first colour, step 4 the middle
    // and step 7 the second colour. Step 8 opens the next pair at its own blend 0, so b comes
    // twice. After c at step 14 the cycle jumps straight to a, with no blend between them.
    const struct {
        int step;
        Color colour;
    } expected[] = {
        {1, a}, {4, lerp(a, b, 0.5f)}, {7, b}, {8, b}, {11, lerp(b, c, 0.5f)}, {14, c}, {15, a},
    };
    int step = 0;
    for (const auto& e : expected) {
        // The steps carry on from the entry before, so the table has to be in rising order.
        while (step < e.step) {
            d.ChangeColor();
            ++step;
        }
        const Color got = Drawable::Pen_Colour(engine());
        EXPECT_NEAR(got.r, e.colour.r, 1e-5f) << "step " << e.step;
        EXPECT_NEAR(got.g, e.colour.g, 1e-5f) << "step " << e.step;
        EXPECT_NEAR(got.b, e.colour.b, 1e-5f) << "step " << e.step;
        EXPECT_NEAR(got.a, e.colour.a, 1e-5f) << "step " << e.step;
    }
    EXPECT_TRUE(d.isInvoking("ChangeColor")) << "the chain goes on by itself";
}

TEST_F(CanvasTest, AfterAReleaseTheBlendRestartsAtZeroBetweenTheSameColours) {
    Drawable& d = open();
    press(at(300, 300));
    move(at(320, 300));
    move(at(340, 300));
    // The press and the two moves make three steps of one sixth each.
    EXPECT_NEAR(d.animationCount, 0.5f, 1e-5f);
    const Color midway = Drawable::Pen_Colour(engine());
    release(at(340, 300));
    EXPECT_EQ(d.animationCount, 0.0f);
    EXPECT_EQ(d.currentPenColorIndex, 0);
    EXPECT_FALSE(d.isInvoking("ChangeColor"));
    stepFrames(3);
    EXPECT_EQ(Drawable::Pen_Colour(engine()), midway) << "the colour rests with the pen";

    press(at(600, 300));
    // The stamp comes before the colour step, so it still has the resting colour; the step then
    // sets the first colour of the pair, checked on the next line.
    EXPECT_EQ(pixel(600, 300), testing::DrawingTest::bytes(midway));
    EXPECT_EQ(Drawable::Pen_Colour(engine()), d.colorList[0]) << "blend 0 of the same pair";
}

// ------------------------------------------------------------------ the panel's flag

TEST_F(CanvasTest, OverThePanelTheCanvasRestsAndALetGoStopsTheSound) {
    Drawable& d = open();
    press(at(300, 300));
    panel().CursorOverUI();
    move(at(500, 300));
    EXPECT_FALSE(painted(500, 300));
    EXPECT_TRUE(toolSound().isPlaying()) << "held: no change at all";
    // Kept to show that letting go over the panel stops the sound and the colour chain but leaves
    // the blend as it is.
    const float count = d.animationCount;

    release(at(500, 300));  // a mouse let go over the panel, still hovering it
    EXPECT_FALSE(toolSound().isPlaying());
    EXPECT_FALSE(d.isInvoking("ChangeColor"));
    EXPECT_EQ(d.animationCount, count) << "the rest of the release waits for the panel";

    panel().ResetCursor();
    // With the flag lifted, one frame with the pointer up completes the release and brings the
    // blend back to zero.
    stepFrames(1);
    EXPECT_EQ(d.animationCount, 0.0f);
    press(at(500, 300));
    EXPECT_TRUE(painted(500, 300));
    EXPECT_FALSE(painted(400, 300)) << "a new stroke, not one from before the panel";
}

// ------------------------------------------------------------------ scene data and its faults

// A bare canvas: a pixel picture filled with 0x40 under a Drawable set up by the test.
void buildBareCanvas(Scene& s, const std::function<void(Drawable&)>& setUp, bool withPixels) {
    // The Drawable's settings are made while the scene is being built, so they are in place when
    // the canvas starts and decides whether to reset itself.
    GameObject& root = s.createObject("Root");
    root.makeRect();
    root.setSizeDelta({400, 200});
    auto& image = root.addComponent<Image>();
    if (withPixels) {
        PixelBuffer px(40, 20);
        std::fill(px.rgba.begin(), px.rgba.end(), std::uint8_t{0x40});
        image.sprite = Picture::fromPixels("Bare", std::move(px));
    }
    setUp(root.addComponent<Drawable>());
}

TEST_F(CanvasTest, ANewCanvasStartsInItsResetColourOnlyWhenAsked) {
    for (bool reset : {true, false}) {
        SCOPED_TRACE(reset ? "reset on play" : "kept");
        openScene(reset ? "Reset" : "Kept", [reset](Scene& s) {
            buildBareCanvas(
                s,
                [reset](Drawable& d) {
                    d.Reset_Canvas_On_Play = reset;
                    d.Reset_Colour = {0, 0, 1, 1};
                    d.colorList = {kWhite, kBlack};
                },
                true);
        });
        // The reset colour as bytes, or the fill value in all four channels, alpha included, if
        // the canvas was left alone.
        const Rgba want = reset ? Rgba{0, 0, 255, 255} : Rgba{0x40, 0x40, 0x40, 0x40};
        for (std::size_t i = 0; i < pixels().rgba.size(); i += 4)
            ASSERT_EQ((Rgba{pixels().rgba[i], pixels().rgba[i + 1], pixels().rgba[i + 2],
                            pixels().rgba[i + 3]}),
                      want)
                << "pixel " << i / 4;
    }
}

TEST_F(CanvasTest, AShortColourListOrAMissingPictureIsLoggedOnceAndPaintingGoesOn) {
    // A blend needs a pair, so lists of none and of one colour are both too short.
    for (std::size_t n : {0u, 1u}) {
        logs().clear();
        openScene("Short" + std::to_string(n), [n](Scene& s) {
            buildBareCanvas(
                s,
                [n](Drawable& d) {
                    d.colorList.assign(n, Color{0, 1, 0, 1});
                },
                true);
        });
        EXPECT_EQ(logs().count("built-in colours"), 1) << n << " colours";
        EXPECT_EQ(canvas().colorList, builtInPenColours());
        // Twenty steps run through more than two pairs of seven, so a message repeated on each
        // step or pair would be counted.
        for (int i = 0; i < 20; ++i)
            canvas().ChangeColor();
        EXPECT_EQ(logs().count("built-in colours"), 1);
    }
    // Emptied later by a script of the scene: the next colour step falls back as well.
    canvas().colorList.clear();
    canvas().ChangeColor();
    EXPECT_EQ(canvas().colorList.size(), builtInPenColours().size());

    logs().clear();
    openScene("NoPicture", [](Scene& s) {
        buildBareCanvas(
            s, [](Drawable&) {}, false);
    });
    EXPECT_EQ(logs().count("no pixel picture"), 1);
    EXPECT_EQ(canvas().drawable_texture(), nullptr);
    // Without a picture there is nothing to paint on or clear; both calls must simply return.
    canvas().PenBrush({0, 0});
    canvas().ResetCanvas();
}

TEST_F(CanvasTest, TheColourFileFallsBackToTheBuiltInListWithOneLine) {
    struct Case {
        const char* what;
        const char* text;  // nullptr: no file
        std::size_t colours;
        float speed;
        int logLines;
    };
    // Bad entries are dropped while the good ones stay, as long as two remain; with fewer, the
    // built-in seven are used. The speed is judged apart from the colours: "fast" gives the
    // default 10 but keeps the file's two colours. However many faults a file has, one line is
    // logged.
    const Case cases[] = {
        {"a good file", R"({"colours":[{"rgba":[1,0,0,1]},{"rgba":[0,0,1,0.5]}],"speed":4})", 2,
         4.0f, 0},
        {"no file", nullptr, 7, 10.0f, 1},
        {"not JSON", "{colours", 7, 10.0f, 1},
        {"one colour", R"({"colours":[{"rgba":[1,0,0,1]}]})", 7, 10.0f, 1},
        {"a bad entry among good ones",
         R"({"colours":[{"rgba":[1,0,0,1]},{"rgba":[1,0]},"blue",{"rgba":[0,1,0,1]}]})", 2, 10.0f,
         1},
        {"a speed that is not a number",
         R"({"colours":[{"rgba":[1,0,0,1]},{"rgba":[0,1,0,1]}],"speed":"fast"})", 2, 10.0f, 1},
        // Found by fuzzing: numbers past float's range became infinities.
        {"numbers past a float",
         R"({"colours":[{"rgba":[1,0,0,1]},{"rgba":[0,1,0,1e300]},{"rgba":[0,0,1,1]}],)"
         R"("speed":-1e300})",
         2, 10.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = dataDir() / "colours.json";
        // Removes the file of the case before, so that the case without a file really has none.
        std::filesystem::remove(file);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // it is read.
        if (c.text) std::ofstream(file) << c.text;
        logs().clear();
        PenColours got = readPenColours(file);
        EXPECT_EQ(got.colours.size(), c.colours);
        EXPECT_EQ(got.speed, c.speed);
        EXPECT_EQ(logs().count("Pen colours"), c.logLines);
        if (c.colours == 7) {
            EXPECT_EQ(got.colours, builtInPenColours());
        }
    }
}

// The canvas reads the file at every visit: a broken one is told once a run, in one short line,
// however many bad entries it has.
TEST_F(CanvasTest, ABrokenColourFileIsLoggedOnceInOneShortLine) {
    const auto file = dataDir() / "colours.json";
    std::string many = R"({"colours":[)";
    for (int i = 0; i < 5'000; ++i)
        many += R"({"rgba":[1,0]},)";
    // One good entry after 5,000 bad ones is still too few for a pair, so this file ends in the
    // built-in list as well.
    many += R"({"rgba":[1,0,0,1]}]})";
    // Two MiB of spaces in brackets is valid JSON, so it is the size that gets this file turned
    // down.
    const std::string big = "[" + std::string(2 * 1024 * 1024, ' ') + "]";
    for (const std::string& text : {many, big}) {
        SCOPED_TRACE(text.size());
        std::ofstream(file, std::ios::trunc) << text;
        logs().clear();
        for (int visit = 0; visit < 3; ++visit)
            EXPECT_EQ(readPenColours(file).colours, builtInPenColours());
        const std::vector<std::string> lines = logs().snapshot();
        ASSERT_EQ(logs().count("Pen colours"), 1);
        for (const std::string& line : lines)
            EXPECT_LE(line.size(), kMaxLogLineBytes);
    }
    // The log was cleared at the start of each pass, so this line belongs to the second, oversized
    // text.
    EXPECT_TRUE(logs().contains("larger than 1 MiB"));
}

}  // namespace
}  // namespace bw
