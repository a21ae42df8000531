/*
 * Runs Monkey against small scenes built in code and compares the MonkeyReport it leaves with what
 * the scene objects themselves saw. Apart from the crash test, each test registers scenes, loads
 * one with loadSceneNow and passes a seeded Monkey to play, which alternates the monkey's tick
 * with an engine step until the run has finished. Button listeners either change the scene or
 * write into locals of the test. The crash test ends a child process instead and reads what it
 * printed.
 */
#include "engine/automation/monkey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/core/canvas.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

// Anchors on the parent's two corners with a zero size delta make the rectangle as large as the
// parent. The Image gives the pointer something to hit, so this object catches taps that nothing
// above it takes.
GameObject& fullScreen(GameObject& parent, const std::string& name) {
    GameObject& o = parent.addChild(name);
    o.makeRect();
    o.setAnchors({0, 0}, {1, 1});
    o.setSizeDelta({});
    o.addComponent<Image>();
    return o;
}

// The background goes in first, so whatever the caller adds to the returned canvas lies over it
// and gets the taps. A higher order puts the whole canvas, background included, over the others.
GameObject& canvasOf(Scene& s, const std::string& name, int order = 0) {
    GameObject& c = s.createObject(name);
    c.makeRect();
    c.setAnchors({0, 0}, {1, 1});
    c.setSizeDelta({});
    c.addComponent<Canvas>().sortingOrder = order;
    fullScreen(c, "Background");
    return c;
}

// The position is the middle of the rectangle, so a centre of {960, 540} with a size of {1200,
// 700} covers x from 360 to 1560 and y from 190 to 890. Returning the Button lets callers chain
// addListener.
Button& button(GameObject& parent, const std::string& name, Vec2 centre, Vec2 size) {
    GameObject& o = parent.addChild(name);
    o.makeRect();
    o.setSizeDelta(size);
    o.setPosition({centre.x, centre.y, 0});
    o.addComponent<Image>();
    return o.addComponent<Button>();
}

// Complains once, a moment after it starts.
class Complainer : public ComponentOf<Complainer> {
  public:
    void update() override {
        // The count passes 30 a single time, so the comparison with == gives exactly one error and
        // one warning, however long the object lives.
        if (++frames_ == 30) {
            logError("something broke");
            logWarning("only a warning");
        }
    }

  private:
    int frames_ = 0;
};

// Counts the drags that reach it.
class DragCounter : public ComponentOf<DragCounter>, public BeginDragHandler, public DragHandler {
  public:
    // Only the start of a drag is counted, so one long drag over many frames adds one.
    void onBeginDrag(const PointerEvent&) override { ++begun; }
    void onDrag(const PointerEvent&) override {}
    int begun = 0;
};

class MonkeyTest : public testing::EngineTest {
  protected:
    // Home: a big button into the room. Room: a home button in the corner.
    void addHomeAndRoom() {
        engine().registerScene("Home",
                               {[](Scene& s) {
                                    GameObject& c = canvasOf(s, "Canvas");
                                    Engine* e = &s.engine();
                                    // The listener keeps the Engine pointer by value and not the
                                    // Scene reference, which is only a parameter of the builder.
                                    button(c, "Enter", {960, 540}, {1200, 700}).addListener([e] {
                                        e->loadScene("Room");
                                    });
                                },
                                {},
                                false});
        engine().registerScene("Room",
                               {[](Scene& s) {
                                    GameObject& c = canvasOf(s, "Canvas");
                                    Engine* e = &s.engine();
                                    // The name matters: options() lists backMain among the ways
                                    // back, so renaming the button here would hide it from the
                                    // monkey.
                                    button(c, "backMain", {100, 980}, {120, 120}).addListener([e] {
                                        e->loadScene("Home");
                                    });
                                },
                                {},
                                false});
    }

