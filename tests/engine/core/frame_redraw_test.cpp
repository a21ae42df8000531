// Frames that look like the last one are not drawn again; headless frames draw only what
// changed, and must come out exactly as a frame drawn whole.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/core/canvas.h"
#include "engine/core/picture.h"
#include "engine/sdl/sdl_draw.h"
#include "engine/sdl/sdl_window.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "support/engine_fixture.h"
#include "support/test_video.h"

namespace bw {
namespace {

const std::filesystem::path kData = std::filesystem::path(__FILE__).parent_path() / "data";

GameObject& box(GameObject& parent, const std::string& name, Rect r) {
    auto& o = parent.addChild(name);
    o.makeRect();
    o.setAnchors({0, 0}, {0, 0});
    o.setPivot({0.5f, 0.5f});
    o.setAnchoredPosition({r.x + r.width / 2, r.y + r.height / 2});
    o.setSizeDelta({r.width, r.height});
    return o;
}

Sprite file(const std::string& name) {
    auto path = kData / name;
    return Picture::fromFile(path, path.stem().string(), readPictureSize(path).value_or(Vec2{}));
}

Sprite pixels(std::uint8_t red) {
    PixelBuffer px(8, 8);
    for (std::size_t i = 0; i < px.rgba.size(); i += 4) {
        px.rgba[i] = red;
        px.rgba[i + 1] = 40;
        px.rgba[i + 2] = 90;
        px.rgba[i + 3] = 255;
    }
    return Picture::fromPixels("painted", std::move(px));
}

struct Parts {
    Image* background = nullptr;
    GameObject* tiles = nullptr;  // a picture scaled and turned
    GameObject* badge = nullptr;  // a vector picture at its own size
    Image* painted = nullptr;     // pixels the app paints
    Text* label = nullptr;
    GameObject* masked = nullptr;  // a child cut by its parent's mask
    RectMask* mask = nullptr;
    GameObject* dot = nullptr;  // a small square over a stretched picture
};

class FrameRedrawTest : public testing::EngineTest {
  protected:
    SdlVideo& openVideo(bool headless) {
        return testing::openTestVideo(engine(), 480, 270, headless);
    }
    Parts build() {
        Parts p;
        openScene("Redraw", [&](Scene& s) {
            GameObject& c = s.createObject("Canvas");
            c.makeRect();
            c.setAnchors({0, 0}, {1, 1});
            c.setSizeDelta({});
            c.addComponent<Canvas>();
            p.background = &c.addComponent<Image>();
            p.background->color = {0.9f, 0.9f, 0.8f, 1};
            p.tiles = &box(c, "Tiles", {200, 500, 256, 192});
            p.tiles->setLocalEulerAngles({0, 0, 20});
            p.tiles->setLocalScale({1.3f, 1.3f, 1});
            p.tiles->addComponent<Image>().sprite = file("render_tiles.png");
            p.badge = &box(c, "Badge", {700, 600, 200, 200});
            p.badge->addComponent<Image>().sprite = file("render_badge.svg");
            p.painted = &box(c, "Painted", {1000, 200, 300, 300}).addComponent<Image>();
            p.painted->sprite = pixels(200);
            p.label = &box(c, "Label", {100, 100, 600, 160}).addComponent<Text>();
            p.label->text = "Hello";
            p.label->fontSize = 90;
            p.label->color = {0.1f, 0.2f, 0.6f, 1};
            box(c, "Stretched", {1000, 620, 237, 331}).addComponent<Image>().sprite =
                file("render_tiles.png");
            p.dot = &box(c, "Dot", {1010, 630, 30, 30});
            p.dot->addComponent<Image>().color = {0, 0, 1, 1};
            GameObject& window = box(c, "Window", {1300, 600, 400, 300});
            window.addComponent<Image>().color = {0.3f, 0.3f, 0.3f, 1};
            p.mask = &window.addComponent<RectMask>();
            p.masked = &window.addChild("Masked");
            p.masked->makeRect();
            p.masked->setSizeDelta({300, 500});
            p.masked->addComponent<Image>().color = {0.9f, 0.5f, 0.1f, 1};
        });
        return p;
    }
};

struct Change {
    const char* what;
    std::function<void(Parts&)> apply;
    bool whole = false;  // the change leaves no pixel as it was, or moves every clip
};

const Change kChanges[] = {
    {"colour",
     [](Parts& p) {
         p.background->color = {0.2f, 0.8f, 0.4f, 1};
     },
     true},
    {"turn",
     [](Parts& p) {
         p.tiles->setLocalEulerAngles({0, 0, 35});
     }},
    {"move",
     [](Parts& p) {
         p.badge->setAnchoredPosition({820, 420});
     }},
    {"grow",
     [](Parts& p) {
         p.badge->setSizeDelta({260, 260});
     }},
    {"hide", [](Parts& p) { p.badge->setActive(false); }},
    {"paint",
     [](Parts& p) {
         p.painted->sprite->pixels().rgba[0] = 0;
         p.painted->sprite->apply();
     }},
    {"text", [](Parts& p) { p.label->text = "Bye"; }},
    {"dot",
     [](Parts& p) {
         p.dot->setAnchoredPosition({1060, 700});
     }},
    {"two places at once",
     [](Parts& p) {
         p.dot->setAnchoredPosition({1030, 650});
         p.label->color = {0.8f, 0.1f, 0.1f, 1};
     }},
    {"clip", [](Parts& p) { p.mask->setEnabled(false); }},
    {"under the mask",
     [](Parts& p) {
         p.masked->setAnchoredPosition({60, 40});
     }},
};

TEST_F(FrameRedrawTest, AFrameIsDrawnOnlyWhenItLooksDifferent) {
    SdlVideo& video = openVideo(true);
    Parts parts = build();
    stepFrames(5);
    long drawn = video.framesDrawn();
    EXPECT_GE(drawn, 1);
    const double still = video.unchangedFor();
    stepFrames(20);
    EXPECT_EQ(video.framesDrawn(), drawn);
    EXPECT_EQ(video.framesUnchanged(), 20 + 5 - drawn);
    EXPECT_NEAR(video.unchangedFor(), still + 20 * Clock::kFixedStep, 1e-6);

    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.what);
        change.apply(parts);
        stepFrames(1);
        EXPECT_EQ(video.framesDrawn(), drawn + 1);
        EXPECT_EQ(video.unchangedFor(), 0.0);
        drawn = video.framesDrawn();
        stepFrames(3);
        EXPECT_EQ(video.framesDrawn(), drawn);
    }
}

