/*
 * Draws small scenes through the SDL window, most of them headless, and reads pixels back to check
 * placement, clipping, caches, text and failure handling. A test opens the video, builds a scene
 * from the helpers below, steps frames so that it is drawn, and then reads the screen. Canvas
 * coordinates start at the bottom left with y up, pixel buffers at the top left with y down, and
 * canvasPixel converts between the two. What the caches do is checked through their counters, and
 * the last two tests exercise the layout maths with no window at all.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "engine/core/asset_catalogue.h"
#include "engine/core/assets.h"
#include "engine/core/canvas.h"
#include "engine/core/engine.h"
#include "engine/core/imaging.h"
#include "engine/core/picture.h"
#include "engine/core/sprite_renderer.h"
#include "engine/sdl/sdl_draw.h"
#include "engine/sdl/sdl_picture_decoder.h"
#include "engine/sdl/sdl_render_layout.h"
#include "engine/sdl/sdl_render_text.h"
#include "engine/sdl/sdl_window.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "support/engine_fixture.h"
#include "support/scoped_env.h"
#include "support/test_video.h"

namespace bw {
namespace {

using testing::ScopedEnv;

// Taken from __FILE__, so the pictures are looked up beside this source where it was compiled; a
// test binary moved away from the source tree does not find them.
const std::filesystem::path kData = std::filesystem::path(__FILE__).parent_path() / "data";
const char* const kAccents = "Ça va? Grüße, señor!";

// Channels are ints so that near can subtract two of them and get a negative difference. Alpha is
// left out of these comparisons.
struct Rgb {
    int r = 0, g = 0, b = 0;
};
constexpr Rgb kRed{230, 40, 40};  // the top-left tile of render_tiles.png
constexpr Rgb kBackground{0, 0, 0};

// A size that cannot be read becomes 0 x 0 instead of throwing here, so the failure shows up in
// the test that draws the picture.
Sprite picture(const std::string& file) {
    auto path = kData / file;
    return Picture::fromFile(path, path.stem().string(), readPictureSize(path).value_or(Vec2{}));
}

// Opaque whatever the colour. Channels are cut to a byte, so they must lie within 0 to 255. Unlike
// a file picture, the result can be rewritten through pixels() and shown with apply().
Sprite solidPixels(int w, int h, Rgb c) {
    PixelBuffer px(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = px.at(x, y);
            p[0] = static_cast<std::uint8_t>(c.r);
            p[1] = static_cast<std::uint8_t>(c.g);
            p[2] = static_cast<std::uint8_t>(c.b);
            p[3] = 255;
        }
    return Picture::fromPixels("solid", std::move(px));
}

// Anchors at opposite corners with a zero size delta make the rectangle as large as the whole
// canvas, so a child anchored at {0, 0} counts its position from the canvas's bottom-left corner.
GameObject& canvasRoot(Scene& s) {
    auto& c = s.createObject("Canvas");
    c.makeRect();
    c.setAnchors({0, 0}, {1, 1});
    c.setSizeDelta({0, 0});
    c.addComponent<Canvas>();
    return c;
}

// A rectangle given by its bottom-left corner in its parent's rectangle.
GameObject& box(GameObject& parent, const std::string& name, Rect r) {
    auto& o = parent.addChild(name);
    o.makeRect();
    // Both anchors sit on the parent's bottom-left corner and the pivot on the rectangle's own, so
    // the anchored position is the distance between the two corners and the size delta is the
    // plain size.
    o.setAnchors({0, 0}, {0, 0});
    o.setPivot({0, 0});
    o.setAnchoredPosition({r.x, r.y});
    o.setSizeDelta({r.width, r.height});
    return o;
}

// A rectangle given by its centre, which it turns and scales about.
GameObject& centred(GameObject& parent, const std::string& name, Vec2 centre, Vec2 size) {
    auto& o = parent.addChild(name);
    o.makeRect();
    // The pivot keeps its default, the middle, unlike in box; setting it to a corner would make
    // turned and scaled pictures swing away from the given centre.
    o.setAnchors({0, 0}, {0, 0});
    o.setAnchoredPosition(centre);
    o.setSizeDelta(size);
    return o;
}

// With a null sprite the rectangle is filled with the plain colour; with a sprite the colour tints
// it, so white leaves the picture as it is.
Image& image(GameObject& o, Sprite sprite, Color color = kWhite) {
    auto& i = o.addComponent<Image>();
    i.sprite = std::move(sprite);
    i.color = color;
    return i;
}

// No outline is set here. A test that wants one sets outlineColor on the returned reference, as it
// does for the other settings of the label.
Text& label(GameObject& o, const std::string& s, int size, Color color, TextAlign align) {
    auto& t = o.addComponent<Text>();
    t.text = s;
    t.fontSize = size;
    t.color = color;
    t.alignment = align;
    return t;
}

// Everything the renderer draws, on one 1920 x 1080 canvas.
void buildRenderScene(Scene& s) {
    // Whatever changes here changes the reference picture too, which then has to be written anew
    // and looked at. Later children are drawn over earlier ones, so the background must stay
    // first.
    auto& canvas = canvasRoot(s);
    auto& bg = canvas.addChild("Background");
    bg.makeRect();
    bg.setAnchors({0, 0}, {1, 1});
    bg.setSizeDelta({0, 0});
    image(bg, nullptr, {0.93f, 0.95f, 0.98f, 1});

    // Pictures: as they are, turned and scaled, tinted and see-through, filled halfway.
    image(box(canvas, "Tiles", {40, 820, 256, 192}), picture("render_tiles.png"));
    auto& turned = centred(canvas, "Turned", {520, 900}, {128, 96});
    turned.setLocalEulerAngles({0, 0, 30});
    turned.setLocalScale({1.5f, 1.5f, 1});
    image(turned, picture("render_tiles.png"));
    image(box(canvas, "Tinted", {720, 820, 192, 144}), picture("render_tiles.png"),
          {0.5f, 1, 1, 0.7f});
    image(box(canvas, "BarBack", {1000, 950, 500, 40}), nullptr, {0.6f, 0.6f, 0.6f, 1});
    // Lies exactly over BarBack. Filled halfway it covers x from 1000 to 1250, and the grey of the
    // bar behind must show from there to 1500.
    auto& bar = image(box(canvas, "Bar", {1000, 950, 500, 40}), nullptr, {0.2f, 0.7f, 0.3f, 1});
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillAmount = 0.5f;
    auto& half = image(box(canvas, "HalfTiles", {1000, 820, 256, 96}), picture("render_tiles.png"));
    // Half a fill shows the left half of the picture on 128 units, not the whole picture squeezed
    // into them: the part taken from the picture is cut together with the area.
    half.fillMethod = FillMethod::Horizontal;
    half.fillAmount = 0.5f;

    // A turned child of a stretched parent is sheared.
    auto& stretched = canvas.addChild("Stretched");
    stretched.setLocalPosition({740, 340, 0});  // from the canvas centre: (1700, 880)
    stretched.setLocalScale({2, 1, 1});
    auto& sheared = centred(stretched, "Sheared", {0, 0}, {64, 96});
    // Turning by 45 degrees inside a 2 to 1 stretch gives a parallelogram, which cannot be drawn
    // as a turned rectangle. RotatedBoxesMirrorsAndShear checks the same combination in numbers.
    sheared.setLocalEulerAngles({0, 0, 45});
    image(sheared, picture("render_tiles.png"));

    // Text with accents: wrapped in a narrow box, and outlined.
    label(box(canvas, "Wrapped", {40, 480, 420, 260}), kAccents, 64, {0.1f, 0.1f, 0.2f, 1},
          TextAlign::TopLeft);
    auto& outlined = label(box(canvas, "Outlined", {560, 560, 1000, 160}), kAccents, 80, kWhite,
                           TextAlign::Center);
    outlined.outlineColor = {0.1f, 0.2f, 0.6f, 1};
    label(box(canvas, "Right", {1560, 480, 340, 200}), "Fin", 56, {0.7f, 0.1f, 0.1f, 1},
          TextAlign::BottomRight);

    // One SVG at two sizes, and kept square inside a wide box.
    image(box(canvas, "BadgeSmall", {60, 300, 100, 100}), picture("render_badge.svg"));
    image(box(canvas, "BadgeLarge", {200, 60, 360, 360}), picture("render_badge.svg"));
    auto& kept = image(box(canvas, "BadgeKept", {600, 300, 300, 150}), picture("render_badge.svg"));
    // In the 300 x 150 box the badge becomes 150 x 150 and is centred, so it covers x from 675 to
    // 825 with 75 units free on either side.
    kept.preserveAspect = true;

    // A world picture: no rectangle, centred on its position.
    auto& world = s.createObject("WorldSprite");
    world.setLocalPosition({1050, 200, 0});
    world.setLocalEulerAngles({0, 0, 45});
    auto& sprite = world.addComponent<SpriteRenderer>();
    sprite.sprite = picture("render_tiles.png");
    sprite.size = {200, 150};

    // A scroll view: children cut to the panel.
    auto& panel = box(canvas, "Panel", {1300, 60, 400, 300});
    image(panel, nullptr, {0.8f, 0.8f, 0.85f, 1});
    panel.addComponent<RectMask>();
    // As placed, the panel shows 250 x 180 units of the 600 x 450 content. The caption starts at
    // 150 - 200 = -50 from the panel's left edge, so the start of its text has to be cut too,
    // although it is a grandchild of the mask.
    auto& content = box(panel, "Content", {150, 120, 600, 450});
    image(content, picture("render_tiles.png"));
    label(box(content, "Caption", {-200, 20, 500, 80}), "clipped", 60, kBlack, TextAlign::Left);
    auto& scroll = panel.addComponent<ScrollRect>();
    scroll.content = Ref<GameObject>(&content);

    // The widgets, each in its resting look.
    auto& button = box(canvas, "Button", {1740, 380, 160, 80});
    image(button, nullptr, {0.95f, 0.55f, 0.15f, 1});
    button.addComponent<Button>();
    label(box(button, "Label", {0, 0, 160, 80}), "Oui", 44, kWhite, TextAlign::Center);

    auto& toggle = box(canvas, "Toggle", {1740, 290, 160, 70});
    image(toggle, nullptr, {0.55f, 0.6f, 0.7f, 1});
    auto& knob = box(toggle, "Knob", {90, 5, 60, 60});
    auto& toggleComponent = toggle.addComponent<Toggle>();
    toggleComponent.graphic = Ref<Graphic>(&image(knob, nullptr, {0.2f, 0.8f, 0.3f, 1}));
    toggleComponent.setIsOnWithoutNotify(true);

    auto& field = box(canvas, "Field", {1740, 200, 160, 70});
    image(field, nullptr, kWhite);
    // Starts empty, so the word in the picture can come only from the field's setText. No link to
    // this label is set here, unlike the dropdown's captionText below.
    label(box(field, "Text", {8, 0, 144, 70}), "", 40, kBlack, TextAlign::Left);
    field.addComponent<InputField>().setText("Zoë");

    auto& choice = box(canvas, "Choice", {1740, 110, 160, 70});
    image(choice, nullptr, {0.85f, 0.9f, 1, 1});
    // Empty as well: the text that shows is the dropdown's own doing. Value 1 counts from zero and
    // so picks the second option, Español.
    auto& caption = label(box(choice, "Caption", {8, 0, 144, 70}), "", 36, kBlack, TextAlign::Left);
    auto& dropdown = choice.addComponent<Dropdown>();
    dropdown.captionText = Ref<Text>(&caption);
    dropdown.options = {"English", "Español"};
    dropdown.setValueWithoutNotify(1);
}

// Keeps a reference, so the buffer must outlive the probe; a temporary buffer will do only within
// one expression. Coordinates are not checked against the buffer's size here, so callers keep them
// inside.
struct PixelProbe {
    const PixelBuffer& shot;
    Rgb at(int x, int y) const {
        const auto* p = shot.at(x, y);
        return {p[0], p[1], p[2]};
    }
};

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 12) {
    // The tolerance holds for each channel by itself and includes its limit: with 12, a wanted red
    // of 230 accepts 218 to 242. The failure text carries both colours, which a plain bool would
    // not tell.
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r << ", "
           << want.g << ", " << want.b << ")";
}

// Tests open the video themselves because its size sets the scale they calculate with: at 960 x
// 540 a canvas unit is half a pixel, at 1920 x 1080 a whole one.
class RenderTest : public testing::EngineTest {
  protected:
    SdlVideo& openVideo(int width, int height, bool headless = true) {
        // The last argument 0 keeps a value that is already set, so a run can choose another SDL
        // driver from outside. It has to happen before the video opens, since SDL reads the
        // variable when it starts its video part.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        return testing::openTestVideo(engine(), width, height, headless);
    }
    // The cast cuts to the pixel that holds the point: at 960 x 540, canvas (150, 200) is read at
    // column 75, row 440. A point on the canvas's right or bottom edge would already lie one pixel
    // outside the buffer, so tests pick points within.
    Rgb canvasPixel(const PixelBuffer& shot, Vec2 canvas) {
        Vec2 s = engine().worldToScreen(canvas);
        return PixelProbe{shot}.at(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    // A scene of one badge, named and placed so, drawn once.
    void openBadgeScene(const std::string& name, Rect at) {
        openScene(name, [name, at](Scene& s) {
            image(box(canvasRoot(s), name, at), picture("render_badge.svg"));
        });
        stepFrames(1);
    }
};

// ------------------------------------------------------------------ the whole scene

TEST_F(RenderTest, SceneMatchesReferencePicture) {
    auto& video = openVideo(960, 540);
    openScene("RenderScene", buildRenderScene);
    stepFrames(2);
    PixelBuffer shot = video.readScreen();
    ASSERT_EQ(shot.width, 960);
    ASSERT_EQ(shot.height, 540);
    // Checked before the comparison, so a warning is reported on its own as well as through the
    // pixels, and also in a run that only rewrites the reference.
    EXPECT_EQ(logs().count("[warning]") + logs().count("[error]"), 0);

    const auto reference = kData / "render_reference.png";
    const char* update = std::getenv("BW_UPDATE_REFERENCES");
    // Just the value "1" rewrites the reference; the null check is needed because getenv returns
    // null for an unset variable. The test then ends as skipped, not passed, because nothing was
    // compared.
    if (update && std::string(update) == "1") {
        std::string error;
        ASSERT_TRUE(writePng(shot, reference, error)) << error;
        GTEST_SKIP() << "wrote " << reference;
    }
    std::string decodeError;
    // Zero for both sizes asks for the file's own size, which must equal the shot's before the two
    // buffers can be walked with one index.
    auto expected = SdlPictureDecoder().decode(reference, 0, 0, decodeError);
    ASSERT_TRUE(expected) << "no " << reference << " (" << decodeError << ")"
                          << "; run with BW_UPDATE_REFERENCES=1 to make it, then look at it";
    ASSERT_EQ(expected->width, shot.width);
    ASSERT_EQ(expected->height, shot.height);

    // Tolerance: a mean channel difference under 2, and at most 0.25% of the pixels off by more
    // than 40 in a channel (a missing picture of 40 x 40 pixels is more than that).
    double total = 0;
    long far = 0;
    // 960 x 540 makes 518400 pixels, so the 0.25% allowed to be far off is 1296 of them, while a
    // missing 40 x 40 picture changes 1600.
    const long pixels = static_cast<long>(shot.width) * shot.height;
    for (long i = 0; i < pixels; ++i) {
        int worst = 0;
        // Red, green and blue only. Each channel adds to the mean, but a pixel counts as far off
        // at most once, by its worst channel.
        for (int c = 0; c < 3; ++c) {
            int d = std::abs(int(shot.rgba[std::size_t(i * 4 + c)]) -
                             int(expected->rgba[std::size_t(i * 4 + c)]));
            total += d;
            worst = std::max(worst, d);
        }
        if (worst > 40) ++far;
    }
    const double mean = total / (pixels * 3.0);
    const double farShare = static_cast<double>(far) / static_cast<double>(pixels);
    // The two limits catch different faults. A missing 40 x 40 picture that is 200 off in each
    // channel moves the mean by just 0.6, yet breaks the share; a slight shift of all colours
    // breaks the mean without one pixel being far off.
    if (mean >= 2.0 || farShare > 0.0025) {
        // Written outside the source tree, so a failing run leaves the reference untouched and
        // both pictures can be laid side by side.
        auto actual = std::filesystem::temp_directory_path() / "render_scene_actual.png";
        std::string error;
        writePng(shot, actual, error);
        ADD_FAILURE() << "differs from " << reference << ": mean " << mean << ", " << farShare * 100
                      << "% far off; this run drew " << actual;
    }
}

// ------------------------------------------------------------------ drawing rules

TEST_F(RenderTest, PicturesKeepTheirOrientationWhenTurnedOrMirrored) {
    struct Case {
        float degrees;
        Vec2 scale;
        Vec2 redQuadrant;  // where the top-left tile ends up, from the centre
    };
    // The quadrant follows from turning (-1, 1) counter-clockwise with y up: 90 degrees takes (x,
    // y) to (-y, x), giving (-1, -1). A scale of -1 in x mirrors it to (1, 1) instead.
    const Case cases[] = {
        {0, {1, 1}, {-1, 1}}, {90, {1, 1}, {-1, -1}}, {180, {1, 1}, {1, -1}},
        {0, {-1, 1}, {1, 1}}, {0, {1, -1}, {-1, -1}}, {-90, {1, 1}, {1, 1}},
    };
    auto& video = openVideo(960, 540);
    GameObject* pic = nullptr;
    openScene("Orientation", [&](Scene& s) {
        pic = &centred(canvasRoot(s), "Tiles", {960, 540}, {400, 400});
        image(*pic, picture("render_tiles.png"));
    });
    for (const Case& c : cases) {
        pic->setLocalEulerAngles({0, 0, c.degrees});
        pic->setLocalScale({c.scale.x, c.scale.y, 1});
        stepFrames(1);
        PixelBuffer shot = video.readScreen();
        Vec2 centre{960, 540};
        // 100 units along both axes lie halfway between the centre and the edges of the 400-unit
        // square. The opposite point must show the tile of the opposite corner, so a picture that
        // is red all over would not pass.
        EXPECT_TRUE(near(canvasPixel(shot, centre + c.redQuadrant * 100), kRed))
            << c.degrees << " degrees, scale " << c.scale.x << ", " << c.scale.y;
        EXPECT_TRUE(near(canvasPixel(shot, centre - c.redQuadrant * 100), {250, 210, 30}))
            << c.degrees << " degrees, scale " << c.scale.x << ", " << c.scale.y;
    }
}

// A picture that is mostly empty margin (one part of a figure on a canvas of the whole figure)
// is drawn from its painted part alone: turned and scaled it must show what the whole picture
// shows (here one whose two corner texels are all but transparent, so it cannot be cut).
TEST_F(RenderTest, AMostlyEmptyPictureIsDrawnFromItsPaintedPart) {
    const testing::TempDir dir;
    auto png = [&](const std::string& name, bool corners) {
        PixelBuffer px(200, 200);
        // Paints a patch of 40 x 30 at (120, 20) and leaves the rest transparent. The two halves
        // differ in red and the green grows by 8 a row, up to 232, so a patch that is mirrored or
        // shifted differs from the right one.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                auto* p = px.at(120 + x, 20 + y);
                p[0] = static_cast<std::uint8_t>(x < 20 ? 230 : 30);
                p[1] = static_cast<std::uint8_t>(y * 8);
                p[2] = 90;
                p[3] = 255;
            }
        // An alpha of 1 in two opposite corners stretches the painted part to the full 200 x 200
        // while adding next to nothing to what is seen. That gives the uncut drawing to compare
        // with.
        if (corners) px.at(0, 0)[3] = px.at(199, 199)[3] = 1;
        const auto path = dir.path() / name;
        std::string error;
        EXPECT_TRUE(writePng(px, path, error)) << error;
        return Picture::fromFile(path, name, {200, 200});
    };
    auto& video = openVideo(960, 540);
    // Opens a new scene with just this picture and returns the screen. Exactly one draw command is
    // required, so that front() in the checks below is the picture's own.
    auto draw = [&](Sprite sprite) {
        openScene(sprite->name(), [&](Scene& s) {
            auto& turned = centred(canvasRoot(s), "Turned", {960, 540}, {400, 400});
            turned.setLocalEulerAngles({0, 0, 30});
            turned.setLocalScale({1.5f, 1.5f, 1});
            image(turned, sprite);
        });
        stepFrames(2);
        EXPECT_EQ(video.painter().commands().size(), 1u);
        return video.readScreen();
    };
    PixelBuffer whole = draw(png("whole.png", true));
    // The third number of src is the width taken from the picture: 200 shows that the corner
    // texels really kept it from being cut.
    EXPECT_EQ(video.painter().commands().front().src[2], 200);

    PixelBuffer cut = draw(png("sparse.png", false));
    const DrawCommand& c = video.painter().commands().front();
    EXPECT_EQ(c.kind, DrawCommand::Kind::CopyRotated);
    // The patch at (120, 20) of 40 x 30 with one more texel on each side: the start moves to (119,
    // 19) and the size grows to 42 x 32.
    EXPECT_EQ((std::array{c.src[0], c.src[1], c.src[2], c.src[3]}), (std::array{119, 19, 42, 32}));
    // A texel is 2 canvas units, scaled by 1.5 and halved by the screen, so 1.5 pixels. The cut
    // part is 63 x 48 pixels, about 79 wide once turned by 30 degrees; the whole square would be
    // about 410.
    EXPECT_LT(c.bounds.width, 120);  // the turned part, not the turned 300 x 300 square

    // The software renderer places a turned copy on whole pixels: the cut one may land a
    // pixel beside the whole one and a pixel smaller, no further.
    ASSERT_EQ(cut.rgba.size(), whole.rgba.size());
    long off = 0, painted = 0;
    // Leaves out the outermost pixels, because each pixel is compared with its eight neighbours in
    // the other shot as well and those must exist.
    for (int y = 1; y + 1 < cut.height; ++y)
        for (int x = 1; x + 1 < cut.width; ++x) {
            int best = 255;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int d = 0;
                    for (int k = 0; k < 3; ++k)
                        d = std::max(d, std::abs(cut.at(x, y)[k] - whole.at(x + dx, y + dy)[k]));
                    // Keeps the best match among the nine places, which is what lets the cut
                    // picture land a pixel aside without counting as different.
                    best = std::min(best, d);
                }
            if (cut.at(x, y)[0] + cut.at(x, y)[1] > 0) ++painted;
            if (best > 24) ++off;
        }
    // Guards against a comparison of two empty screens, which would agree perfectly. The patch
    // covers 60 x 45 pixels, so about 2700 should be painted.
    EXPECT_GT(painted, 2000);
    EXPECT_LT(off, painted / 20);  // edge pixels only
}

// One scene holds several rules, each read at a point of its own. "Under" and "Over" overlap
// between x 200 and 300, which is why the second check samples at 250.
TEST_F(RenderTest, HierarchyOrderVisibilityClipsAndPixelUpdates) {
    auto& video = openVideo(960, 540);
    Sprite pixels = solidPixels(2, 2, {255, 0, 0});
    openScene("Tree", [&](Scene& s) {
        auto& canvas = canvasRoot(s);
        image(box(canvas, "Under", {100, 100, 200, 200}), nullptr, {1, 0, 0, 1});
        image(box(canvas, "Over", {200, 100, 200, 200}), nullptr, {0, 1, 0, 1});
        image(box(canvas, "Mark", {100, 280, 50, 20}), nullptr, kWhite);
        auto& hidden = box(canvas, "Hidden", {500, 100, 200, 200});
        image(box(hidden, "Child", {0, 0, 200, 200}), nullptr, {0, 0, 1, 1});
        hidden.setActive(false);
        image(box(canvas, "Switched", {750, 100, 100, 100}), nullptr, {1, 1, 0, 1})
            .setEnabled(false);
        image(box(canvas, "Pixels", {1200, 100, 200, 200}), pixels);
        // A masked panel, then a sibling outside it that must not be cut.
        auto& panel = box(canvas, "Panel", {100, 600, 200, 200});
        panel.addComponent<RectMask>();
        // Inner covers (150, 650) to (450, 950) and Panel (100, 600) to (300, 800), so they share
        // (150, 650) to (300, 800). Spill is larger than both, so what shows of it is decided by
        // the masks alone.
        auto& inner = box(panel, "Inner", {50, 50, 300, 300});
        inner.addComponent<RectMask>();
        image(box(inner, "Spill", {-100, -100, 500, 500}), nullptr, {0, 0, 1, 1});
        image(box(canvas, "After", {500, 600, 200, 200}), nullptr, {1, 0, 1, 1});
    });
    stepFrames(1);
    PixelBuffer shot = video.readScreen();
    EXPECT_TRUE(near(canvasPixel(shot, {150, 200}), {255, 0, 0}));
    EXPECT_TRUE(near(canvasPixel(shot, {250, 200}), {0, 255, 0})) << "later sibling on top";
    EXPECT_TRUE(near(canvasPixel(shot, {600, 200}), kBackground)) << "hidden parent's child";
    EXPECT_TRUE(near(canvasPixel(shot, {800, 150}), kBackground)) << "disabled image";
    EXPECT_TRUE(near(canvasPixel(shot, {1300, 200}), {255, 0, 0}));
    // Nested masks intersect: only the inner panel's part inside the outer one shows.
    EXPECT_TRUE(near(canvasPixel(shot, {250, 750}), {0, 0, 255}));
    EXPECT_TRUE(near(canvasPixel(shot, {120, 750}), kBackground)) << "outside the inner mask";
    EXPECT_TRUE(near(canvasPixel(shot, {350, 750}), kBackground)) << "outside the outer mask";
    EXPECT_TRUE(near(canvasPixel(shot, {600, 700}), {255, 0, 255})) << "sibling after a mask";

    // Written pixels show once applied.
    for (auto& v : pixels->pixels().rgba)
        v = 0;
    for (int i = 0; i < 4; ++i) {
        pixels->pixels().rgba[std::size_t(i * 4 + 2)] = 255;
        pixels->pixels().rgba[std::size_t(i * 4 + 3)] = 255;
    }
    stepFrames(1);
    // Still red: writing into the buffer does not reach the texture by itself, and a frame without
    // apply() must keep showing what was uploaded before.
    EXPECT_TRUE(near(canvasPixel(video.readScreen(), {1300, 200}), {255, 0, 0}));
    pixels->apply();
    stepFrames(1);
    EXPECT_TRUE(near(canvasPixel(video.readScreen(), {1300, 200}), {0, 0, 255}));

    // A capture of the canvas rectangle of "Under": 200 units at half scale, top row first.
    PixelBuffer part = video.readCanvasRect({100, 100, 200, 200});
    ASSERT_EQ(part.width, 100);
    ASSERT_EQ(part.height, 100);
    PixelProbe probe{part};
    // Pixel (5, 3) is 10 units from the left and 6 from the top, so canvas (110, 294), inside the
    // mark's strip from 280 to 300. A capture stored bottom row first would show red here.
    EXPECT_TRUE(near(probe.at(5, 3), {255, 255, 255})) << "the mark at the top left";
    EXPECT_TRUE(near(probe.at(5, 96), {255, 0, 0}));
    EXPECT_TRUE(near(probe.at(95, 50), {0, 255, 0}));
    EXPECT_EQ(part.rgba[3], 255);

    // Of the 200 units from -100 to 100 just the right half is on screen, 100 units or 50 pixels.
    // The next rectangle starts beyond the canvas's 1920 units, so it comes back empty with one
    // log line, while this cut one logs none.
    EXPECT_EQ(video.readCanvasRect({-100, -100, 200, 200}).width, 50) << "cut to the screen";
    EXPECT_EQ(video.readCanvasRect({3000, 0, 100, 100}).width, 0);
    EXPECT_EQ(logs().count("is not on screen"), 1);
}

struct ScreenShape {
    int width, height;
};
// GoogleTest finds this by the type's namespace and uses it to show the parameter of a failing
// case; without it the struct would be printed as raw bytes.
void PrintTo(const ScreenShape& s, std::ostream* os) {
    *os << s.width << " x " << s.height;
}

// Takes the helpers from RenderTest and the screen shape from the parameter, so each shape runs as
// a test of its own with a freshly opened video.
class RenderAspectTest : public RenderTest, public ::testing::WithParamInterface<ScreenShape> {};

TEST_P(RenderAspectTest, CornerAnchorsStayInTheirCorners) {
    const ScreenShape c = GetParam();
    auto& video = openVideo(c.width, c.height);
    openScene("Corners", [](Scene& s) {
        auto& canvas = canvasRoot(s);
        auto& tr = canvas.addChild("TopRight");
        tr.makeRect();
        tr.setAnchors({1, 1}, {1, 1});
        tr.setPivot({1, 1});
        tr.setSizeDelta({120, 120});
        image(tr, nullptr, {1, 0, 1, 1});
        auto& bl = canvas.addChild("BottomLeft");
        bl.makeRect();
        bl.setAnchors({0, 0}, {0, 0});
        bl.setPivot({0, 0});
        bl.setSizeDelta({120, 120});
        image(bl, nullptr, {0, 1, 1, 1});
    });
    stepFrames(1);
    PixelBuffer shot = video.readScreen();
    ASSERT_EQ(shot.width, c.width);
    ASSERT_EQ(shot.height, c.height);
    // Asks the engine for the scale instead of assuming one, since it depends on the screen's
    // shape. The points below stay 3 pixels clear of the squares' inner edges, so rounding the
    // side to whole pixels cannot tip a check.
    const int side = static_cast<int>(120 * engine().scaleFactor());
    PixelProbe p{shot};
    EXPECT_TRUE(near(p.at(c.width - 2, 1), {255, 0, 255}));
    // For 1920 x 1080 the side is 120: (1803, 117) is just inside the square's inner corner, while
    // (1797, 60) and (1860, 123) are just past its left and lower edges.
    EXPECT_TRUE(near(p.at(c.width - side + 3, side - 3), {255, 0, 255}));
    EXPECT_TRUE(near(p.at(c.width - side - 3, side / 2), kBackground));
    EXPECT_TRUE(near(p.at(c.width - side / 2, side + 3), kBackground));
    EXPECT_TRUE(near(p.at(1, c.height - 2), {0, 255, 255}));
    EXPECT_TRUE(near(p.at(side + 3, c.height - side / 2), kBackground));
}

// 4:3 tablets, 19.5:9 phones, and the reference shape.
INSTANTIATE_TEST_SUITE_P(RenderShapes, RenderAspectTest,
                         ::testing::Values(ScreenShape{1440, 1080}, ScreenShape{2340, 1080},
                                           ScreenShape{1920, 1080}),
                         [](const auto& info) {
                             // Test names may hold letters, digits and underscores but no spaces,
                             // so the text from PrintTo cannot serve here.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// ------------------------------------------------------------------ caches

TEST_F(RenderTest, SvgRasterisedPerDrawnSizeAndKeptForTheNextSceneOnceItsUsersAreGone) {
    auto& video = openVideo(1920, 1080);
    const auto svg = kData / "render_badge.svg";
    openScene("Svg", [](Scene& s) {
        auto& canvas = canvasRoot(s);
        image(box(canvas, "Small", {100, 100, 100, 100}), picture("render_badge.svg"));
        image(box(canvas, "Large", {400, 100, 300, 300}), picture("render_badge.svg"));
    });
    auto& textures = video.painter().textures();
    stepFrames(1);
    // At this screen size a canvas unit is a pixel, so one file drawn at 100 and at 300 pixels
    // needs two rasters.
    EXPECT_EQ(textures.rasterCount(svg), 2u);
    GameObject& small = *engine().find("Small");
    small.setLocalScale({1.05f, 1.05f, 1});
    stepFrames(1);
    EXPECT_EQ(textures.rasterCount(svg), 2u) << "5% larger reuses the raster";
    // 150 pixels is too far from the 100 held, so a third raster is made. The old one is still
    // counted, as it has not yet gone unused for long enough.
    small.setLocalScale({1.5f, 1.5f, 1});
    stepFrames(1);
    EXPECT_EQ(textures.rasterCount(svg), 3u);
    // Half a second past the limit, the raster of 100 pixels is gone, since the file is still
    // being drawn at 150 and 300. Once nobody draws the file at all, the same wait further down
    // must leave both of those in place.
    stepSeconds(TextureCache::kKeepSeconds + 0.5);
    EXPECT_EQ(textures.rasterCount(svg), 2u) << "the unused size is released";

    engine().destroy(small);
    engine().destroy(*engine().find("Large"));
    stepFrames(2);
    stepSeconds(TextureCache::kKeepSeconds + 0.5);
    EXPECT_EQ(textures.rasterCount(svg), 2u) << "kept for whoever draws the file next";

    // Another scene drawing the file at a size held rasterises nothing.
    const std::size_t made = textures.rasterisations();
    openScene("Again", [](Scene& s) {
        image(box(canvasRoot(s), "Large", {400, 100, 300, 300}), picture("render_badge.svg"));
    });
    stepFrames(1);
    EXPECT_EQ(textures.rasterisations(), made);
    EXPECT_EQ(textures.rasterCount(svg), 2u);
}

// A status icon shows one of its looks at a time: a look not drawn for a while is drawn again
// from the raster it had, not read and rasterised anew.
TEST_F(RenderTest, APictureHiddenForAWhileIsDrawnAgainWithoutRasterising) {
    auto& video = openVideo(1280, 720);
    const auto svg = kData / "render_badge.svg";
    openBadgeScene("Icon", {100, 100, 48, 48});
    auto& textures = video.painter().textures();
    ASSERT_EQ(textures.rasterCount(svg), 1u);
    GameObject& icon = *engine().find("Icon");
    icon.setActive(false);
    // Three times the limit after which an unused size is dropped in the test above; here it is
    // the one raster of a file that nobody draws, and it has to stay.
    stepSeconds(TextureCache::kKeepSeconds * 3);
    // Counts the work done, not what is held: a raster dropped and made again would leave
    // rasterCount at 1 but raise this number.
    const std::size_t made = textures.rasterisations();
    icon.setActive(true);
    stepFrames(1);
    EXPECT_EQ(textures.rasterisations(), made);
    EXPECT_EQ(textures.rasterCount(svg), 1u);
}

// A photo draws its region at a scale of its own: those rasters, however large, wait for the
// next photo (after the shutter's lock) as long as the scene lasts, and go with it.
TEST_F(RenderTest, RastersDrawnForAPhotoWaitForTheNextOneWhileTheSceneLasts) {
    auto& video = openVideo(1280, 720);
    const auto svg = kData / "render_badge.svg";
    openBadgeScene("Frame", {100, 100, 800, 600});
    auto& textures = video.painter().textures();
    // On this screen a unit is two thirds of a pixel, so the badge is drawn at about 533 x 400.
    // The photo at 1.5 pixels a unit needs 1200 x 900, far enough off to need a raster of its own.
    const Rect region{100, 100, 800, 600};
    ASSERT_EQ(video.renderCanvasRect(region, 1.5f).width, 1200);
    EXPECT_EQ(textures.rasterCount(svg), 2u) << "the screen's size and the photo's";
    stepSeconds(TextureCache::kKeepSeconds * 2);
    const std::size_t made = textures.rasterisations();
    ASSERT_EQ(video.renderCanvasRect(region, 1.5f).width, 1200);
    EXPECT_EQ(textures.rasterisations(), made);

    openScene("Empty", [](Scene&) {});
    stepFrames(2);
    // A quarter of the 1280 x 720 screen is 230400 pixels. The screen's raster has about 213000
    // and stays, the photo's has 1080000 and goes.
    EXPECT_EQ(textures.rasterCount(svg), 1u) << "the screen's size stays a leftover; the photo's, "
                                                "a quarter of the screen and more, goes";
}

TEST_F(RenderTest, RastersKeptForLaterScenesStayWithinTheirBudget) {
    testing::TempDir dir;
    std::vector<Sprite> pictures;  // twenty 700 x 700 pictures, 39 MB in all
    for (int i = 0; i < 20; ++i) {
        const auto file = dir.path() / ("p" + std::to_string(i) + ".svg");
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before a Picture is made from it.
        std::ofstream(file) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                            << R"(<rect width="10" height="10" fill="#2060e0"/></svg>)";
        pictures.push_back(Picture::fromFile(file, file.stem().string(), {10, 10}));
    }
    const auto backdrop = kData / "render_badge.svg";
    auto& video = openVideo(1920, 1080);
    openScene("Many", [&](Scene& s) {
        for (std::size_t i = 0; i < pictures.size(); ++i)
            image(box(canvasRoot(s), "P" + std::to_string(i), {0, 0, 700, 700}), pictures[i]);
        image(box(canvasRoot(s), "Backdrop", {0, 0, 1920, 1080}), picture("render_badge.svg"));
    });
    auto& textures = video.painter().textures();
    stepFrames(1);
    std::size_t held = 0;
    for (const Sprite& p : pictures)
        held += textures.rasterCount(p->file());
    EXPECT_EQ(held, 20u);
    EXPECT_EQ(textures.rasterCount(backdrop), 1u);
    // Lets go of the test's own hold on the pictures, so that opening the next scene really leaves
    // them without users.
    pictures.clear();
    openScene("Empty", [](Scene&) {});
    stepFrames(2);
    held = 0;
    for (int i = 0; i < 20; ++i)
        held += textures.rasterCount(dir.path() / ("p" + std::to_string(i) + ".svg"));
    // A raster takes 700 x 700 x 4 = 1960000 bytes and 32 MiB is 33554432, so 17 fit and an 18th
    // does not. The lower limit leaves room for rasters that come out somewhat larger.
    EXPECT_GE(held, 15u);  // as many as 32 MiB holds
    EXPECT_LE(held, 17u);
    EXPECT_EQ(textures.rasterCount(backdrop), 0u) << "a backdrop is not kept";
}

// Pictures whose files declare absurd sizes: an SVG is rasterised at most twice the screen (and
// decoded at most 4096 a side), a PNG that claims 100000 pixels a side is refused unread.
TEST_F(RenderTest, HugeDeclaredSizesAreCappedWithOneLine) {
    testing::TempDir dir;
    const auto svg = dir.path() / "huge.svg";
    std::ofstream(svg) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="200000" )"
                       << R"(height="100000" viewBox="0 0 20 10"><rect width="20" height="10" )"
                       << R"(fill="#e62828"/></svg>)";
    const auto png = dir.path() / "huge.png";
    {
        // A PNG header alone, claiming 100000 x 100000.
        const unsigned char head[] = {0x89, 'P',  'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0,    0, 0,
                                      13,   'I',  'H', 'D', 'R',  0,    1,    0x86, 0xA0, 0, 1,
                                      0x86, 0xA0, 8,   6,   0,    0,    0,    0,    0,    0, 0};
        std::ofstream(png, std::ios::binary)
            .write(reinterpret_cast<const char*>(head), sizeof head);
    }
    auto& video = openVideo(960, 540);
    // value() would throw if no size were found, so both sizes must be readable from what the
    // files declare, even though the PNG holds no picture data at all.
    Sprite huge = Picture::fromFile(svg, "huge", readPictureSize(svg).value());
    Sprite claim = Picture::fromFile(png, "claim", readPictureSize(png).value());
    openScene("Huge", [&](Scene& s) {
        auto& canvas = canvasRoot(s);
        auto& o = centred(canvas, "Huge", {960, 540}, huge->size());
        image(o, huge);
        image(box(canvas, "Claim", {0, 0, 100, 100}), claim);
    });
    stepFrames(3);
    // Asks the cache directly for an absurd size, apart from what the scene drew. The longer side
    // may be twice the screen's 960, so 1920, plus the one pixel of rounding.
    auto view = video.painter().textures().get(huge, {100000.0f, 50000.0f}, 0.0);
    ASSERT_TRUE(view);
    EXPECT_LE(std::max(view->width, view->height), 2 * 960 + 1);  // SDL_image rounds up
    // One line each, although three frames were drawn and the cache was asked once more: the
    // complaint belongs to the picture, not to the frame.
    EXPECT_EQ(logs().count("Picture " + svg.string() + " is drawn at"), 1);
    EXPECT_EQ(logs().count(png.string() + " declares 100000 x 100000 pixels, more than 4096"), 1);
    EXPECT_TRUE(near(canvasPixel(video.readScreen(), {960, 540}), {230, 40, 40}));

    SdlPictureDecoder decoder;
    std::string error;
    auto decoded = decoder.decode(svg, 0, 0, error);
    ASSERT_TRUE(decoded) << error;
    // The longer side is brought from 200000 down to 4096 and the other follows in proportion:
    // 100000 x 4096 / 200000 = 2048.
    EXPECT_EQ(decoded->width, 4096);
    EXPECT_EQ(decoded->height, 2048);
    EXPECT_EQ(logs().count("declares 200000 x 100000 pixels; decoded at 4096 x 2048"), 1);
    EXPECT_FALSE(decoder.decode(png, 0, 0, error));
    EXPECT_NE(error.find("more than 4096 a side; not decoded"), std::string::npos) << error;
}

// The opposite of the rule for files: pixels made in memory cannot be asked for again by a later
// scene, so their texture is not kept. The scene holds the sole reference to this picture, and
// destroying the object ends it.
TEST_F(RenderTest, PixelPictureTextureGoesWithItsPicture) {
    auto& video = openVideo(960, 540);
    openScene("Pixels", [](Scene& s) {
        image(box(canvasRoot(s), "Painting", {0, 0, 300, 300}), solidPixels(8, 8, {1, 2, 3}));
    });
    stepFrames(1);
    EXPECT_EQ(video.painter().textures().size(), 1u);
    engine().destroy(*engine().find("Painting"));
    stepFrames(2);
    EXPECT_EQ(video.painter().textures().size(), 0u);
}

// Every pixel is painted blue, but only the applied parts may reach the screen: what shows
// red was not uploaded.
TEST_F(RenderTest, PixelPictureUploadsOnlyWhatChanged) {
    auto& video = openVideo(960, 540);
    Sprite pixels = solidPixels(8, 8, {255, 0, 0});
    openScene("Partial", [&](Scene& s) {
        image(box(canvasRoot(s), "Painting", {0, 0, 800, 800}), pixels);
    });
    stepFrames(1);
    // Writes red and blue only; green is already 0 and alpha 255 from solidPixels. It does not
    // call apply(), so nothing is marked as changed yet.
    auto paintAllBlue = [&] {
        for (std::size_t i = 0; i < pixels->pixels().rgba.size(); i += 4) {
            pixels->pixels().rgba[i] = 0;
            pixels->pixels().rgba[i + 2] = 255;
        }
    };
    // Pixel (x, y) of the picture, top row first, is 100 canvas units square.
    auto texel = [&](int x, int y) {
        // Row 0 covers 700 to 800 canvas units, so its middle is 750 and each further row lies 100
        // lower: texel (1, 2) is read at (150, 550).
        return canvasPixel(video.readScreen(), {x * 100.0f + 50.0f, 750.0f - y * 100.0f});
    };
    const Rgb red{255, 0, 0}, blue{0, 0, 255};

    paintAllBlue();
    // Covers columns 0 and 1 and rows 0 to 2. The three checks take the last pixel inside and the
    // first ones beyond the right and lower edges.
    pixels->apply(PixelRect{0, 0, 2, 3});
    stepFrames(1);
    EXPECT_TRUE(near(texel(1, 2), blue));
    EXPECT_TRUE(near(texel(2, 0), red)) << "right of the rectangle";
    EXPECT_TRUE(near(texel(0, 3), red)) << "below the rectangle";

    // Two changes before the next frame both arrive; one hanging over the edge is cut.
    pixels->apply(PixelRect{5, 5, 1, 1});
    // Cut to the single pixel (7, 7). Joined with (5, 5) it makes columns and rows 5 to 7, so (6,
    // 5) is uploaded without having been applied itself, while (4, 5) and (7, 4) stay just
    // outside.
    pixels->apply(PixelRect{7, 7, 4, 4});
    pixels->apply(PixelRect{-3, 0, 2, 8});  // wholly outside: nothing
    stepFrames(1);
    EXPECT_TRUE(near(texel(5, 5), blue));
    EXPECT_TRUE(near(texel(7, 7), blue));
    EXPECT_TRUE(near(texel(6, 5), blue)) << "inside the two changes' joint rectangle";
    EXPECT_TRUE(near(texel(4, 5), red));
    EXPECT_TRUE(near(texel(7, 4), red));
    // The record of changes must be emptied by the upload, or the following frames would send the
    // same pixels again.
    EXPECT_EQ(pixels->changedSinceUpload(), PixelRect{}) << "uploaded";

    // Without a rectangle the whole picture counts as changed, so the pixels that were held back
    // until now turn blue as well.
    pixels->apply();
    stepFrames(1);
    EXPECT_TRUE(near(texel(4, 5), blue));
    EXPECT_TRUE(near(texel(7, 0), blue));
}

// Each step changes one thing and looks at the render counter. Words, font size and outline are
// part of the rendered texture and cost a new render; the colour is laid on while drawing and
// costs none.
TEST_F(RenderTest, TextRenderedOnceUntilItChanges) {
    auto& video = openVideo(960, 540);
    Text* text = nullptr;
    openScene("Text", [&](Scene& s) {
        text = &label(box(canvasRoot(s), "Label", {100, 100, 800, 200}), kAccents, 60, kWhite,
                      TextAlign::Center);
    });
    auto& texts = video.painter().texts();
    stepFrames(5);
    EXPECT_EQ(texts.renders(), 1);
    text->color = {1, 0, 0, 1};
    stepFrames(1);
    EXPECT_EQ(texts.renders(), 1) << "a colour change is a tint";
    text->text = "Ünïcödé";
    stepFrames(1);
    EXPECT_EQ(texts.renders(), 2);
    text->fontSize = 40;
    stepFrames(1);
    EXPECT_EQ(texts.renders(), 3);
    text->outlineColor = kBlack;
    stepFrames(1);
    EXPECT_EQ(texts.renders(), 4);

    // A font that is not there falls back to the built-in one.
    text->font = "fonts/NoSuchFont.ttf";
    text->text = "MMMMMMMM";
    text->outlineColor = kClear;
    stepFrames(1);
    EXPECT_EQ(texts.renders(), 5);
    PixelBuffer shot = video.readCanvasRect({100, 100, 800, 200});
    int red = 0;
    for (std::size_t i = 0; i < shot.rgba.size(); i += 4)
        if (shot.rgba[i] > 200 && shot.rgba[i + 1] < 60) ++red;
    // The counter alone would not show whether the fallback font drew anything. The label is pure
    // red since the colour change and has no outline now, so strong red pixels must be its
    // letters.
    EXPECT_GT(red, 500);
}

// A label that would spill out of its box in a longer language is drawn smaller inside it; a
// label without the wish keeps its size and spills, which the tour's label check reports.
TEST_F(RenderTest, ShrinkToFitKeepsTheTextInsideItsBox) {
    auto& video = openVideo(960, 540);
    Text* fitted = nullptr;
    Text* plain = nullptr;
    openScene("Text", [&](Scene& s) {
        fitted = &label(box(canvasRoot(s), "Fitted", {100, 100, 250, 60}), "Fruits et légumes", 48,
                        kWhite, TextAlign::Center);
        fitted->shrinkToFit = true;
        plain = &label(box(canvasRoot(s), "Plain", {100, 300, 250, 60}), "Fruits et légumes", 48,
                       kWhite, TextAlign::Center);
    });
    stepFrames(1);
    // Keyed by the object's name, so the size check below also fails if one of the two labels was
    // not drawn.
    std::map<std::string, Rect> blocks;
    for (const auto& l : video.painter().drawnLabels())
        blocks[l.text->gameObject().name()] = l.block;
    ASSERT_EQ(blocks.size(), 2u);
    // Block and box are both in canvas units; the one unit of slack is for rounding to whole
    // pixels, and the plain label has to exceed the same limit.
    EXPECT_LE(blocks["Fitted"].height, 60.0f + 1.0f);
    EXPECT_GT(blocks["Plain"].height, 60.0f + 1.0f);
}

// Counts strong red with little green. Blue is not looked at, so magenta would count too: use it
// where the text is the one thing drawn in such a colour.
int redPixels(const PixelBuffer& shot) {
    int red = 0;
    for (std::size_t i = 0; i < shot.rgba.size(); i += 4)
        if (shot.rgba[i] > 200 && shot.rgba[i + 1] < 60) ++red;
    return red;
}

// With the app's own font broken, the gate's number words and every other label still show,
// in the bundled plain font; the broken file is tried once, not for every label every frame.
TEST_F(RenderTest, ABrokenFontFallsBackToTheBundledPlainOneAndIsNotTriedAgain) {
    testing::TempDir assets;
    std::filesystem::create_directories(assets.path() / "fonts");
    // The file exists but cannot be read as a font, which is a different failure from the missing
    // file in TextRenderedOnceUntilItChanges.
    std::ofstream(assets.path() / "fonts/Quicksand-Bold.ttf") << "not a font at all";
    // Copied before BW_ASSETS is pointed at the temporary directory, while findAssetsDir still
    // leads to the real assets.
    std::filesystem::copy_file(findAssetsDir() / kLastResortFontFile,
                               assets.path() / kLastResortFontFile);
    std::ofstream(assets.path() / "catalogue.json") << "{}";
    ScopedEnv env("BW_ASSETS", assets.path().string());
    engine().assets().setCatalogue(AssetCatalogue::load(assets.path()));

    auto& video = openVideo(960, 540);
    openScene("Words", [](Scene& s) {
        auto& canvas = canvasRoot(s);
        for (int i = 0; i < 12; ++i)
            label(box(canvas, "Word" + std::to_string(i), {100.0f + 140.0f * i, 400, 130, 200}),
                  "Sept", 50, {1, 0, 0, 1}, TextAlign::Center);
    });
    auto& texts = video.painter().texts();
    stepFrames(3);
    // Taken after three frames, when both fonts have been tried. Ten more frames with twelve
    // labels each must not add to it.
    const long opens = texts.fontOpens();
    stepFrames(10);
    EXPECT_EQ(texts.fontOpens(), opens);
    EXPECT_EQ(opens, 2);  // the broken file once, the plain one once for the one size
    // The last word starts at 100 + 140 x 11 = 1640 and ends at 1770, so this rectangle takes in
    // all twelve.
    EXPECT_GT(redPixels(video.readCanvasRect({100, 400, 1700, 200})), 2000);
    EXPECT_EQ(logs().count("Cannot open font " + (assets.path() / kFallbackFontFile).string()), 1);
    EXPECT_EQ(logs().count("are drawn in " + (assets.path() / kLastResortFontFile).string()), 1);
}

// A megabyte in one label would keep the wrapper busy for minutes.
TEST_F(RenderTest, AVeryLongLabelIsDrawnCut) {
    auto& video = openVideo(960, 540);
    Text* text = nullptr;
    openScene("Long", [&](Scene& s) {
        std::string words;
        // Each repeat is eight bytes, because ü and ß take two each in UTF-8, so the loop stops at
        // exactly 1048576 bytes.
        while (words.size() < 1024 * 1024)
            words += "Grüße ";
        text = &label(box(canvasRoot(s), "Long", {100, 100, 1700, 800}), words, 40, {1, 0, 0, 1},
                      TextAlign::TopLeft);
    });
    stepFrames(3);
    // Expected once over three frames; a line for each frame would flood the log for as long as
    // the label is shown.
    EXPECT_EQ(logs().count("Label Long holds " + std::to_string(text->text.size()) +
                           " bytes; drawn cut to 1024"),
              1);
    EXPECT_GT(redPixels(video.readCanvasRect({100, 100, 1700, 800})), 2000);
    EXPECT_GT(text->text.size(), 1000000u);  // the label itself keeps its text
}

TEST_F(RenderTest, MissingPictureIsLoggedOnceAndSkipped) {
    auto& video = openVideo(960, 540);
    openScene("Missing", [](Scene& s) {
        auto& canvas = canvasRoot(s);
        image(box(canvas, "Gone", {0, 0, 200, 200}),
              Picture::fromFile(kData / "render_missing.png", "render_missing", {64, 64}));
        image(box(canvas, "Next", {400, 0, 200, 200}), nullptr, {0, 1, 0, 1});
    });
    stepFrames(3);
    EXPECT_EQ(logs().count("Cannot load picture"), 1);
    PixelBuffer shot = video.readScreen();
    EXPECT_TRUE(near(canvasPixel(shot, {100, 100}), kBackground));
    EXPECT_TRUE(near(canvasPixel(shot, {500, 100}), {0, 255, 0}));
}

// ------------------------------------------------------------------ the window

TEST_F(RenderTest, WindowFramesFollowItsSize) {
    // The false asks for a real window instead of the headless drawing used elsewhere; under the
    // dummy driver it still appears on no display.
    auto& video = openVideo(800, 450, false);
    ASSERT_NE(video.window(), nullptr);
    EXPECT_EQ(engine().screenSize(), (Vec2{800, 450}));
    openScene("Window", [](Scene& s) {
        auto& tr = canvasRoot(s).addChild("TopRight");
        tr.makeRect();
        tr.setAnchors({1, 1}, {1, 1});
        tr.setPivot({1, 1});
        image(tr, nullptr, {1, 0, 1, 1});
    });
    video.setWindowSize(1024, 768);
    // The engine must know the new size at once, before a frame is stepped, since the layout of
    // that frame depends on it.
    EXPECT_EQ(engine().screenSize(), (Vec2{1024, 768}));
    stepFrames(1);
    PixelBuffer shot = video.readScreen();
    ASSERT_EQ(shot.width, 1024);
    // The window is now 1024 x 768, so pixel (1020, 3) lies in the top-right corner; a layout left
    // at 800 x 450 would not reach it.
    EXPECT_TRUE(near(PixelProbe{shot}.at(1020, 3), {255, 0, 255}));

    video.toggleFullscreen();
    EXPECT_TRUE(video.fullscreen());
    stepFrames(1);
    // How large fullscreen is depends on the display, so the shot is compared with the size the
    // engine holds and not with a fixed number. Leaving fullscreen has to bring back the size set
    // before.
    EXPECT_EQ(video.readScreen().width, static_cast<int>(engine().screenSize().x));
    video.toggleFullscreen();
    EXPECT_FALSE(video.fullscreen());
    EXPECT_EQ(engine().screenSize(), (Vec2{1024, 768}));
}

// ------------------------------------------------------------------ placement maths

TEST(RenderLayout, RotatedBoxesMirrorsAndShear) {
    const Affine toScreen = canvasToScreen({1920, 1080}, 1);
    struct Case {
        Affine local;
        bool box;
        double angle;
        bool flip;
    };
    // Screen y runs down, so a turn changes its sign. A mirror in x has no form of its own: it
    // comes out as half a turn plus a vertical flip, which gives the same picture.
    const Case cases[] = {
        {Affine::trs({100, 100}, 0, {1, 1}), true, 0, false},
        {Affine::trs({100, 100}, 90, {1, 1}), true, -90, false},  // y up turns the other way
        {Affine::trs({100, 100}, 0, {1, -1}), true, 0, true},
        {Affine::trs({100, 100}, 0, {-1, 1}), true, 180, true},
        {Affine::trs({}, 0, {2, 1}) * Affine::trs({100, 100}, 45, {1, 1}), false, 0, false},
    };
    for (const Case& c : cases) {
        // The rectangle is centred on its origin, so its middle lands where the translation puts
        // it: canvas (100, 100) becomes screen (100, 1080 - 100 = 980), whatever the turn or
        // mirror.
        auto b = asRotatedBox(screenQuad(toScreen * c.local, {-20, -10, 40, 20}));
        ASSERT_EQ(b.has_value(), c.box);
        // The sheared case has no box to look at; that it yields none was its whole check.
        if (!b) continue;
        // The remainder takes away full turns, so 270 and -90 count as the same angle.
        EXPECT_NEAR(std::remainder(b->angleDegrees - c.angle, 360.0), 0, 1e-3);
        EXPECT_EQ(b->flipVertical, c.flip);
        EXPECT_NEAR(b->width, 40, 1e-3);
        EXPECT_NEAR(b->x + b->width / 2, 100, 1e-3);
        EXPECT_NEAR(b->y + b->height / 2, 980, 1e-3);
    }
}

TEST(RenderLayout, ImagePlacementAndTextBlocks) {
    // A square picture in 300 x 100 becomes 100 x 100, centred from x = 100. Half a horizontal
    // fill then keeps the left 50 units and the left half of the picture. A fill of 0 places
    // nothing, and without a fill method the amount is ignored.
    auto p = placeImage({0, 0, 300, 100}, {50, 50}, true, FillMethod::Horizontal, 0.5f);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->area, (Rect{100, 0, 50, 100}));
    EXPECT_EQ(p->uv, (Rect{0, 0, 0.5f, 1}));
    EXPECT_FALSE(placeImage({0, 0, 300, 100}, {}, false, FillMethod::Horizontal, 0));
    EXPECT_EQ(placeImage({0, 0, 300, 100}, {50, 50}, false, FillMethod::None, 0.2f)->area,
              (Rect{0, 0, 300, 100}));

    const Rect r{0, 0, 100, 50};
    // Canvas y points up, so the top of a 50-high rectangle puts a 10-high block at y = 40 and the
    // bottom at 0. A block wider than the rectangle keeps its aligned edge: on the right, 100 -
    // 200 gives x = -100 and it spills to the left.
    EXPECT_EQ(placeBlock(r, {20, 10}, TextAlign::TopLeft), (Rect{0, 40, 20, 10}));
    EXPECT_EQ(placeBlock(r, {20, 10}, TextAlign::Center), (Rect{40, 20, 20, 10}));
    EXPECT_EQ(placeBlock(r, {20, 10}, TextAlign::BottomRight), (Rect{80, 0, 20, 10}));
    EXPECT_EQ(placeBlock(r, {200, 10}, TextAlign::Right), (Rect{-100, 20, 200, 10}));

    // The rectangle's top edge, 300 units, is 150 pixels up at half scale, so its first row is 540
    // - 150 = 390.
    EXPECT_EQ(canvasRectToPixels({100, 100, 200, 200}, {960, 540}, 0.5f),
              (PixelRect{50, 390, 100, 100}));
    // A raster 5% off in either direction is reused, one that is 15% off is not; the SVG test
    // above relies on this for its 1.05 and 1.5 scales.
    EXPECT_TRUE(rasterFits({105, 95}, {100, 100}));
    EXPECT_FALSE(rasterFits({115, 100}, {100, 100}));
}

}  // namespace
}  // namespace bw