    // The tick comes before the step, so the frame that follows handles the input the monkey has
    // just given. The frame limit keeps a monkey that never finishes from hanging the test. The
    // check is an EXPECT because gtest's ASSERT macros need a function that returns void; a run
    // cut short still gives its report.
    MonkeyReport play(Monkey& monkey, int maxFrames = 200000) {
        for (int i = 0; i < maxFrames && !monkey.finished(); ++i) {
            monkey.tick(engine());
            engine().step();
        }
        EXPECT_TRUE(monkey.finished());
        return monkey.report(&engine());
    }

    // These names must match the scenes and buttons that the tests build. A test that needs other
    // limits changes its own copy.
    static Monkey::Options options() {
        Monkey::Options o;
        o.homeScene = "Home";
        o.waysBack = {"popOutButton", "backMain"};
        return o;
    }
};

TEST_F(MonkeyTest, CleanRunReportsScenesAndReturnsHome) {
    addHomeAndRoom();
    engine().loadSceneNow("Home");
    Monkey monkey(3, 400, options());
    MonkeyReport report = play(monkey);

    EXPECT_EQ(report.events, 400);
    EXPECT_EQ(report.errorLines, 0);
    // The comparison is exact, so each scene must be listed once, although the run goes back and
    // forth between the two.
    EXPECT_EQ(report.scenesVisited, (std::vector<std::string>{"Home", "Room"}));
    EXPECT_GE(report.returnsHome, 2);
    EXPECT_LT(report.longestStay, 60.0);
    EXPECT_FALSE(report.stuck());
    EXPECT_EQ(report.exitCode(), 0);
    EXPECT_GT(report.eventsPerSecond(), 0.0);
    ASSERT_FALSE(report.lines().empty());
    // Calling rfind with position 0 tests for a prefix. The wall time differs from run to run, so
    // the line is checked in two pieces around that number.
    EXPECT_EQ(report.lines().front().rfind("monkey: 400 events in ", 0), 0u);
    EXPECT_NE(report.lines().front().find(" s of wall time ("), std::string::npos);
    EXPECT_EQ(report.lines().back(), "monkey: exit code 0");
}

// Twelve small buttons and a drag strip on a screen that is mostly empty: blind taps would
// seldom find them.
struct Panel {
    // Names of the keys in the order they were tapped, repeats included.
    std::vector<std::string> clicks;
    // Belongs to the loaded scene, so it may be used only while that scene lives.
    DragCounter* strip = nullptr;
};

// The listeners hold panel by reference, so the caller must keep it alive as long as the scene can
// be tapped. The name is copied, because the loop variable is gone by the time of a click.
void buildPanel(Scene& s, Panel& panel) {
    GameObject& c = canvasOf(s, "Canvas");
    for (int i = 0; i < 12; ++i) {
        std::string name = "key" + std::to_string(i);
        // Two rows of six: key7 has column 7 % 6 = 1 and row 7 / 6 = 1, which puts it at {420,
        // 520}. With keys 60 wide and 120 apart there are gaps of 60 between them.
        Vec2 centre{300.0f + 120.0f * static_cast<float>(i % 6), 400.0f + 120.0f * (i / 6)};
        button(c, name, centre, {60, 60}).addListener([&panel, name] {
            panel.clicks.push_back(name);
        });
    }
    GameObject& strip = c.addChild("Strip");
    strip.makeRect();
    strip.setSizeDelta({400, 80});
    // The strip covers x from 1300 to 1700 and y from 860 to 940, well away from the keys, so a
    // drag that starts on it cannot be meant for a key.
    strip.setPosition({1500, 900, 0});
    strip.addComponent<Image>();
    panel.strip = &strip.addComponent<DragCounter>();
}

