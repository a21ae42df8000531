/*
 * Feeds short scripts to ScriptRunner and checks how they parse, what their commands do to a live
 * engine, and the exit code and error line they end with. Most engine tests build a scene and go
 * through run, which ticks the runner before each engine step; those that must look between frames
 * tick it by hand. In these tests 0 means that all held, 6 a failed expectation, 4 an object
 * missing for a drag, and 2 a window command that could not be carried out.
 */
#include "engine/automation/script_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/automation/automation_scene.h"
#include "engine/automation/pointer_targets.h"
#include "engine/core/canvas.h"
#include "engine/core/imaging.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"

namespace bw {
namespace {

class ScriptTest : public testing::AutomationTest {
  protected:
    // Plays the script to its end (or maxFrames) and gives its exit code.
    int run(const std::string& script, int maxFrames = 2000) {
        std::string error;
        auto runner = ScriptRunner::parse(script, &error);
        EXPECT_TRUE(runner) << error;
        // No script here is expected to end with -1, so a script that fails to parse cannot pass
        // for one that ran.
        if (!runner) return -1;
        for (int i = 0; i < maxFrames && !runner->finished(); ++i) {
            runner->tick(engine());
            // Leaves before the step, so the scene stays as the last command saw it. A script that
            // finishes on its first tick moves the clock not at all, which lets a test run several
            // checks on one unchanged scene.
            if (runner->finished()) break;
            engine().step();
        }
        EXPECT_TRUE(runner->finished()) << "script still running after " << maxFrames;
        return runner->exitCode();
    }
    std::string lastError() {
        // Searches from the newest line back, because earlier runs in the same test leave their
        // errors in the log. With no error the result is empty, which only makes the failure
        // message shorter.
        for (auto it = logs().lines().rbegin(); it != logs().lines().rend(); ++it)
            if (it->rfind("[error]", 0) == 0) return *it;
        return "";
    }
};

TEST(ScriptParse, RefusesBadLinesNamingTheLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"wait 1\nfly 2 3\n", "line 2: unknown command fly"},
        {"tap 1\n", "line 1: tap takes tap X Y"},
        {"tap 1 2 3\n", "line 1: tap takes tap X Y (3 is one word too many)"},
        {"hold 1 2 soon\n", "line 1: hold takes hold X Y SECONDS (soon is not a number)"},
        {"# a comment\n\nwait -1\n", "line 3: wait: SECONDS must not be negative"},
        {"dump\n", "line 1: dump takes dump FILE.json"},
        {"drag-object A B\n", "line 1: drag-object takes drag-object FROM TO SECONDS"},
        {"expect A colour = red\n", "line 1: expect: unknown field colour"},
        {"expect A text < 3\n", "line 1: expect: < compares numbers; text is not one"},
        {"expect A cx = left\n", "line 1: expect: cx needs a number"},
        {"expect A cx ~ 3\n", "line 1: expect: the operator must be one of"},
        {"expect A text =\n", "line 1: expect takes expect OBJECT FIELD OP VALUE"},
        {"expect-count A = 1.5\n", "line 1: expect-count: N must be a whole number"},
        {"expect-file shots/*/a.png\n", "line 1: expect-file: * and ? only in the last part"},
        {"expect-pixel a.png 1 2 300 0 0 0\n", "line 1: expect-pixel: R G B go from 0 to 255"},
        {"expect-pixel a.png 1 2 3 0 0\n", "line 1: expect-pixel takes"},
        {"expect-size a.png 8 4.5\n", "line 1: expect-size: WIDTH and HEIGHT are whole numbers"},
        // Found by fuzzing: numbers too large for the counts made of them.
        {"expect-count A = 1e30\n",
         "line 1: expect-count takes expect-count NAME OP N (1e30 is out"},
        {"drag 1 2 3 4 1e300\n", "line 1: drag takes drag X1 Y1 X2 Y2 SECONDS (1e300 is out"},
        {"tap -2e7 5\n", "line 1: tap takes tap X Y (-2e7 is out of range)"},
        {"close-window now\n", "line 1: close-window takes close-window (now is one word"},
        {"expect-quit soon\n", "line 1: expect-quit takes expect-quit SECONDS (soon is not"},
        {"key\n", "line 1: key takes key NAME"},
        {"expect-onscreen\n", "line 1: expect-onscreen takes expect-onscreen OBJECT"},
        {"wait-until -1 A active = true\n", "line 1: wait-until: SECONDS must not be negative"},
        {"wait-until 1 A colour = red\n", "line 1: wait-until: unknown field colour"},
        {"wait-until 1 A active =\n", "line 1: wait-until takes wait-until SECONDS OBJECT"},
        {"mark\n", "line 1: mark takes mark NAME"},
        {"expect-duration a 2 1\n", "line 1: expect-duration: MAX is below MIN"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ScriptRunner::parse(c.script, &error)) << c.script;
        // A prefix test, so the rest of a usage text can change without touching this table.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.script << " gave: " << error;
    }
}

