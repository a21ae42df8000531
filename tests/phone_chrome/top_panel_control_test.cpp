/*
 * Builds a status bar under a full-screen canvas and checks its layout, the rhythm of its random
 * icon changes and how it copes with missing parts. Each test creates the bar inside the openScene
 * callback and then advances simulated time in steps, so the measured intervals come from the
 * engine clock. The bar's children are found by position: clock, Wi-Fi, battery.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/canvas.h"
#include "phone_chrome/clock_time.h"
#include "phone_chrome/top_panel_control.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

using TopPanelTest = testing::EngineTest;

// Anchors from (0,0) to (1,1) with a zero size delta make the root exactly as large as the screen,
// which is why the bar's corners can be compared with 1920 and 1080.
GameObject& canvasRoot(Scene& s) {
    GameObject& root = s.createObject("Canvas");
    root.makeRect();
    root.setAnchors({0, 0}, {1, 1});
    root.setSizeDelta({0, 0});
    root.addComponent<Canvas>();
    return root;
}

TEST_F(TopPanelTest, StatusBarSpansTheTopEdgeWithClockWifiAndBattery) {
    GameObject* bar = nullptr;
    openScene("Bar", [&](Scene& s) { bar = &buildStatusBar(canvasRoot(s), engine()); });
    stepFrames(1);
    auto corners = bar->worldCorners();
    EXPECT_FLOAT_EQ(corners[1].x, 0.0f);  // top left
    EXPECT_FLOAT_EQ(corners[1].y, 1080.0f);
    EXPECT_FLOAT_EQ(corners[2].x, 1920.0f);  // top right
    ASSERT_EQ(bar->childCount(), 3);
    EXPECT_NE(bar->child(0)->getComponent<Time>(), nullptr);
    auto* wifi = bar->child(1)->getComponent<Image>();
    auto* battery = bar->child(2)->getComponent<Image>();
    ASSERT_TRUE(wifi && battery && wifi->sprite && battery->sprite);
    // rfind with start position 0 can only match at the beginning, so this is a prefix test.
    EXPECT_EQ(wifi->sprite->name().rfind("wifi_", 0), 0u);
    EXPECT_EQ(battery->sprite->name().rfind("battery_", 0), 0u);
    // Only comfortably charged looks to draw from: yellow (three quarters) and green (full).
    std::set<std::string> batteries;
    for (const Sprite& look : bar->getComponent<TopPanelControl>()->batterySprite)
        batteries.insert(look->name());
    EXPECT_EQ(batteries, (std::set<std::string>{"battery_2", "battery_3"}));
    // Both icons stand inside the bar, the Wi-Fi left of the battery.
    auto w = bar->child(1)->worldCorners();
    auto b = bar->child(2)->worldCorners();
    EXPECT_LT(w[2].x, b[0].x);
    EXPECT_LE(b[2].x, 1920.0f);
    EXPECT_GE(w[0].y, corners[0].y);
    EXPECT_TRUE(logs().lines().empty());
}

// Each look change reassigns the pictures, so clearing them shows when the next change runs.
TEST_F(TopPanelTest, ShowsRandomLooksEveryThreeToFiveSeconds) {
    // With one look every draw must repeat it; with two, twelve changes should show both.
    for (int looks : {1, 2}) {
        SCOPED_TRACE(looks);
        TopPanelControl* control = nullptr;
        GameObject* bar = nullptr;
        openScene("Bar", [&](Scene& s) {
            bar = &buildStatusBar(canvasRoot(s), engine());
            control = bar->getComponent<TopPanelControl>();
            // Trimmed inside the callback, before the test steps any frame.
            control->wifiSprite.resize(static_cast<std::size_t>(looks));
            control->batterySprite.resize(static_cast<std::size_t>(looks));
        });
        auto* wifi = bar->child(1)->getComponent<Image>();
        auto* battery = bar->child(2)->getComponent<Image>();
        std::set<std::string> seenWifi, seenBattery;
        std::vector<double> changes;
        while (changes.size() < 12) {
            wifi->sprite = nullptr;
            battery->sprite = nullptr;
            // Fatal on purpose: after a timeout the sprite is still null and name() below would
            // dereference it.
            ASSERT_TRUE(stepUntil([&] { return wifi->sprite != nullptr; }, 6 * 60));
            ASSERT_NE(battery->sprite, nullptr);
            changes.push_back(engine().clock().time());
            seenWifi.insert(wifi->sprite->name());
            seenBattery.insert(battery->sprite->name());
            EXPECT_EQ(wifi->sprite, control->wifiSprite[std::size_t(control->wifiLook())]);
            EXPECT_EQ(battery->sprite, control->batterySprite[std::size_t(control->batteryLook())]);
        }
        // The first recorded change only serves as the baseline, since the wait before it did not
        // begin at a change.
        for (std::size_t i = 1; i < changes.size(); ++i) {
            EXPECT_GE(changes[i] - changes[i - 1], 3.0 - 1e-6);
            // A change that falls due between two frames runs on the later one, so a gap may
            // exceed five seconds by up to one step.
            EXPECT_LE(changes[i] - changes[i - 1], 5.0 + Clock::kFixedStep + 1e-6);
        }
        if (looks == 1) {
            EXPECT_EQ(seenWifi.size(), 1u);
            EXPECT_EQ(seenBattery.size(), 1u);
        } else {
            EXPECT_GT(seenWifi.size(), 1u);
            EXPECT_GT(seenBattery.size(), 1u);
        }
    }
}

TEST_F(TopPanelTest, MissingImagesOrLooksLogOnceAndKeepRepeating) {
    struct Case {
        const char* name;
        void (*change)(GameObject& bar, TopPanelControl&);
    };
    const Case cases[] = {
        {"no battery looks", [](GameObject&, TopPanelControl& c) { c.batterySprite.clear(); }},
        {"no battery image",
         [](GameObject& bar, TopPanelControl&) { bar.child(2)->setParent(bar.parent()); }},
        {"no children", [](GameObject& bar, TopPanelControl&) {
             // Runs backwards because each setParent shortens the list. Counting up with three
             // children would move the first, then the original third, and stop at i = 2 with one
             // left behind.
             for (int i = bar.childCount() - 1; i >= 0; --i)
                 bar.child(i)->setParent(bar.parent());
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs().clear();
        TopPanelControl* control = nullptr;
        GameObject* bar = nullptr;
        openScene("Bar", [&](Scene& s) {
            bar = &buildStatusBar(canvasRoot(s), engine());
            control = bar->getComponent<TopPanelControl>();
        });
        c.change(*bar, *control);
        // With gaps of at most about five seconds, twelve seconds hold at least two changes, so a
        // count of 1 shows that later ones do not log again.
        stepSeconds(12.0);
        EXPECT_EQ(logs().count("TopPanelControl on StatusBar"), 1);
        EXPECT_TRUE(control->isInvoking("ChangeStatus"));
    }
}

}  // namespace
}  // namespace bw