TEST_F(MonkeyTest, SpreadsItsEventsOverWhatIsOnScreen) {
    Panel panel;
    engine().registerScene("Panel", {[&panel](Scene& s) { buildPanel(s, panel); }, {}, false});
    engine().loadSceneNow("Panel");
    Monkey monkey(9, 300, options());
    MonkeyReport report = play(monkey);

    // The set drops repeated clicks, so a size of 12 means that every key was hit at least once.
    std::set<std::string> distinct(panel.clicks.begin(), panel.clicks.end());
    EXPECT_EQ(distinct.size(), 12u);
    EXPECT_GE(panel.strip->begun, 5);
    ASSERT_EQ(report.perScene.size(), 1u);
    EXPECT_EQ(report.perScene[0].scene, "Panel");
    EXPECT_EQ(report.perScene[0].events, 300);
    // The twelve keys and the strip; the background takes nothing.
    EXPECT_EQ(report.perScene[0].objectsTapped, 13);
    EXPECT_NE(std::find(report.lines().begin(), report.lines().end(),
                        "monkey:   scene Panel: 300 events, 13 objects tapped"),
              report.lines().end());
}

TEST_F(MonkeyTest, ItsPathFollowsTheSeedAndTheStartScene) {
    Panel panel;
    engine().registerScene("Panel", {[&panel](Scene& s) { buildPanel(s, panel); }, {}, false});
    // Plays 60 events on a freshly loaded panel and returns the clicks by value, since the next
    // call empties the panel again.
    auto clicksOf = [&](std::uint64_t seed, const std::string& start) {
        // Must come before the load: building the scene sets panel.strip, and a later reset would
        // wipe it.
        panel = {};
        engine().loadSceneNow("Panel");
        Monkey::Options o = options();
        // The start scene is only a name here. Panel is the scene that is loaded each time, so a
        // difference between two runs with the same seed comes from this option alone.
        o.startScene = start;
        Monkey monkey(seed, 60, o);
        play(monkey);
        return panel.clicks;
    };
    const auto first = clicksOf(4, "MainScene");
    // Without a fair number of clicks the equality below would prove little, as two empty lists
    // are equal too.
    ASSERT_GE(first.size(), 10u);
    EXPECT_EQ(clicksOf(4, "MainScene"), first);
    EXPECT_NE(clicksOf(4, "MusicScene"), first);
    EXPECT_NE(clicksOf(5, "MainScene"), first);
}

TEST_F(MonkeyTest, AnErrorLineFailsTheRun) {
    addHomeAndRoom();
    engine().loadSceneNow("Home");
    GameObject& watcher = engine().activeScene()->createObject("Watcher");
    watcher.addComponent<Complainer>();
    // The monkey may enter Room before the thirtieth frame. Unless the watcher outlives the scene
    // change, its count would end with Home and no error would be logged.
    engine().dontDestroyOnLoad(watcher);
    Monkey monkey(3, 50, options());
    MonkeyReport report = play(monkey);

    EXPECT_EQ(report.errorLines, 1);  // the warning does not count
    ASSERT_EQ(report.firstErrors.size(), 1u);
    EXPECT_EQ(report.firstErrors[0], "[error] something broke");
    EXPECT_EQ(report.exitCode(), 1);
    EXPECT_EQ(report.lines().back(), "monkey: exit code 1 (error lines)");
}

TEST_F(MonkeyTest, StayingTooLongInOneSceneFailsTheRun) {
    // The scene has a background and no button, so nothing in it leads anywhere else.
    engine().registerScene("Trap", {[](Scene& s) { canvasOf(s, "Canvas"); }, {}, false});
    engine().loadSceneNow("Trap");
    Monkey::Options o = options();
    // Both limits are short so that 200 events are enough to pass them, and the order matters: the
    // monkey tries harder after 2 seconds and is called stuck after 5.
    o.stuckLimit = 5.0;
    o.tryHarderAfter = 2.0;
    Monkey monkey(3, 200, o);
    MonkeyReport report = play(monkey);

    EXPECT_TRUE(report.stuck());
    EXPECT_EQ(report.longestStayScene, "Trap");
    EXPECT_GT(report.longestStay, 5.0);
    EXPECT_EQ(report.exitCode(), 1);
    EXPECT_NE(report.lines().back().find("stuck in Trap for more than 5 s"), std::string::npos);
}