// Each change draws only a part of the headless picture; a whole new frame must match it.
TEST_F(FrameRedrawTest, APartlyDrawnFrameMatchesOneDrawnWhole) {
    SdlVideo& video = openVideo(true);
    Parts parts = build();
    stepFrames(2);
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.what);
        PixelBuffer before = video.readScreen();
        change.apply(parts);
        stepFrames(1);
        PixelBuffer partly = video.readScreen();
        ASSERT_EQ(partly.width, 480);
        EXPECT_NE(partly.rgba, before.rgba);
        video.setBackground(kBlack);  // the same colour, but everything is drawn again
        stepFrames(1);
        PixelBuffer whole = video.readScreen();
        EXPECT_TRUE(whole.rgba == partly.rgba);
    }
}

// What the window shows: its surface, which the software renderer draws into or the frame
// texture is copied onto.
PixelBuffer shown(const SdlVideo& video) {
    SDL_Surface* surface = SDL_GetWindowSurface(video.window());
    if (!surface) return {};
    PixelBuffer out(surface->w, surface->h);
    SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                      surface->pitch, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), surface->w * 4);
    return out;
}

long areaOf(const std::vector<PixelRect>& areas) {
    long sum = 0;
    for (const PixelRect& a : areas)
        sum += static_cast<long>(a.width) * a.height;
    return sum;
}

class WindowRedrawTest : public FrameRedrawTest,
                         public ::testing::WithParamInterface<SdlVideo::FrameStore> {
  protected:
    SdlVideo& openWindow() {
        SdlVideo::Options o;
        o.width = 480;
        o.height = 270;
        o.maxFps = 0;
        o.store = GetParam();
        auto& video = engine().addSubsystem(std::make_unique<SdlVideo>(engine(), o));
        EXPECT_TRUE(video.hasWindow());
        return video;
    }
};

// A window keeps its last frame (in its surface, or in a texture copied whole onto it) and
// draws again only what changed: what it shows must be the frame drawn whole, and so must a
// read of the screen.
TEST_P(WindowRedrawTest, AWindowDrawnInPartsShowsTheFrameDrawnWhole) {
    SdlVideo& video = openWindow();
    Parts parts = build();
    stepFrames(2);
    const long all = 480L * 270L;
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.what);
        PixelBuffer before = shown(video);
        change.apply(parts);
        stepFrames(1);
        PixelBuffer partly = shown(video);
        ASSERT_EQ(partly.width, 480);
        EXPECT_NE(partly.rgba, before.rgba);
        if (change.whole)
            EXPECT_EQ(areaOf(video.lastDrawnAreas()), all);
        else
            EXPECT_LT(areaOf(video.lastDrawnAreas()), all / 2);
        EXPECT_TRUE(video.readScreen().rgba == partly.rgba);
        video.invalidate();
        stepFrames(1);
        EXPECT_EQ(areaOf(video.lastDrawnAreas()), all);
        EXPECT_TRUE(shown(video).rgba == partly.rgba);
    }

    // A new size loses what the window held: the next frame is drawn whole at that size.
    video.setWindowSize(640, 360);
    parts.dot->setAnchoredPosition({1100, 640});
    stepFrames(1);
    PixelBuffer resized = shown(video);
    ASSERT_EQ(resized.width, 640);
    EXPECT_EQ(areaOf(video.lastDrawnAreas()), 640L * 360L);
    parts.dot->setAnchoredPosition({1040, 660});
    stepFrames(1);
    EXPECT_LT(areaOf(video.lastDrawnAreas()), 640L * 360L / 2);
    PixelBuffer moved = shown(video);
    video.invalidate();
    stepFrames(1);
    EXPECT_TRUE(shown(video).rgba == moved.rgba);
}

