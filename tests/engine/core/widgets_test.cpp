/*
 * Exercises the interactive widgets by placing them at known canvas positions, sending pointer
 * input there and reading back state, colours and layout. Small helpers build the rectangles, and
 * the dropdown and scroll tests have fixtures that build one widget with its listener attached.
 * Objects are made inside the scene callback, while listeners and input come afterwards. The
 * expected numbers follow from the sizes and centres given to the helpers, so changing a layout
 * means working them out again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ratio_fitter.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

// Gives an object a rectangle of the given size at a canvas position, the same coordinates that
// the pointer helpers take. Pass false for image when the object should only group or hold others.
GameObject& box(GameObject& o, Vec2 centre, Vec2 size, bool image = true) {
    o.makeRect();
    o.setSizeDelta(size);
    o.setPosition(centre);
    if (image) o.addComponent<Image>();
    return o;
}

// Anchors at the parent's opposite corners with no size of its own make the rectangle match the
// parent's, whatever size that is.
GameObject& stretched(GameObject& o) {
    o.makeRect();
    o.setAnchors({0, 0}, {1, 1});
    o.setSizeDelta({});
    return o;
}

// Tinted colours come out of float multiplication, so they are compared per channel with a
// tolerance; untinted ones can be compared exactly.
void expectColor(Color got, Color want) {
    EXPECT_NEAR(got.r, want.r, 1e-5f);
    EXPECT_NEAR(got.g, want.g, 1e-5f);
    EXPECT_NEAR(got.b, want.b, 1e-5f);
    EXPECT_NEAR(got.a, want.a, 1e-5f);
}

using WidgetTest = testing::EngineTest;

TEST_F(WidgetTest, ButtonClicksOnceInOrderAndTintsItsGraphic) {
    Button* button = nullptr;
    Image* image = nullptr;
    openScene("S", [&](Scene& s) {
        GameObject& o = box(s.createObject("Play"), {500, 500}, {200, 100});
        image = o.getComponent<Image>();
        image->color = {1, 0, 0, 1};
        button = &o.addComponent<Button>();
    });
    std::vector<int> calls;
    button->addListener([&] { calls.push_back(1); });
    button->addListener([&] { calls.push_back(2); });
    EXPECT_EQ(button->listenerCount(), 2);

    press({500, 500});
    EXPECT_TRUE(button->isPressed());
    // The pressed tint multiplies the graphic's own colour: red 1 x 0.78 = 0.78, and the zero
    // channels stay zero.
    expectColor(image->color, {0.78f, 0, 0, 1});
    // A press alone is not a click: the listeners run on release, in the order they were added.
    EXPECT_TRUE(calls.empty());
    release({500, 500});
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(image->color, (Color{1, 0, 0, 1}));

    // Not interactable: dimmed, and neither taps nor click() reach the listeners.
    button->interactable = false;
    // The field is plain data, so the dimmed look appears only once a frame has run.
    stepFrames(1);
    expectColor(image->color, {0.78f, 0, 0, 0.5f});
    tap({500, 500});
    button->click();
    EXPECT_EQ(calls.size(), 2u);

    // The app recolours the graphic: the tint follows the new colour.
    image->color = {0, 0, 1, 1};
    stepFrames(1);
    // The same 0.78 factor now acts on blue, and alpha still shows the halved value of the
    // disabled look.
    expectColor(image->color, {0, 0, 0.78f, 0.5f});
    button->interactable = true;
    stepFrames(1);
    // The new blue comes back undimmed, so the tint was never baked into the base colour.
    EXPECT_EQ(image->color, (Color{0, 0, 1, 1}));
    button->click();
    // click() reaches both listeners without a pointer: two earlier calls plus two make four.
    EXPECT_EQ(calls.size(), 4u);
    button->removeAllListeners();
    EXPECT_EQ(button->listenerCount(), 0);
}

TEST_F(WidgetTest, ButtonSwapsToItsPressedPictureAndTintsOnlyWhileOver) {
    Button* button = nullptr;
    Image* image = nullptr;
    auto normal = Picture::fromPixels("normal", PixelBuffer(2, 2));
    auto pressed = Picture::fromPixels("pressed", PixelBuffer(2, 2));
    openScene("S", [&](Scene& s) {
        GameObject& o = box(s.createObject("Key"), {500, 500}, {200, 100});
        image = o.getComponent<Image>();
        image->sprite = normal;
        button = &o.addComponent<Button>();
        button->pressedSprite = pressed;
    });
    press({500, 500}, 0);
    EXPECT_EQ(image->sprite, pressed);
    move({900, 500}, 0);  // slid off: looks normal, still held
    EXPECT_EQ(image->sprite, normal);
    EXPECT_EQ(image->color, kWhite);
    // x = 510 lies within the button's 400 to 600, so sliding back on restores the pressed look
    // without a new press.
    move({510, 500}, 0);
    EXPECT_EQ(image->sprite, pressed);
    release({510, 500}, 0);
    EXPECT_EQ(image->sprite, normal);
    EXPECT_EQ(image->color, kWhite);
}

TEST_F(WidgetTest, ClonedButtonKeepsListenersAndTintsItsOwnGraphic) {
    GameObject* holder = nullptr;
    GameObject* templ = nullptr;
    int taps = 0;
    openScene("S", [&](Scene& s) {
        holder = &box(s.createObject("Holder"), {960, 540}, {1920, 1080}, false);
        templ = &box(holder->addChild("Template"), {300, 300}, {200, 200}, false);
        GameObject& face = box(templ->addChild("Face"), {300, 300}, {200, 200});
        // The graphic is on a child, so the clone has a reference that must be redirected to its
        // own copy of that child.
        templ->addComponent<Button>().targetGraphic = face.getComponent<Image>();
    });
    templ->getComponent<Button>()->addListener([&] { ++taps; });
    GameObject& copy = templ->clone(*holder);
    // The template covers x from 200 to 400 and the copy now covers 1100 to 1300, so a press can
    // hit only one of them.
    copy.setPosition({1200, 300});
    Button* copied = copy.getComponent<Button>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->listenerCount(), 1);
    // The cloned reference points into the copied subtree and not back at the template's face.
    EXPECT_EQ(copied->targetGraphic.get(), copy.child(0)->getComponent<Image>());

    press({1200, 300});
    expectColor(copy.child(0)->getComponent<Image>()->color, {0.78f, 0.78f, 0.78f, 1});
    // Were the target still shared, the template would darken here.
    EXPECT_EQ(templ->child(0)->getComponent<Image>()->color, kWhite);
    release({1200, 300});
    // The listener was added to the template before cloning, and the copy carries it along.
    EXPECT_EQ(taps, 1);
}

TEST_F(WidgetTest, ToggleFlipsOnTapAndReportsChanges) {
    Toggle* toggle = nullptr;
    Image* check = nullptr;
    openScene("S", [&](Scene& s) {
        GameObject& o = box(s.createObject("Music"), {500, 500}, {160, 80});
        check = box(o.addChild("Check"), {500, 500}, {60, 60}).getComponent<Image>();
        toggle = &o.addComponent<Toggle>();
        toggle->graphic = check;
    });
    std::vector<bool> seen;
    toggle->addValueChangedListener([&](bool on) { seen.push_back(on); });
    stepFrames(1);
    // The toggle starts off, so its check mark is hidden although the Image was created enabled.
    EXPECT_FALSE(check->enabled());

    tap({500, 500});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());
    tap({500, 500});
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    // Switching on silently makes the next call a request for the value already held, so neither
    // adds to the two reports.
    toggle->setIsOnWithoutNotify(true);
    toggle->setIsOn(true);  // no change, no report
    EXPECT_TRUE(check->enabled());
    toggle->interactable = false;
    tap({500, 500});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(seen.size(), 2u);
}

class WidgetDropdownTest : public testing::EngineTest {
  protected:
    // Builds a dropdown 400 wide and 80 high with four options and records each reported index.
    // The cover is a later sibling root over the lower part of the canvas, so a list drawn in
    // plain scene order would end up beneath it. The closing frame lets the caption take the first
    // option.
    void build(Vec2 centre, bool cover = false) {
        openScene("S", [&](Scene& s) {
            GameObject& o = box(s.createObject("Language"), centre, {400, 80});
            Text& caption = stretched(o.addChild("Label")).addComponent<Text>();
            dropdown = &o.addComponent<Dropdown>();
            dropdown->options = {"English", "Français", "Deutsch", "Español"};
            dropdown->captionText = &caption;
            // Drawn after the dropdown, over where its list opens.
            if (cover) box(s.createObject("Cover"), {960, 300}, {1920, 600});
        });
        dropdown->addValueChangedListener([this](int v) { reports.push_back(v); });
        stepFrames(1);
    }
    // Item objects are named by index and option text, such as "Item 2: Deutsch". They exist only
    // while the list is open, so open it first. A failed ASSERT leaves only this helper, and the
    // calling test goes on.
    void tapItem(const std::string& name) {
        GameObject* item = engine().find(name);
        ASSERT_NE(item, nullptr) << name;
        tap(centreOf(*item));
    }
    Text& caption() { return *dropdown->captionText; }

    Dropdown* dropdown = nullptr;
    std::vector<int> reports;
};

TEST_F(WidgetDropdownTest, OpensOverEverythingReportsTheChoiceAndCloses) {
    build({960, 700}, true);
    EXPECT_EQ(caption().text, "English");
    tap({960, 700});
    ASSERT_TRUE(dropdown->isOpen());
    GameObject* list = dropdown->list();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->childCount(), 4);
    // The list sits under the last root object, which puts it after the cover in drawing order and
    // lets its items take the taps.
    EXPECT_EQ(engine().roots().back(), list->parent());
    auto corners = list->worldCorners();
    // The centre at 700 less half of the height of 80 gives 660.
    EXPECT_NEAR(corners[1].y, 660, 0.01f);  // hangs from the dropdown's bottom edge
    // Four rows of 80 take 320, so the list ends at 340.
    EXPECT_NEAR(corners[0].y, 660 - 4 * 80, 0.01f);

    tapItem("Item 2: Deutsch");
    EXPECT_EQ(reports, std::vector<int>{2});
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption().text, "Deutsch");
    EXPECT_FALSE(dropdown->isOpen());
    // The tap has already stepped far enough for the list object to be gone, not merely hidden.
    EXPECT_EQ(engine().find("Dropdown List"), nullptr);

    // A tap outside only closes; choosing the current option reports nothing.
    tap({960, 700});
    tap({100, 1000});
    EXPECT_FALSE(dropdown->isOpen());
    // The list opens again here to pick the value already chosen, which closes it without a second
    // report.
    tap({960, 700});
    tapItem("Item 2: Deutsch");
    EXPECT_EQ(reports, std::vector<int>{2});

    dropdown->setValueWithoutNotify(1);
    EXPECT_EQ(caption().text, "Français");
    // Only indices 0 to 3 exist, so 9 is logged and brought down to 3. The value still changes
    // from 1 to 3, so it is reported.
    dropdown->setValue(9);
    EXPECT_EQ(dropdown->value(), 3);
    EXPECT_EQ(logs().count("does not exist"), 1);
    EXPECT_EQ(reports, (std::vector<int>{2, 3}));
}

TEST_F(WidgetDropdownTest, ItemsKeepTheListsPaddingClearOnEverySide) {
    build({960, 700});
    dropdown->listPadding = 12.0f;
    tap({960, 700});
    GameObject* list = dropdown->list();
    ASSERT_NE(list, nullptr);
    const auto outer = list->worldCorners();
    // The padding is added once above and once below the rows: 320 + 24 = 344. The rows themselves
    // keep their height of 80.
    EXPECT_NEAR(outer[1].y - outer[0].y, 4 * 80 + 2 * 12, 0.01f);
    for (int i = 0; i < list->childCount(); ++i) {
        const auto c = list->child(i)->worldCorners();
        EXPECT_NEAR(c[0].x, outer[0].x + 12, 0.01f) << i;
        EXPECT_NEAR(c[2].x, outer[2].x - 12, 0.01f) << i;
        // Only the top of the list has padding above it and rows touch one another: row 2 starts
        // 12 + 160 = 172 below the list's top edge.
        EXPECT_NEAR(c[1].y, outer[1].y - 12 - 80 * i, 0.01f) << i;
    }
}

TEST_F(WidgetDropdownTest, OpensUpwardsWithoutRoomBelowAndClosesWithItsOwner) {
    // The dropdown's bottom edge is at 60, far too little for a list 320 high.
    build({960, 100});
    tap({960, 100});
    GameObject* list = dropdown->list();
    ASSERT_NE(list, nullptr);
    // The list now stands on the dropdown's top edge, 100 + 40 = 140.
    EXPECT_NEAR(list->worldCorners()[0].y, 140, 0.01f);
    dropdown->gameObject().setActive(false);
    // Deactivating the owner closes the list at once, while its object is looked up only after a
    // frame has passed.
    EXPECT_FALSE(dropdown->isOpen());
    stepFrames(1);
    EXPECT_EQ(engine().find("Dropdown List"), nullptr);
}

TEST_F(WidgetTest, InputFieldShowsTheTextItIsGiven) {
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* hint = nullptr;
    openScene("S", [&](Scene& s) {
        GameObject& o = box(s.createObject("Name"), {500, 500}, {400, 80});
        hint = &stretched(o.addChild("Placeholder")).addComponent<Text>();
        label = &stretched(o.addChild("Text")).addComponent<Text>();
        field = &o.addComponent<InputField>();
        // Only the placeholder is assigned; the field still writes to the child named Text, as the
        // label checks below show.
        field->placeholder = hint;
    });
    EXPECT_TRUE(hint->enabled());
    field->setText("Hello\nWorld");
    // The line break is dropped, not turned into a space, and the label shows the same filtered
    // text.
    EXPECT_EQ(field->text(), "HelloWorld");
    EXPECT_EQ(label->text, "HelloWorld");
    EXPECT_FALSE(hint->enabled());

    field->characterLimit = 3;
    field->setText("h\xC3\xA9llo");  // "héllo": cut after three characters, not bytes
    EXPECT_EQ(label->text, "h\xC3\xA9l");
    field->setText("");
    // Clearing the text brings the placeholder back, so it follows the content in both directions.
    EXPECT_TRUE(hint->enabled());
}

class WidgetScrollTest : public testing::EngineTest {
  protected:
    // A 400 x 400 view at the canvas centre over a 1200 high list, top aligned.
    void build(ScrollRect::MovementType movement = ScrollRect::MovementType::Elastic) {
        openScene("S", [&](Scene& s) {
            GameObject& view = box(s.createObject("Scroll"), {960, 540}, {400, 400});
            GameObject& port = stretched(view.addChild("Viewport"));
            port.addComponent<RectMask>();
            content = &port.addChild("Content");
            content->makeRect();
            // Anchoring to the viewport's top edge with the pivot at the top makes
            // anchoredPosition().y the distance scrolled: 0 at the top and 1200 - 400 = 800 at the
            // end.
            content->setAnchors({0, 1}, {1, 1});
            content->setPivot({0.5f, 1});
            content->setSizeDelta({0, 1200});
            // The view spans y from 340 to 740. Row covers 640 to 720 and is visible; Low covers
            // 260 to 340 and starts out just below the edge.
            row = &box(content->addChild("Row"), {960, 680}, {300, 80}).addComponent<Button>();
            box(content->addChild("Low"), {960, 300}, {300, 80}).addComponent<Button>();
            scroll = &view.addComponent<ScrollRect>();
            scroll->content = content;
            scroll->viewport = &port;
            scroll->movementType = movement;
        });
        row->addListener([this] { ++clicks; });
        stepFrames(1);
    }
    float contentY() const { return content->anchoredPosition().y; }

    GameObject* content = nullptr;
    ScrollRect* scroll = nullptr;
    Button* row = nullptr;
    int clicks = 0;
};

TEST_F(WidgetScrollTest, DragMovesTheContentAndInertiaCarriesOnThenStops) {
    build();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    // 300 up in 15 moves: the drag begins after the first 20.
    press({960, 400});
    for (int i = 1; i <= 15; ++i)
        move({960, 400 + 20.0f * static_cast<float>(i)});
    // The pointer travelled 15 x 20 = 300, and the 20 spent on starting the drag do not move the
    // content.
    EXPECT_NEAR(contentY(), 280, 0.5f);
    // 1 is the top and 0 the end, so 280 of the 800 available gives 0.65.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 280.0f / 800.0f, 1e-3f);
    release({960, 700});
    EXPECT_GT(contentY(), 290.0f);  // already gliding in the release frame

    float v1 = scroll->velocity().y;
    EXPECT_GT(v1, 500.0f);
    float y1 = contentY();
    stepFrames(1);
    EXPECT_GT(contentY(), y1);
    // Velocity keeps 0.135 of itself per second, which for one frame is 0.135^(1/60), about 0.967.
    // Expressed per second, the glide does not depend on the frame rate.
    EXPECT_NEAR(scroll->velocity().y / v1, std::pow(0.135f, 1.0f / 60.0f), 1e-4f);

    stepSeconds(6);
    // The velocity ends at exactly zero instead of shrinking forever, so the content holds still
    // afterwards.
    EXPECT_EQ(scroll->velocity(), Vec2{});
    float rest = contentY();
    stepFrames(5);
    EXPECT_EQ(contentY(), rest);
    EXPECT_GE(scroll->verticalNormalizedPosition(), -1e-3f);
    EXPECT_LE(scroll->verticalNormalizedPosition(), 1.0f + 1e-3f);
}

TEST_F(WidgetScrollTest, PastTheEndItSpringsBackOrStopsHard) {
    build();
    // At the top already, so moving down by 200 pulls the content past its end.
    drag({960, 600}, {960, 400}, 0.2);  // pulls the top down into view
    EXPECT_LT(contentY(), -10.0f);
    EXPECT_GT(contentY(), -200.0f);  // gives less than the finger moved
    // With the pointer up, the elastic movement brings the content back to the top.
    stepSeconds(1.5);
    EXPECT_NEAR(contentY(), 0, 0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3f);
}

TEST_F(WidgetScrollTest, ClampedStopsAtTheEnds) {
    build(ScrollRect::MovementType::Clamped);
    drag({960, 600}, {960, 400}, 0.2);
    // The same drag as in the elastic case, yet the content never leaves the top.
    EXPECT_FLOAT_EQ(contentY(), 0);
}

TEST_F(WidgetScrollTest, NormalizedPositionMovesTheContentAndStopsTheGlide) {
    build();
    scroll->setVerticalNormalizedPosition(0);
    // 0 is the end of the list, which is the full 800 of scroll range.
    EXPECT_NEAR(contentY(), 800, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
    scroll->setVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(contentY(), 400, 1e-3f);
    // Further frames must not shift the content: setting the position leaves no motion behind.
    stepFrames(2);
    EXPECT_NEAR(contentY(), 400, 1e-3f);
}

TEST_F(WidgetScrollTest, RowsClickOnTapButScrollOnDrag) {
    build();
    // Clipped: the part of the list outside the view takes no taps.
    EXPECT_EQ(engine().subsystem<EventSystem>()->raycast(engine().worldToScreen({960, 300})),
              nullptr);
    tap({960, 680});
    EXPECT_EQ(clicks, 1);
    drag({960, 680}, {960, 900}, 0.2);
    // The drag starts on the same button, but once it scrolls the press is taken from the button
    // and its release does not count as a click.
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(row->isPressed());
    // Below 0.8 means that more than 160 of the 800 units were scrolled.
    EXPECT_LT(scroll->verticalNormalizedPosition(), 0.8f);
}

// One fitting case: start is the child's size before fitting, expected its size after, and ratio
// is width divided by height.
struct FitCase {
    AspectRatioFitter::Mode mode;
    float ratio;
    Vec2 start;
    Vec2 expected;
};

class WidgetAspectFitTest : public testing::EngineTest,
                            public ::testing::WithParamInterface<FitCase> {};

TEST_P(WidgetAspectFitTest, SizesTheRectangle) {
    const FitCase& c = GetParam();
    GameObject* child = nullptr;
    AspectRatioFitter* fitter = nullptr;
    openScene("S", [&](Scene& s) {
        // FitInParent and EnvelopeParent measure against this 400 x 200 frame; the other modes use
        // only the child's own size.
        GameObject& parent = box(s.createObject("Frame"), {960, 540}, {400, 200});
        child = &box(parent.addChild("Photo"), {960, 540}, c.start);
        fitter = &child->addComponent<AspectRatioFitter>();
    });
    fitter->aspectRatio = c.ratio;
    // The ratio is set first because setMode already resizes: the first check runs without a frame
    // between. The second one shows that later frames keep the result.
    fitter->setMode(c.mode);
    EXPECT_EQ(child->rectSize(), c.expected);
    stepFrames(2);
    EXPECT_EQ(child->rectSize(), c.expected);
}

using Mode = AspectRatioFitter::Mode;
// With ratio 1, fitting inside is limited by the height and gives 200 x 200, while enveloping must
// cover the width and gives 400 x 400. With ratio 4 the limits swap: 400 x 100 fits inside and 800
// x 200 covers.
INSTANTIATE_TEST_SUITE_P(
    Widget, WidgetAspectFitTest,
    ::testing::Values(FitCase{Mode::None, 2, {30, 40}, {30, 40}},
                      FitCase{Mode::WidthControlsHeight, 2, {300, 10}, {300, 150}},
                      FitCase{Mode::HeightControlsWidth, 0.5f, {10, 100}, {50, 100}},
                      FitCase{Mode::FitInParent, 1, {10, 10}, {200, 200}},
                      FitCase{Mode::FitInParent, 4, {10, 10}, {400, 100}},
                      FitCase{Mode::EnvelopeParent, 1, {10, 10}, {400, 400}},
                      FitCase{Mode::EnvelopeParent, 4, {10, 10}, {800, 200}}));

}  // namespace
}  // namespace bw