TEST_F(MonkeyTest, ClosesAnOverlayThatHidesTheHomeButton) {
    addHomeAndRoom();
    engine().loadSceneNow("Room");
    // A gate over every scene: a dimmer that swallows taps and a small close button.
    GameObject& gate = canvasOf(*engine().activeScene(), "Gate", 10);
    // Keeps the gate when the scene changes, so closing it is what removes it and not a load.
    engine().dontDestroyOnLoad(gate);
    // The listener holds a Ref, which it can test before use, and not a bare pointer to an object
    // that may be gone.
    Ref<GameObject> gateRef(&gate);
    int closed = 0;
    button(gate, "popOutButton", {1800, 100}, {80, 80}).addListener([gateRef, &closed] {
        if (gateRef) gateRef->setActive(false);
        ++closed;
    });
    Monkey::Options o = options();
    o.tryHarderAfter = 5.0;
    Monkey monkey(5, 150, o);
    MonkeyReport report = play(monkey);

    EXPECT_GE(closed, 1);
    // The run starts in Room, where the one button that loads Home lies under the gate. A return
    // home therefore goes with at least one closing.
    EXPECT_GE(report.returnsHome, 1);
    EXPECT_FALSE(report.stuck());
    EXPECT_EQ(report.exitCode(), 0);
}

// Where each drag over it began and ended, in canvas units.
class DropRecorder : public ComponentOf<DropRecorder>,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler {
  public:
    void onBeginDrag(const PointerEvent&) override {}
    void onDrag(const PointerEvent&) override {}
    // One entry is added for each finished drag. The end event still carries the press position,
    // so both ends can be taken here, turned into world units to match the corners that inside
    // compares with.
    void onEndDrag(const PointerEvent& e) override {
        drags.emplace_back(engine->screenToWorld(e.pressPosition),
                           engine->screenToWorld(e.position));
    }
    // Must be set before the first drag ends; the scene builder does so right after adding the
    // component.
    Engine* engine = nullptr;
    std::vector<std::pair<Vec2, Vec2>> drags;
};

// Corners 0 and 2 are taken as the lowest and the highest, which holds for a rectangle that is not
// turned. Points on the edge count as inside.
bool inside(const GameObject& o, Vec2 p) {
    auto c = o.worldCorners();
    return p.x >= c[0].x && p.x <= c[2].x && p.y >= c[0].y && p.y <= c[2].y;
}

// A composer's screen: one area takes every drag, and only a drag from a note onto a slot
// places anything. Blind drags over the whole area would seldom do that.
TEST_F(MonkeyTest, CarriesTaggedThingsOntoTheirPlaces) {
    DropRecorder* area = nullptr;
    std::vector<GameObject*> notes, slots;
    engine().registerScene("Desk",
                           {[&](Scene& s) {
                                GameObject& c = canvasOf(s, "Canvas");
                                // These objects get a rectangle and a tag but no Image, so nothing
                                // but the tag marks them as things to carry. Note2, for example,
                                // stands at {460, 100}.
                                auto add = [&](const char* tag, Vec2 at, int i) {
                                    GameObject& o = c.addChild(tag + std::to_string(i));
                                    o.makeRect();
                                    o.setSizeDelta({50, 50});
                                    o.setPosition({at.x, at.y, 0});
                                    o.setTag(tag);
                                    return &o;
                                };
                                for (int i = 0; i < 4; ++i) {
                                    notes.push_back(add("Note", {300.0f + 80 * i, 100}, i));
                                    slots.push_back(add("Slot", {1200.0f + 80 * i, 900}, i));
                                }
                                // Added after the notes and slots, so it lies over them and every
                                // press lands on it.
                                GameObject& touch = fullScreen(c, "TouchArea");
                                area = &touch.addComponent<DropRecorder>();
                                area->engine = &s.engine();
                            },
                            {},
                            false});
    engine().loadSceneNow("Desk");
    Monkey::Options o = options();
    // The first tag names what is picked up, the second where it is dropped.
    o.carryOnto = {{"Note", "Slot"}};
    Monkey monkey(6, 300, o);
    MonkeyReport report = play(monkey);

    int placed = 0;
    for (const auto& [from, to] : area->drags) {
        const bool fromNote = std::any_of(notes.begin(), notes.end(),
                                          [&](GameObject* n) { return inside(*n, from); });
        const bool ontoSlot =
            std::any_of(slots.begin(), slots.end(), [&](GameObject* s) { return inside(*s, to); });
        // Adds one only if both ends fit; a drag from a note into empty space adds nothing.
        placed += fromNote && ontoSlot;
    }
    EXPECT_GE(placed, 15);
    // The area, and the notes and slots it carried between.
    EXPECT_GE(report.perScene[0].objectsTapped, 6);
}

