/*
 * Tests a paged panel with simulated fingers: how far a swipe must go to change the page, how the
 * strip follows and glides, and which dot is lit. The fixture builds the panel under a full-screen
 * canvas and keeps pointers to its swipe control and its dots, which the helpers read. Pages are
 * 1000 units wide, so page n rests at x = -1000n. A release only starts a glide, so a test has to
 * step the engine until gliding() is false before it checks the resting place.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "phone_chrome/page_swipe_control.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

// With a width of 1000, the fifth that changes a page is 200 units, which makes the swipe
// distances below easy to read.
constexpr Vec2 kPageSize{1000.0f, 600.0f};
constexpr Color kLit{1, 1, 1, 1};
constexpr Color kUnlit{0, 0, 0, 0.5f};

class PageSwipeTest : public testing::EngineTest {
  protected:
    // parentScale shrinks or grows the whole canvas, so strip units and canvas units can differ.
    // Each call replaces the scene and points control_ and dots_ at the new panel; references from
    // an earlier call must not be used.
    PageSwipeControl& open(int pages, float parentScale = 1.0f) {
        openScene("Paged", [&](Scene& s) {
            GameObject& root = s.createObject("Canvas");
            root.makeRect();
            root.setAnchors({0, 0}, {1, 1});
            root.setSizeDelta({0, 0});
            root.addComponent<Canvas>();
            root.setLocalScale({parentScale, parentScale, 1});
            PagedPanel built = buildPagedPanel(root, engine(), pages, kPageSize);
            control_ = &built.control;
            dots_ = &built.dots;
        });
        stepFrames(1);
        return *control_;
    }
    GameObject& strip() const { return control_->gameObject(); }
    // A point on the strip's viewport, dx to the right of its centre.
    Vec2 onStrip(float dx = 0.0f, float dy = 0.0f) const {
        // Corners 0 and 2 are opposite, so their mean is the centre whatever the screen size or
        // scale. The offsets are added in world units, not in the strip's own.
        auto c = strip().parent()->worldCorners();
        return Vec2{(c[0].x + c[2].x) * 0.5f + dx, (c[0].y + c[2].y) * 0.5f + dy};
    }
    // A finger moving left by dx (right when negative), then the glide to its end.
    void swipe(float dx, float dy = 0.0f) {
        // The path is centred on the viewport: a swipe of 200 runs from +100 to -100. Any vertical
        // part is added at the end point only.
        drag(onStrip(dx * 0.5f), onStrip(-dx * 0.5f, dy), 0.2);
        // A failed ASSERT in a helper leaves only the helper, so the calling test goes on to its
        // own checks.
        ASSERT_TRUE(stepUntil([&] { return !control_->gliding(); }, 2 * 60));
    }
    // The position is compared exactly, so a glide has to end on the page itself and not just near
    // it. A page without a dot leaves all the dots expected unlit.
    void expectAtPage(int page) const {
        EXPECT_EQ(control_->currentPage(), page);
        EXPECT_EQ(strip().localPosition(), Vec3(-page * kPageSize.x, 0, 1));
        for (int i = 0; i < dots_->childCount(); ++i) {
            const Image& dot = *dots_->child(i)->getComponent<Image>();
            EXPECT_EQ(dot.color, i == page ? kLit : kUnlit) << "dot " << i;
            // The current page's dot is the filled one, the others rings.
            ASSERT_TRUE(dot.sprite) << "dot " << i;
            EXPECT_EQ(dot.sprite->name(), i == page ? "dot_on" : "dot_off") << "dot " << i;
        }
    }

    // Both are borrowed from the open scene. Pointing them at another panel makes swipe and
    // expectAtPage work on that one.
    PageSwipeControl* control_ = nullptr;
    GameObject* dots_ = nullptr;
};

TEST_F(PageSwipeTest, LaysThePagesOutSideBySideAndLightsTheFirstDot) {
    PageSwipeControl& control = open(3);
    EXPECT_EQ(control.pageWidth(), kPageSize.x);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(strip().child(i)->localPosition(), Vec3(i * kPageSize.x, 0, 1));
    ASSERT_EQ(dots_->childCount(), 3);
    expectAtPage(0);
    // The dots stand below the pages.
    EXPECT_LT(dots_->worldCorners()[1].y, strip().parent()->worldCorners()[0].y + 1e-3f);
    // A correct set-up logs nothing; the panel without width below is the contrast.
    EXPECT_TRUE(logs().lines().empty());
}

TEST_F(PageSwipeTest, ReleaseChangesThePageFromAFifthOfItsWidthWithinItsEnds) {
    struct Swipe {
        float dx, dy;
        int page;  // after it
    };
    struct Case {
        const char* name;
        int pages;
        std::vector<Swipe> swipes;
        Vec2 screen{1920, 1080};
        float parentScale = 1.0f;  // the strip's units to canvas units
    };
    // The swipes of a case run in sequence on one panel, so each starts from the page the last one
    // left. In the first case, 150 stays on page 0, 200 reaches page 1, and -150 from there is too
    // short to go back. Under a parent scaled by 0.5, a finger movement of 100 is 200 strip units
    // and changes the page, while 75 is 150 and does not.
    const Case cases[] = {
        {"150 of 1000 glides back, 200 changes", 3, {{150, 0, 0}, {200, 0, 1}, {-150, 0, 1}}},
        {"back from the second page", 3, {{200, 0, 1}, {-200, 0, 0}}},
        {"no page before the first", 3, {{-200, 0, 0}, {-600, 0, 0}}},
        {"no page after the last", 3, {{400, 0, 1}, {400, 0, 2}, {600, 0, 2}, {-300, 0, 1}}},
        {"a single page stays", 1, {{500, 0, 0}, {-500, 0, 0}}},
        {"vertical movement is ignored", 3, {{250, 200, 1}, {120, -250, 1}, {0, 260, 1}}},
        {"distances count in the strip's units on any screen",
         3,
         {{200, 0, 1}, {150, 0, 1}},
         {960, 540}},
        {"and under a scaled parent", 3, {{100, 0, 1}, {75, 0, 1}}, {1920, 1080}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The size is set before the panel is built, so that its first layout already uses it.
        engine().setScreenSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        open(c.pages, c.parentScale);
        for (const Swipe& s : c.swipes) {
            SCOPED_TRACE(::testing::Message() << "swipe " << s.dx << ", " << s.dy);
            swipe(s.dx, s.dy);
            expectAtPage(s.page);
        }
    }
}

TEST_F(PageSwipeTest, StripFollowsTheFingerThenGlidesForAboutASecond) {
    PageSwipeControl& control = open(3);
    press(onStrip());
    move(onStrip(-120));
    move(onStrip(-300, 80));
    // The strip has moved by the whole distance from the press, 300, and ignores the 80 upwards.
    // The rest location stays at page 0 until the finger is lifted.
    EXPECT_EQ(strip().localPosition(), Vec3(-300, 0, 1));
    EXPECT_EQ(control.restLocation(), Vec3(0, 0, 1));
    release(onStrip(-300, 80));
    // The first step starts from rest, so nothing moves yet.
    EXPECT_EQ(strip().localPosition(), Vec3(-300, 0, 1));
    stepSeconds(0.5);
    float halfway = strip().localPosition().x;
    EXPECT_LT(halfway, -300.0f);
    EXPECT_GT(halfway, -1000.0f);
    stepSeconds(0.4);
    // 0.9 s after the release the glide still runs; at 1.05 s, after the next step, it has ended.
    // This brackets its length of about a second.
    EXPECT_TRUE(control.gliding());
    stepSeconds(0.15);
    EXPECT_FALSE(control.gliding());
    expectAtPage(1);
}

// In a window frames come early and late: the glide still lasts about a second.
TEST_F(PageSwipeTest, OnIrregularFramesTheGlideLastsASecond) {
    PageSwipeControl& control = open(3);
    useIrregularFrames();
    stepFrames(3);
    press(onStrip());
    move(onStrip(-300, 80));
    release(onStrip(-300, 80));
    const double released = engine().clock().time();
    ASSERT_TRUE(stepUntil([&] { return !control.gliding(); }, 200));
    // Measured on the engine's clock, because with uneven frames a count of frames says nothing
    // about time.
    EXPECT_NEAR(engine().clock().time() - released, 1.0, 0.04);
    expectAtPage(1);
}

TEST_F(PageSwipeTest, ReleaseDuringAGlideRetargetsItWithTheProgressReached) {
    PageSwipeControl& control = open(3);
    drag(onStrip(150), onStrip(-150), 0.1);
    stepSeconds(0.6);
    ASSERT_TRUE(control.gliding());
    // An estimate of when the second finger lifts: a drag of zero duration is taken to use about
    // three frames.
    double secondRelease = engine().clock().time() + 3 * Clock::kFixedStep;
    drag(onStrip(150), onStrip(-150), 0.0);
    ASSERT_TRUE(stepUntil([&] { return !control.gliding(); }, 2 * 60));
    // A glide started afresh would need about a second. Less than 0.6 s shows that the progress of
    // the first one was kept.
    EXPECT_LT(engine().clock().time() - secondRelease, 0.6);
    // The second swipe counts from page 1, the target of the unfinished glide, and so leads to
    // page 2.
    expectAtPage(2);
}

TEST_F(PageSwipeTest, OnlyTheFirstDraggingFingerMovesTheStrip) {
    PageSwipeControl& control = open(3);
    press(onStrip(), 0);
    move(onStrip(-300), 0);
    press(onStrip(100), 1);
    // Finger 1 moves 600 to the right. If it counted, the strip would leave -300.
    move(onStrip(700), 1);
    EXPECT_EQ(strip().localPosition().x, -300.0f);
    release(onStrip(700), 1);
    // Lifting the second finger must not end the first one's drag, so the panel has not settled on
    // a new page yet.
    EXPECT_EQ(control.restLocation(), Vec3(0, 0, 1));
    release(onStrip(-300), 0);
    ASSERT_TRUE(stepUntil([&] { return !control.gliding(); }, 2 * 60));
    expectAtPage(1);
}

TEST_F(PageSwipeTest, ButtonsOnAPageClickOnATapAndSwipeOnADrag) {
    PageSwipeControl& control = open(2);
    GameObject& key = strip().child(0)->addChild("7");
    key.makeRect();
    key.setSizeDelta({200, 200});
    key.addComponent<Image>();
    int clicks = 0;
    key.addComponent<Button>().addListener([&clicks] { ++clicks; });
    tapObject("7");
    EXPECT_EQ(clicks, 1);
    // Moves 300 to the left from the key, past the threshold of 200, so the page changes and the
    // click count stays at 1.
    drag(centreOf(key), centreOf(key) - Vec2{300, 0}, 0.2);  // starting on the key
    ASSERT_TRUE(stepUntil([&] { return !control.gliding(); }, 2 * 60));
    EXPECT_EQ(clicks, 1);
    expectAtPage(1);
    EXPECT_EQ(control.currentPage(), 1);
}

TEST_F(PageSwipeTest, DotsAndPagesAreCountedApart) {
    PageSwipeControl& control = open(3);
    // Leaves page 2 without a dot of its own.
    dots_->child(2)->setParent(nullptr);  // two dots for three pages
    swipe(300);
    swipe(300);
    EXPECT_EQ(control.currentPage(), 2);
    for (int i = 0; i < dots_->childCount(); ++i)
        EXPECT_EQ(dots_->child(i)->getComponent<Image>()->color, kUnlit);
    // Lights a dot by its index alone; the control itself is still on page 2.
    control.UpdateIndicator(1);
    EXPECT_EQ(dots_->child(1)->getComponent<Image>()->color, kLit);
}

TEST_F(PageSwipeTest, CopyOfAPagedPanelSwipesAndLightsItsOwnDots) {
    PageSwipeControl& original = open(3);
    GameObject& root = *original.gameObject().parent()->parent();
    GameObject& copy = root.clone(*root.parent());
    // The copy would otherwise lie on top of the original. With the original 5000 units away, the
    // finger can meet only the copy.
    copy.setAnchoredPosition({0, -300});  // below the original, which moves out of the way
    root.setAnchoredPosition({0, 5000});
    // From here on the fixture's helpers work on the copy.
    control_ = copy.find("Viewport/Pages")->getComponent<PageSwipeControl>();
    dots_ = copy.find("Dots");
    stepFrames(1);
    swipe(300);
    expectAtPage(1);
    // If the copy still referred to the original's parts, its swipe would move the wrong strip or
    // light the wrong dots.
    EXPECT_EQ(original.currentPage(), 0);
    EXPECT_EQ(original.gameObject().localPosition().x, 0.0f);
    EXPECT_EQ(root.find("Dots")->child(0)->getComponent<Image>()->color, kLit);
}

TEST_F(PageSwipeTest, PanelWithoutWidthLogsOnceAndStaysPut) {
    // The drag below uses fixed screen points near the centre of this size. The swipe helper
    // cannot be used, as this test builds its panel without open and control_ stays null.
    engine().setScreenSize(1920, 1080);
    PageSwipeControl* control = nullptr;
    openScene("Flat", [&](Scene& s) {
        GameObject& root = s.createObject("Canvas");
        root.makeRect();
        root.setAnchors({0, 0}, {1, 1});
        root.setSizeDelta({0, 0});
        root.addComponent<Canvas>();
        control = &buildPagedPanel(root, engine(), 2, {0.0f, 600.0f}).control;
    });
    stepFrames(1);
    drag({960, 560}, {500, 560}, 0.2);
    stepSeconds(1.2);
    // One line in total, although a drag and more than a second of frames have passed.
    EXPECT_EQ(logs().count("PageSwipeControl on Pages"), 1);
    EXPECT_EQ(control->currentPage(), 0);
    EXPECT_EQ(control->gameObject().localPosition(), Vec3(0, 0, 1));
}

}  // namespace
}  // namespace bw