// A part of the canvas drawn off screen at a scale of its own (a photo) is what the scenes show
// there, and leaves the window, its kept frame and its labels as they were.
TEST_P(WindowRedrawTest, ACanvasDrawnOffScreenLeavesTheWindowAsItWas) {
    SdlVideo& video = openWindow();
    Parts parts = build();
    stepFrames(2);
    const PixelBuffer before = shown(video);

    // The masked window at one pixel a unit, four times the screen's scale: the orange child
    // in the middle, the grey window beside it.
    const PixelBuffer window = video.renderCanvasRect({1300, 600, 400, 300}, 1.0f);
    ASSERT_EQ(window.width, 400);
    ASSERT_EQ(window.height, 300);
    auto near = [](const PixelBuffer& px, int x, int y, int r, int g, int b) {
        const std::uint8_t* p = px.at(x, y);
        return std::abs(p[0] - r) <= 3 && std::abs(p[1] - g) <= 3 && std::abs(p[2] - b) <= 3;
    };
    EXPECT_TRUE(near(window, 200, 150, 230, 128, 26));
    EXPECT_TRUE(near(window, 20, 150, 77, 77, 77));
    // The label at twice a unit: its glyphs in its colour, sharp.
    const PixelBuffer label = video.renderCanvasRect({100, 100, 600, 160}, 2.0f);
    ASSERT_EQ(label.width, 1200);
    int ink = 0;
    for (int y = 0; y < label.height; ++y)
        for (int x = 0; x < label.width; ++x)
            if (near(label, x, y, 26, 51, 153)) ++ink;
    EXPECT_GT(ink, 20000);

    stepFrames(1);
    EXPECT_TRUE(shown(video).rgba == before.rgba);
    parts.dot->setAnchoredPosition({1100, 640});
    stepFrames(1);
    const PixelBuffer partly = shown(video);
    video.invalidate();
    stepFrames(1);
    EXPECT_TRUE(shown(video).rgba == partly.rgba);
}

INSTANTIATE_TEST_SUITE_P(Stores, WindowRedrawTest,
                         ::testing::Values(SdlVideo::FrameStore::WindowSurface,
                                           SdlVideo::FrameStore::Texture),
                         [](const auto& info) {
                             return info.param == SdlVideo::FrameStore::Texture ? "Texture"
                                                                                : "WindowSurface";
                         });

// A window shows its frames straight away; a read draws the frame again offscreen.
TEST_F(FrameRedrawTest, AWindowIsReadAfterFramesThatWereNotDrawn) {
    SdlVideo& video = openVideo(false);
    Parts parts = build();
    stepFrames(10);
    EXPECT_EQ(video.framesDrawn(), 1);
    PixelBuffer first = video.readScreen();
    ASSERT_EQ(first.width, 480);
    auto at = [](const PixelBuffer& p, int x, int y) { return p.at(x, y)[0]; };
    EXPECT_EQ(at(first, 5, 5), 230);  // the background, 0.9 of 255

    parts.background->color = {0.2f, 0.8f, 0.4f, 1};
    stepFrames(1);
    EXPECT_EQ(at(video.readScreen(), 5, 5), 51);
    stepFrames(5);
    EXPECT_EQ(video.framesDrawn(), 2);
    EXPECT_EQ(at(video.readScreen(), 5, 5), 51);
}

// A screen's new pictures are rasterised together before its first frame: that frame shows
// all of them, and one that cannot be read is reported once while the rest still show.
TEST_F(FrameRedrawTest, TheFirstFrameShowsEveryNewPictureAndReportsABrokenOneOnce) {
    SdlVideo& video = openVideo(true);
    openScene("Many", [&](Scene& s) {
        GameObject& c = s.createObject("Canvas");
        c.makeRect();
        c.setAnchors({0, 0}, {1, 1});
        c.setSizeDelta({});
        c.addComponent<Canvas>();
        for (int i = 0; i < 6; ++i)  // one vector picture at six sizes: six rasters
            box(c, "Badge" + std::to_string(i),
                {100.0f + 250.0f * i, 300, 80.0f + 30.0f * i, 80.0f + 30.0f * i})
                .addComponent<Image>()
                .sprite = file("render_badge.svg");
        auto missing = kData / "no_such_picture.svg";
        box(c, "Missing", {100, 700, 200, 200}).addComponent<Image>().sprite =
            Picture::fromFile(missing, "missing", {200, 200});
    });
    stepFrames(1);
    EXPECT_EQ(video.painter().textures().rasterCount(kData / "render_badge.svg"), 6u);
    EXPECT_EQ(video.painter().commands().size(), 6u);  // every badge drawn
    stepFrames(3);
    EXPECT_EQ(logs().count("no_such_picture.svg"), 1);
}

}  // namespace
}  // namespace bw