// Four ways into one room and one into each of two others: the crowded room is left early
// enough that it takes no more than a third of the run.
TEST_F(MonkeyTest, NoSceneTakesMoreThanItsShareOfTheEvents) {
    engine().registerScene(
        "Home", {[](Scene& s) {
                     GameObject& c = canvasOf(s, "Canvas");
                     Engine* e = &s.engine();
                     for (int i = 0; i < 6; ++i)
                         button(c, "Enter" + std::to_string(i), {300.0f + 260 * i, 540}, {200, 200})
                             .addListener([e, i] {
                                 // Enter0 to Enter3 lead to Games, Enter4 to Room and Enter5 to
                                 // Den, so even tapping would send four visits in six to Games.
                                 e->loadScene(i < 4 ? "Games" : i < 5 ? "Room" : "Den");
                             });
                 },
                 {},
                 false});
    for (const char* name : {"Games", "Room", "Den"})
        engine().registerScene(
            name,
            {[](Scene& s) {
                 GameObject& c = canvasOf(s, "Canvas");
                 Engine* e = &s.engine();
                 // These keys have no listener. They give the monkey something to tap that does
                 // not take it out of the room.
                 for (int i = 0; i < 6; ++i)
                     button(c, "key" + std::to_string(i), {300.0f + 200 * i, 300}, {100, 100});
                 button(c, "backMain", {100, 980}, {120, 120}).addListener([e] {
                     e->loadScene("Home");
                 });
             },
             {},
             false});
    engine().loadSceneNow("Home");
    Monkey::Options o = options();
    Monkey monkey(2, 3000, o);
    MonkeyReport report = play(monkey, 2'000'000);
    // Home counts as a scene as well, so it is held to the same third: with 3000 events no scene
    // may take more than 1000.
    ASSERT_EQ(report.perScene.size(), 4u);
    for (const auto& c : report.perScene)
        EXPECT_LE(c.events, report.events / 3) << c.scene;
    const std::vector<std::string> lines = report.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("monkey: most events in one scene: ", 0) == 0;
    }));
}

TEST_F(MonkeyTest, ACrashPrintsTheReportSoFar) {
    // In this style gtest starts the test program afresh for the child instead of carrying on from
    // a plain fork, which suits a process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child. std::abort runs no destructors, so the report has to be printed
    // on the way down, while signal 6 is dealt with. No tick has happened, hence 0 events. The
    // predicate takes any end but a normal exit with 0, and the pattern is matched against the
    // child's stderr.
    EXPECT_EXIT(
        {
            Monkey monkey(1, 10);
            MonkeyCrashReport report(monkey);
            std::abort();
        },
        [](int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); },
        "monkey: crashed \\(signal 6\\) after 0 events; error lines: 0");
}

}  // namespace
}  // namespace bw