TEST(ScriptParse, TakesEveryVerb) {
    // This is parsed and never run, so none of the objects or files has to exist. It includes
    // forms that are easy to break: a file name and a text with spaces, an empty quoted text, an
    // object given by its path, and a comment that is indented.
    const char* script =
        "wait 0.5\ntap 1 2\ntap-object backMain\npress 1 2\nmove 3 4\nrelease 3 4\n"
        "drag 1 2 3 4 0.5\nhold 1 2 0.25\ndrag-object A Canvas/B 1\nshot a.png\n"
        "dump a b.json\nexpect-scene MainScene\nexpect Title text = Hello there\n"
        "expect Title text = \"\"\nexpect A cx <= 3.5\nexpect A on != true\n"
        "expect-count Note >= 2\nexpect-file shots/a?*.png\n"
        "expect-pixel shots/*.png 1 2 255 0 0 8\nclose-window\nkey Alt+F4\n"
        "expect-onscreen Canvas/Panel\nexpect-quit 1\n  # indented comment\n"
        "wait-until 2 A cx >= 3\nmark a\nexpect-duration a 0.5 1\nquit\n";
    std::string error;
    EXPECT_TRUE(ScriptRunner::parse(script, &error)) << error;
}

TEST_F(ScriptTest, ExpectReadsEveryFieldAsTheDumpShowsIt) {
    buildFieldScene();
    struct Case {
        const char* line;
        const char* failure;  // null when it holds
    };
    // Absent fields read as none, which is why Label can be asked for a picture or a switch state.
    // Panel starts at x 100 and is 200 wide, so its cx is 200. Turned passes with 141.42 although
    // the exact diagonal goes on after those digits, so values are compared as the dump rounds
    // them.
    const Case cases[] = {
        {"expect Panel active = true", nullptr},
        {"expect Canvas/Off/Twin active = false", nullptr},
        {"expect Twin active = true", nullptr},  // the active one comes first
        {"expect Panel tag = Player", nullptr},
        {"expect Panel picture = pictures/shell/icon_music.svg", nullptr},
        {"expect Painted picture = pixels:canvas", nullptr},
        {"expect World sprite = pictures/shell/icon_pet.svg", nullptr},
        {"expect Label text = Hello world", nullptr},
        {"expect Label picture = none", nullptr},
        {"expect Switch on = true", nullptr},
        {"expect Speaker playing = true", nullptr},
        {"expect Speaker clip = sounds/ui/click_pop.ogg", nullptr},
        {"expect Dancer state = Idle", nullptr},
        {"expect Panel x = 100", nullptr},
        {"expect Panel y = 50", nullptr},
        {"expect Panel w = 200", nullptr},
        {"expect Panel h = 100", nullptr},
        {"expect Panel cx = 200", nullptr},
        {"expect Panel cy = 100", nullptr},
        {"expect Panel cx > 199.5", nullptr},
        {"expect Panel cx >= 200", nullptr},
        {"expect Panel cy < 100.5", nullptr},
        {"expect Panel cy <= 100", nullptr},
        {"expect World x = 300", nullptr},
        {"expect World w = 0", nullptr},
        {"expect Turned w = 141.42", nullptr},
        {"expect Panel w = 99", "expected Panel w = 99, actual 200"},
        {"expect Panel cx < 200", "expected Panel cx < 200, actual 200"},
        {"expect Label text = Hello", "expected Label text = Hello, actual Hello world"},
        {"expect Switch on = false", "expected Switch on = false, actual true"},
        {"expect Label on = true", "expected Label on = true, actual none"},
        {"expect Speaker playing != true", "expected Speaker playing != true, actual true"},
        {"expect Nobody active = true",
         "expected Nobody active = true, but there is no object named Nobody"},
        {"expect Canvas/Nobody active = true",
         "expected Canvas/Nobody active = true, but there is no object at Canvas/Nobody"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, or lastError could return the message of the case before.
        logs().clear();
        int code = run(std::string(c.line) + "\n");
        if (!c.failure) {
            EXPECT_EQ(code, 0) << c.line << ": " << lastError();
            continue;
        }
        EXPECT_EQ(code, 6) << c.line;
        EXPECT_EQ(lastError(), "[error] script: line 1: " + std::string(c.failure)) << c.line;
    }
}

TEST_F(ScriptTest, ExpectCountCountsOnlyActiveObjects) {
    buildFieldScene();
    // One of the two Twins has a parent that is off, so only one counts. A name that no object has
    // counts as 0 and is not an error in itself.
    EXPECT_EQ(run("expect-count Twin = 1\nexpect-count Nobody = 0\nexpect-count Panel != 2\n"), 0)
        << lastError();
    EXPECT_EQ(run("expect-count Twin >= 2\n"), 6);
    EXPECT_EQ(lastError(),
              "[error] script: line 1: expected >= 2 active objects named Twin, actual 1");
}

TEST_F(ScriptTest, ExpectFileAndPixelReadWhatWasWritten) {
    buildFieldScene();
    PixelBuffer red(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint8_t* p = red.at(x, y);
            // Columns 0 to 3 get 250 and columns 4 to 7 get 10, so reading the wrong half of the
            // picture shows in the red value.
            p[0] = x < 4 ? 250 : 10;
            p[1] = 20;
            p[2] = 30;
            p[3] = 255;
        }
    std::string error;
    ASSERT_TRUE(writePng(red, dataDir() / "shots" / "b_later.png", error)) << error;
    // Written second but first by name, so the *.png check below passes only if matches are sorted
    // by name and not by age. The buffer is left as created, and that check expects black at its
    // corner with no tolerance.
    ASSERT_TRUE(writePng(PixelBuffer(2, 2), dataDir() / "shots" / "a_first.png", error)) << error;
    const std::string shots = (dataDir() / "shots").string();

    // The star stands for a run of characters and the question mark for a single one, here the a
    // of a_first.png.
    EXPECT_EQ(run("expect-file " + shots + "/b_*.png\nexpect-file " + shots + "/?_first.png\n"), 0)
        << lastError();
    EXPECT_EQ(run("expect-file " + shots + "/c*.png\n"), 6);
    EXPECT_NE(lastError().find("expected a file matching"), std::string::npos);

    // The first match by name; the pixel in the picture's own pixels, from the top left.
    EXPECT_EQ(run("expect-pixel " + shots + "/b_*.png 1 3 255 20 30 5\n"), 0) << lastError();
    // The check above passes right at its limit: 250 is stored, 255 is asked for, and a difference
    // of 5 is allowed. Here the tolerance is 0, so the colour in the right half has to match
    // exactly.
    EXPECT_EQ(run("expect-pixel " + shots + "/b_*.png 6 0 10 20 30 0\n"), 0) << lastError();
    // The red value is 10 where 250 is wanted, far outside the tolerance of 5.
    EXPECT_EQ(run("expect-pixel " + shots + "/b_*.png 6 0 250 20 30 5\n"), 6);
    EXPECT_NE(lastError().find("within 5 of 250 20 30, actual 10 20 30"), std::string::npos)
        << lastError();
    EXPECT_EQ(run("expect-pixel " + shots + "/*.png 0 0 0 0 0 0\n"), 0) << lastError();
    // Columns go from 0 to 7, so 8 is the first one outside. A tolerance of 255 accepts any
    // colour, which leaves the position as the only thing that can fail.
    EXPECT_EQ(run("expect-pixel " + shots + "/b_*.png 8 0 0 0 0 255\n"), 6);
    EXPECT_NE(lastError().find("the picture is 8 x 4"), std::string::npos) << lastError();

    EXPECT_EQ(run("expect-size " + shots + "/b_*.png 8 4\n"), 0) << lastError();
    // The same two numbers swapped, so a mix-up of width and height would be noticed.
    EXPECT_EQ(run("expect-size " + shots + "/b_*.png 4 8\n"), 6);
    EXPECT_NE(lastError().find("to be 4 x 8, but it is 8 x 4"), std::string::npos) << lastError();
}

TEST_F(ScriptTest, ExpectOnScreenWantsAllOfTheRectangleShowing) {
    buildFieldScene();
    EXPECT_EQ(run("expect-onscreen Panel\nexpect-onscreen Canvas/On/Twin\n"), 0) << lastError();
    // Panel is 200 wide, so this close to the right edge at 1920 part of it sticks out. Being
    // partly visible is not enough.
    engine().find("Panel")->setAnchoredPosition({1850.0f, 100.0f});
    EXPECT_EQ(run("expect-onscreen Panel\n"), 6);
    EXPECT_NE(lastError().find("Panel reaches from"), std::string::npos) << lastError();
    EXPECT_NE(lastError().find("the screen from 0, 0 to 1920, 1080"), std::string::npos)
        << lastError();
    // Fails because its parent is off, and the message says that instead of giving a position.
    EXPECT_EQ(run("expect-onscreen Canvas/Off/Twin\n"), 6);
    EXPECT_NE(lastError().find("is not active"), std::string::npos) << lastError();
    // A missing object fails as an expectation here, with 6, where drag-object gives 4.
    EXPECT_EQ(run("expect-onscreen Nobody\n"), 6);
}

TEST_F(ScriptTest, WindowVerbsGoThroughWhatTheAppGaveAndFailWithoutIt) {
    buildFieldScene();
    // run sets neither callback, so there is no window to act on. The code is 2 and not 6, which
    // keeps a command that cannot be carried out apart from an expectation that fails.
    EXPECT_EQ(run("close-window\n"), 2);
    EXPECT_NE(lastError().find("line 1: no window"), std::string::npos) << lastError();
    EXPECT_EQ(run("key Escape\n"), 2);

    std::string error;
    auto runner = ScriptRunner::parse("close-window\nkey Escape\nkey Nonsense\n", &error);
    ASSERT_TRUE(runner) << error;
    int closes = 0;
    std::vector<std::string> keys;
    // Both callbacks have to be in place before the tick that reaches their line.
    runner->setCloseWindow([&] { ++closes; });
    runner->setPressKey([&](const std::string& key) {
        keys.push_back(key);
        return key != "Nonsense";
    });
    // Each takes a frame of its own, so the app sees the request before the next line.
    runner->tick(engine());
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(keys.empty());
    engine().step();
    runner->tick(engine());
    EXPECT_EQ(keys, std::vector<std::string>{"Escape"});
    // At most three more frames, so a runner that never finishes fails the checks below instead of
    // hanging the test.
    for (int i = 0; i < 3 && !runner->finished(); ++i) {
        engine().step();
        runner->tick(engine());
    }
    EXPECT_EQ(runner->exitCode(), 2);
    EXPECT_NE(lastError().find("line 3: no key Nonsense"), std::string::npos) << lastError();
}

TEST_F(ScriptTest, ExpectQuitHoldsOnlyWhenTheAppQuitsInTime) {
    buildFieldScene();
    // Still running when the time is up.
    EXPECT_EQ(run("expect-quit 0.5\n"), 6);
    EXPECT_NE(lastError().find("still running at the end of expect-quit"), std::string::npos)
        << lastError();

    std::string error;
    auto runner = ScriptRunner::parse("wait 0.2\nexpect-quit 1\nwait 5\n", &error);
    ASSERT_TRUE(runner) << error;
    // Quitting during the wait before it is not what was asked for.
    runner->tick(engine());
    EXPECT_FALSE(runner->quitExpected());
    for (int i = 0; i < 30; ++i) {
        engine().step();
        runner->tick(engine());
    }
    EXPECT_TRUE(runner->quitExpected());
    EXPECT_FALSE(runner->finished());
    // Counted from 1, as in the error messages, so this is the expect-quit line.
    EXPECT_EQ(runner->unfinishedLine(), 2);
}

// Shows its object's first child half a second after it starts.
class ShowsLater : public ComponentOf<ShowsLater> {
  public:
    // The name has to be registered before start asks for it, and awake runs earlier.
    void awake() override { registerOp("show", &ShowsLater::show); }
    // The half second counts from start, which comes with the first frame, and not from the moment
    // the scene was built.
    void start() override { invoke("show", 0.5f); }
    // Takes child 0 without a check, so the holder needs its child before the timer runs out.
    void show() { gameObject().child(0)->setActive(true); }
};

TEST_F(ScriptTest, WaitUntilAndExpectDurationTimeWhatHappens) {
    openScene("Later", [](Scene& s) {
        GameObject& holder = s.createObject("Holder");
        // Only the child is off. The holder stays active, so its component starts and its timer
        // runs.
        holder.addChild("Late").setActive(false);
        holder.addComponent<ShowsLater>();
    });
    // The child shows 0.5 s after the start and is noticed at a frame boundary, so up to one frame
    // of about 0.017 s may be added. That gives at most 0.517 s, just inside the 0.52 allowed.
    EXPECT_EQ(run("mark start\nwait-until 2 Late active = true\n"
                  "expect-duration start 0.49 0.52\n"),
              0);
    EXPECT_TRUE(logs().contains("start took"));

    // A new scene is needed because the child of the first one is already showing.
    openScene("Later2", [](Scene& s) {
        GameObject& holder = s.createObject("Holder");
        holder.addChild("Late").setActive(false);
        holder.addComponent<ShowsLater>();
    });
    EXPECT_EQ(run("mark start\nwait-until 0.3 Late active = true\n"), 6);
    EXPECT_NE(lastError().find("line 2: still not so after 0.300 s"), std::string::npos)
        << lastError();
    // The message gives the time measured and both ends of the range, each with three decimals.
    EXPECT_EQ(run("mark a\nwait 0.25\nexpect-duration a 0.3 1\n"), 6);
    EXPECT_NE(lastError().find("a took 0.250 s, not 0.300 to 1.000 s"), std::string::npos)
        << lastError();
    // The parser accepts a name that was never marked; the mistake comes out only when the line
    // runs, as a failed expectation.
    EXPECT_EQ(run("expect-duration b 0 1\n"), 6);
    EXPECT_NE(lastError().find("no mark b"), std::string::npos) << lastError();
}

TEST_F(ScriptTest, ASlowFrameThatShowsAnEndLateStillTimesItFairly) {
    // Frames of 0.2 s: the timer starts with the first frame (0.2 s) and the child shows at
    // 0.7 s, seen in the frame of 0.8 s after one at 0.6 s that did not show it.
    engine().clock().setFixedStep(0.2);
    auto later = [](Scene& s) {
        GameObject& holder = s.createObject("Holder");
        holder.addChild("Late").setActive(false);
        holder.addComponent<ShowsLater>();
    };
    const std::string waitForIt = "mark start\nwait-until 2 Late active = true\n";
    // The child was not there at 0.6 s and was seen at 0.8 s, so the true moment lies between the
    // two and a range passes if it overlaps that span. 0.65 to 0.75 does, 0.45 to 0.55 ends too
    // early and 0.85 to 1 begins too late. With a wait in between, the time is taken as it stands,
    // and 0.8 is above 0.75.
    struct Case {
        std::string check;
        int exitCode;
    } cases[] = {
        {"expect-duration start 0.65 0.75\n", 0},
        {"expect-duration start 0.45 0.55\n", 6},          // over before it could have been
        {"expect-duration start 0.85 1\n", 6},             // seen before the range began
        {"wait 0\nexpect-duration start 0.65 0.75\n", 6},  // no longer right after the wait
    };
    for (const Case& test : cases) {
        // Opened again for each case, so the child is hidden and the timer starts from the
        // beginning.
        openScene("Later", later);
        EXPECT_EQ(run(waitForIt + test.check), test.exitCode) << test.check;
    }
}

// Follows the pointer while it is dragged, as a note or a toy does.
class Draggable : public ComponentOf<Draggable>, public BeginDragHandler, public DragHandler {
  public:
    void onBeginDrag(const PointerEvent& e) override { follow(e); }
    void onDrag(const PointerEvent& e) override { follow(e); }

  private:
    // Puts the object's centre on the pointer, already at the beginning of the drag, so the last
    // drag event decides where it ends up. The event is in screen units and the position in world
    // units, hence the conversion.
    void follow(const PointerEvent& e) {
        Vec2 world = engine().screenToWorld(e.position);
        gameObject().setPosition({world.x, world.y, 0});
    }
};

// Remembers when a press began and ended.
class PressTimes : public ComponentOf<PressTimes>,
                   public PointerDownHandler,
                   public PointerUpHandler {
  public:
    // Below zero means that it has not happened yet, as the game clock does not go under 0.
    double down = -1, up = -1;
    void onPointerDown(const PointerEvent&) override { down = engine().clock().time(); }
    void onPointerUp(const PointerEvent&) override { up = engine().clock().time(); }
};

// A shape 120 on each side that takes the pointer through its Image. The component under test is
// added by the caller.
GameObject& square(GameObject& parent, const std::string& name, Vec2 centre) {
    GameObject& o = parent.addChild(name);
    o.makeRect();
    o.setSizeDelta({120, 120});
    o.setPosition({centre.x, centre.y, 0});
    o.addComponent<Image>();
    return o;
}

TEST_F(ScriptTest, DragObjectCarriesAnObjectFromOneCentreToAnother) {
    openScene("Drag", [](Scene& s) {
        GameObject& canvas = s.createObject("Canvas");
        canvas.addComponent<Canvas>();
        square(canvas, "Note", {300, 300}).addComponent<Draggable>();
        GameObject& stave = square(canvas.addChild("Staves"), "Stave", {1400, 800});
        stave.getComponent<Image>()->raycastTarget = false;  // the note lands on top of it
    });
    stepFrames(1);
    // run stops without a further step once the script has finished, so the short wait gives the
    // last pointer input some frames to take effect.
    EXPECT_EQ(run("drag-object Note Canvas/Staves/Stave 0.5\nwait 0.1\n"), 0) << lastError();
    Vec2 note = objectCentre(*engine().find("Note"));
    EXPECT_NEAR(note.x, 1400.0f, 1.0f);
    EXPECT_NEAR(note.y, 800.0f, 1.0f);

    // The name is looked up when the line runs, not when it is parsed, so this ends with 4 and not
    // with a parse error.
    EXPECT_EQ(run("drag-object Note Nowhere 0.5\n"), 4);
    EXPECT_NE(lastError().find("line 1: drag-object: no object Nowhere"), std::string::npos);
}

TEST_F(ScriptTest, HoldKeepsThePressDownThenReleasesAndClicks) {
    PressTimes* times = nullptr;
    int clicks = 0;
    openScene("Hold", [&](Scene& s) {
        GameObject& canvas = s.createObject("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& button = square(canvas, "Button", {500, 500});
        button.addComponent<Button>().addListener([&] { ++clicks; });
        // Points into the scene, which stays open to the end of the test.
        times = &button.addComponent<PressTimes>();
    });
    stepFrames(1);
    std::string error;
    auto runner = ScriptRunner::parse("hold 500 500 1.0\nquit\n", &error);
    ASSERT_TRUE(runner) << error;
    auto* events = engine().subsystem<EventSystem>();
    int downFrames = 0;
    // Written out instead of calling run, because the pointer has to be looked at after every
    // frame.
    while (!runner->finished()) {
        runner->tick(engine());
        engine().step();
        // Read after the step, so it shows the state once the frame has dealt with the input of
        // this tick.
        if (events->isPointerDown(0)) ++downFrames;
        // Each step moves the clock on, so a script that hangs is stopped after 5 s of game time.
        ASSERT_LT(engine().clock().time(), 5.0);
    }
    // Without these two checks a press that never came would leave both at -1, and the failure
    // below would blame the length of the hold.
    ASSERT_GE(times->down, 0.0);
    ASSERT_GE(times->up, 0.0);
    // Press and release are each handled on a frame, so the measured time may be off by a frame;
    // one and a half frames leave room for rounding.
    EXPECT_NEAR(times->up - times->down, 1.0, 1.5 * Clock::kFixedStep);
    // One second holds 60 frames, and one may be lost at either end.
    EXPECT_GE(downFrames, 59);
    // A long hold is still one click, given when the button is released.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace bw
