/*
 * Exercises game objects, components, timed calls, routines, scene loads, rect layout and random
 * ranges against a running engine. A typical test builds a scene in a callback, keeps raw pointers
 * to what it made, steps frames or seconds, and reads counters that small probe components
 * collect. Objects are freed at the end of a frame, so a test that looks at something after its
 * destruction holds a Ref instead of the raw pointer. Time moves when a test steps it, which makes
 * frame counts exact.
 */
#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/core/tween.h"
#include "engine/fakes/fake_services.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

// Counts its lifecycle calls and runs named operations.
class Probe : public ComponentOf<Probe> {
  public:
    int awakes = 0, enables = 0, starts = 0, updates = 0, disables = 0, destroys = 0;
    int ticks = 0;
    // Optional. The vector belongs to the test and must outlive the component, because onDestroy
    // writes through this pointer.
    std::vector<std::string>* journal = nullptr;

    void awake() override {
        ++awakes;
        // Registered on waking with this captured, so a cloned probe binds the name to itself when
        // it wakes in turn.
        registerOp("Tick", [this] { ++ticks; });
    }
    void onEnable() override { ++enables; }
    void start() override { ++starts; }
    void update() override { ++updates; }
    void onDisable() override { ++disables; }
    // The object's name is still readable here, as the owner is freed later than this call.
    void onDestroy() override {
        ++destroys;
        if (journal) journal->push_back("destroyed " + gameObject().name());
    }
};

class RoutineProbe : public ComponentOf<RoutineProbe> {
  public:
    std::vector<std::string> steps;
    // Notes a step after each wait, so the size of steps tells how far the routine has come: 1
    // while waiting for seconds, 2 while waiting for the next frame, 4 when finished. It writes to
    // a member and so must not be resumed once the component is gone.
    Routine waits(float s) {
        steps.push_back("begin");
        co_await seconds(s);
        steps.push_back("after seconds");
        co_await nextFrame();
        steps.push_back("after frame");
        co_await endOfFrame();
        steps.push_back("end of frame");
    }
};

using ObjectTest = testing::EngineTest;

// Waking and enabling happen while the scene opens; start is held back until the first frame.
TEST_F(ObjectTest, LifecycleRunsInOrderAndStartPrecedesFirstUpdate) {
    Probe* probe = nullptr;
    openScene("S", [&](Scene& s) { probe = &s.createObject("A").addComponent<Probe>(); });
    EXPECT_EQ(probe->awakes, 1);
    EXPECT_EQ(probe->enables, 1);
    EXPECT_EQ(probe->starts, 0);
    stepFrames(3);
    EXPECT_EQ(probe->starts, 1);
    EXPECT_EQ(probe->updates, 3);

    // Switching off and on again repeats onDisable and onEnable but not awake, and updates stay at
    // 3 while the object is off.
    probe->gameObject().setActive(false);
    stepFrames(2);
    EXPECT_EQ(probe->disables, 1);
    EXPECT_EQ(probe->updates, 3);
    probe->gameObject().setActive(true);
    EXPECT_EQ(probe->enables, 2);
    EXPECT_EQ(probe->awakes, 1);
}

// The child is active in itself but sits under an inactive parent, so its awake is put off.
// Activating the parent wakes it inside that call, with no frame stepped.
TEST_F(ObjectTest, ObjectsWakeOnlyWhenTheirHierarchyIsActive) {
    GameObject* parent = nullptr;
    Probe* probe = nullptr;
    openScene("S", [&](Scene& s) {
        parent = &s.createObject("Parent");
        parent->setActive(false);
        probe = &parent->addChild("Child").addComponent<Probe>();
    });
    EXPECT_EQ(probe->awakes, 0);
    EXPECT_FALSE(probe->gameObject().activeInHierarchy());
    EXPECT_TRUE(probe->gameObject().activeSelf());
    parent->setActive(true);
    EXPECT_EQ(probe->awakes, 1);
    EXPECT_EQ(probe->enables, 1);
}

TEST_F(ObjectTest, DestroyedObjectReadsEmptyAndItsCallsAndRoutinesNeverRun) {
    Probe* probe = nullptr;
    RoutineProbe* routine = nullptr;
    GameObject* child = nullptr;
    openScene("S", [&](Scene& s) {
        auto& a = s.createObject("A");
        probe = &a.addComponent<Probe>();
        routine = &a.addComponent<RoutineProbe>();
        child = &a.addChild("Child");
    });
    // Leaves a timed call and a routine pending, both due at 0.5 s, on an object that is destroyed
    // before then.
    probe->invoke("Tick", 0.5f);
    routine->startRoutine(routine->waits(0.5f));
    Ref<GameObject> ref(&probe->gameObject());
    Ref<GameObject> childRef(child);
    Ref<Probe> probeRef(probe);

    engine().destroy(probe->gameObject());
    EXPECT_TRUE(ref);  // destruction waits for the end of the frame
    // Searches skip the object as soon as it is marked for destruction, although references to it
    // still hold until the frame ends.
    EXPECT_EQ(engine().find("A"), nullptr);
    stepFrames(1);
    EXPECT_FALSE(ref);
    // The child and the component go together with the object that was destroyed.
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    stepSeconds(1.0);  // nothing pending may touch the freed objects (ASan watches)
}

TEST_F(ObjectTest, TimedCallsByNameCanBeCancelledFromAnotherComponent) {
    Probe* a = nullptr;
    Probe* b = nullptr;
    openScene("S", [&](Scene& s) {
        a = &s.createObject("A").addComponent<Probe>();
        b = &s.createObject("B").addComponent<Probe>();
    });
    // Two calls under one name: the cancel below has to remove both, or ticks would not stay 0.
    // The call of the same name on the other probe must survive.
    a->invoke("Tick", 0.5f);
    a->invoke("Tick", 1.0f);
    b->invoke("Tick", 0.5f);
    EXPECT_TRUE(a->isInvoking("Tick"));
    stepSeconds(0.25);
    a->cancelInvoke("Tick");  // as another component would, through a reference
    EXPECT_FALSE(a->isInvoking("Tick"));
    // Without a name this asks whether any timed call is pending.
    EXPECT_TRUE(b->isInvoking());
    stepSeconds(1.0);
    EXPECT_EQ(a->ticks, 0);
    EXPECT_EQ(b->ticks, 1);
}

TEST_F(ObjectTest, TimedCallIsDueAtTheFirstFrameThatReachesIt) {
    Probe* a = nullptr;
    openScene("S", [&](Scene& s) { a = &s.createObject("A").addComponent<Probe>(); });
    stepFrames(1);
    double start = engine().clock().time();
    a->invoke("Tick", 0.5f);
    int frames = 0;
    // The bound of 100 frames ends the loop if the call never comes, so the test fails instead of
    // hanging.
    while (a->ticks == 0 && frames < 100) {
        stepFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 30);  // 0.5 s at 60 frames a second
    EXPECT_NEAR(engine().clock().time() - start, 0.5, 1e-6);
}

// What an idle loop may sleep until: the first timed call or routine waiting seconds, now
// while a tween runs; gone calls and finished routines keep it from waking.
TEST_F(ObjectTest, NextDueTimeIsTheEarliestCallOrRoutineThatWaitsForATime) {
    Probe* a = nullptr;
    RoutineProbe* r = nullptr;
    GameObject* b = nullptr;
    openScene("S", [&](Scene& s) {
        a = &s.createObject("A").addComponent<Probe>();
        b = &s.createObject("B");
        b->addComponent<Probe>();
        r = &s.createObject("R").addComponent<RoutineProbe>();
    });
    stepFrames(1);
    const double t = engine().clock().time();
    // With nothing pending the due time is infinity, not zero or the current time.
    EXPECT_EQ(engine().nextDueTime(), std::numeric_limits<double>::infinity());
    a->invoke("Tick", 2.0f);
    b->getComponent<Probe>()->invoke("Tick", 0.5f);
    r->startRoutine(r->waits(1.0f));
    // The earliest of the three waits at 2.0, 0.5 and 1.0 seconds.
    EXPECT_NEAR(engine().nextDueTime(), t + 0.5, 1e-6);
    engine().destroy(*b);
    stepFrames(1);
    EXPECT_NEAR(engine().nextDueTime(), t + 1.0, 1e-6);  // the routine, not B's gone call
    // Goes past the routine's wait at 1.0 and leaves time for its last two steps, so the call at
    // 2.0 is all that remains.
    stepSeconds(1.1);
    EXPECT_NEAR(engine().nextDueTime(), t + 2.0, 1e-6);
    engine().tweens().scaleTo(a->gameObject(), {2, 2, 1}, 1.0f);
    // A running tween needs a new frame at once, so it outranks the call still pending at t + 2.0.
    EXPECT_EQ(engine().nextDueTime(), engine().clock().time());

    // A routine waiting for a condition has no due time: an idle window polls for it.
    EXPECT_FALSE(engine().needsPolling());
    bool ready = false;
    // The flag is passed as a parameter because a coroutine keeps its parameters in its own frame.
    // A capture would live in the temporary lambda, which is gone when this statement ends, long
    // before the routine resumes.
    r->startRoutine(
        [](bool* flag) -> Routine { co_await waitUntil([flag] { return *flag; }); }(&ready));
    EXPECT_TRUE(engine().needsPolling());
    ready = true;
    stepFrames(2);
    EXPECT_FALSE(engine().needsPolling());
}

TEST_F(ObjectTest, RoutineWaitsSecondsFrameAndEndOfFrame) {
    RoutineProbe* r = nullptr;
    openScene("S", [&](Scene& s) { r = &s.createObject("A").addComponent<RoutineProbe>(); });
    r->startRoutine(r->waits(0.1f));
    EXPECT_EQ(r->steps, std::vector<std::string>{"begin"});  // runs to its first wait at once
    // Five frames are 5/60 = 0.083 s, short of 0.1; the sixth reaches it.
    stepFrames(5);
    EXPECT_EQ(r->steps.size(), 1u);
    stepFrames(1);  // 0.1 s reached
    EXPECT_EQ(r->steps.size(), 2u);
    stepFrames(1);  // next frame, then end of the same frame
    EXPECT_EQ(r->steps.size(), 4u);
    EXPECT_FALSE(r->hasRoutines());
}

TEST_F(ObjectTest, ARoutineWaitsOnItsOwnEnginesClock) {
    // Another engine, made later and far ahead in time, has no say over this one's routines.
    testing::TempDir otherData;
    // A complete second engine with its own services and data folder, so that the two share
    // nothing through the test's setup.
    Engine other(std::make_unique<Services>(makeFakeServices(otherData.path())));
    other.clock().setFixedStep(Clock::kFixedStep);
    other.stepFrames(600);
    RoutineProbe* r = nullptr;
    openScene("S", [&](Scene& s) { r = &s.createObject("A").addComponent<RoutineProbe>(); });
    // Steps the other engine between opening the scene and starting the routine, making it the
    // last one to have run. A wait that took its time from whichever engine ran last would get a
    // far later due time and stay at one step.
    other.stepFrames(1);
    r->startRoutine(r->waits(0.5f));
    stepSeconds(0.6);
    EXPECT_EQ(r->steps.size(), 4u);
}

TEST_F(ObjectTest, DeactivatingAnObjectStopsItsRoutines) {
    RoutineProbe* r = nullptr;
    openScene("S", [&](Scene& s) { r = &s.createObject("A").addComponent<RoutineProbe>(); });
    r->startRoutine(r->waits(0.1f));
    // Switching off drops the routine for good. Switching on again does not resume it, so steps
    // stays at "begin" well past the 0.1 s.
    r->gameObject().setActive(false);
    r->gameObject().setActive(true);
    stepSeconds(0.5);
    EXPECT_EQ(r->steps.size(), 1u);
}

TEST_F(ObjectTest, FindsByNamePathAndIndex) {
    openScene("S", [&](Scene& s) {
        auto& root = s.createObject("CentralControl");
        auto& bgm = root.addChild("CentralBGM");
        bgm.addChild("CrossSceneAudio");
        root.addChild("Hidden").setActive(false);
    });
    GameObject* root = engine().find("CentralControl");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->find("CentralBGM/CrossSceneAudio"), nullptr);
    EXPECT_EQ(root->find("CentralBGM/Nope"), nullptr);
    // Children are indexed in the order they were added, inactive ones included.
    EXPECT_EQ(root->child(1)->name(), "Hidden");
    EXPECT_EQ(engine().find("Hidden"), nullptr);  // only active objects are found by name
    EXPECT_NE(root->find("Hidden"), nullptr);     // paths reach inactive children
    EXPECT_EQ(root->child(1)->siblingIndex(), 1);
    root->child(1)->setAsFirstSibling();
    EXPECT_EQ(root->child(0)->name(), "Hidden");
    EXPECT_EQ(&root->find("CentralBGM/CrossSceneAudio")->root(), root);
    // Empty segments at the start, middle or end match nothing, and neither does a path that goes
    // past a leaf or begins with an unknown name. All give null instead of a partial match.
    for (const char* odd : {"", "/", "//", "/CentralBGM", "CentralBGM//CrossSceneAudio",
                            "CentralBGM/CrossSceneAudio/Deeper", "Nope/CrossSceneAudio"})
        EXPECT_EQ(root->find(odd), nullptr) << "'" << odd << "'";
}

TEST_F(ObjectTest, SiblingsAreTheParentsChildrenOrTheScenesRootsAndOtherwiseNone) {
    // Not created through a scene, so there is no list to be ordered in. The index reads 0, the
    // moves do nothing harmful, and the three calls leave three log lines naming the object.
    GameObject loose("Loose");  // in no scene and under no parent
    EXPECT_EQ(loose.siblingIndex(), 0);
    loose.setSiblingIndex(2);
    loose.setAsLastSibling();
    EXPECT_EQ(logs().count("Loose"), 3);

    openScene("S", [](Scene& s) {
        for (const char* name : {"A", "B", "C"})
            s.createObject(name);
    });
    // A reference to the live list, so it shows the new order without being fetched again: A, B, C
    // becomes C, A, B.
    auto& roots = engine().activeScene()->roots();
    GameObject* c = roots[2].get();
    EXPECT_EQ(c->siblingIndex(), 2);
    c->setAsFirstSibling();
    EXPECT_EQ(roots[0]->name(), "C");
    EXPECT_EQ(roots[2]->name(), "B");
    EXPECT_EQ(roots[2]->siblingIndex(), 2);
}

TEST_F(ObjectTest, CloneCopiesChildrenAndComponentsAndWakesThem) {
    GameObject* container = nullptr;
    GameObject* templ = nullptr;
    openScene("S", [&](Scene& s) {
        container = &s.createObject("Container");
        templ = &s.createObject("Template");
        templ->addComponent<Probe>();
        templ->addChild("Label").addComponent<Probe>();
        // The template is switched off before the scene opens, so its probes do not wake. That
        // lets the counts below tell the copy's waking apart from the original's.
        templ->setActive(false);
    });
    // The argument is the new parent; the copy does not land beside the template.
    GameObject& copy = templ->clone(*container);
    copy.setActive(true);
    EXPECT_EQ(copy.parent(), container);
    ASSERT_EQ(copy.childCount(), 1);
    EXPECT_EQ(copy.child(0)->name(), "Label");
    EXPECT_EQ(copy.getComponent<Probe>()->awakes, 1);
    EXPECT_EQ(copy.child(0)->getComponent<Probe>()->awakes, 1);
    EXPECT_EQ(templ->getComponent<Probe>()->awakes, 0);
}

// An interface that components implement besides being components.
struct Greeter {
    virtual ~Greeter() = default;
    virtual int greeting() const = 0;
};
// Returns a number of its own, as the next class does, so a list of greetings shows which
// components were found and in what order.
class Hello : public ComponentOf<Hello>, public Greeter {
  public:
    int greeting() const override { return 1; }
};
class Howdy : public ComponentOf<Howdy>, public Greeter {
  public:
    int greeting() const override { return 2; }
};

// Looks components up by an interface that is not itself a component type. An answer must not go
// stale when components are added, destroyed or copied.
TEST_F(ObjectTest, LookUpsByTypeFollowComponentsAddedDestroyedAndCopied) {
    GameObject* o = nullptr;
    openScene("S", [&](Scene& s) { o = &s.createObject("Greeters"); });
    auto greetings = [](const GameObject& object) {
        std::vector<int> out;
        for (const Greeter* g : object.getComponents<Greeter>())
            out.push_back(g->greeting());
        return out;
    };
    // A miss must not be remembered: the same question has to find the component added next.
    EXPECT_EQ(o->getComponent<Greeter>(), nullptr);  // asked before any is there
    Hello& hello = o->addComponent<Hello>();
    EXPECT_EQ(o->getComponent<Greeter>(), &hello);
    o->addComponent<Probe>();
    o->addComponent<Howdy>();
    EXPECT_EQ(greetings(*o), (std::vector<int>{1, 2}));
    EXPECT_NE(o->getComponent<Probe>(), nullptr);

    // Destroys one component and leaves its object alive. It is gone from look-ups after the frame
    // ends.
    engine().destroy(hello);
    stepFrames(1);
    EXPECT_EQ(greetings(*o), (std::vector<int>{2}));
    EXPECT_EQ(o->getComponent<Hello>(), nullptr);

    // The object is its own copy's parent here, so the search through children below finds two:
    // its own greeter and the copy's.
    GameObject& copy = o->clone(*o);
    EXPECT_EQ(greetings(copy), (std::vector<int>{2}));
    EXPECT_NE(copy.getComponent<Greeter>(), o->getComponent<Greeter>());
    EXPECT_EQ(o->getComponentsInChildren<Greeter>().size(), 2u);
}

TEST_F(ObjectTest, SceneLoadReplacesObjectsAtEndOfFrameAndKeepsPersistentOnes) {
    std::vector<std::string> journal;
    // Registering stores the function that fills the scene; it runs when the scene is loaded.
    engine().registerScene("Next", {[](Scene& s) { s.createObject("NextThing"); }, {}, false});
    Probe* local = nullptr;
    Probe* kept = nullptr;
    openScene("First", [&](Scene& s) {
        local = &s.createObject("Local").addComponent<Probe>();
        kept = &s.createObject("Kept").addComponent<Probe>();
    });
    local->journal = &journal;
    engine().dontDestroyOnLoad(kept->gameObject());
    // Left pending on an object that the load destroys. The last step of this test passes its due
    // time to show that it does not run on freed memory.
    local->invoke("Tick", 0.1f);
    Ref<Probe> localRef(local);
    engine().loadScene("Next");
    // The request alone changes nothing; the old scene stays active until the frame ends.
    EXPECT_EQ(engine().activeSceneName(), "First");
    stepFrames(1);
    EXPECT_EQ(engine().activeSceneName(), "Next");
    EXPECT_FALSE(localRef);
    EXPECT_EQ(journal, std::vector<std::string>{"destroyed Local"});
    EXPECT_NE(engine().find("Kept"), nullptr);
    // Reading through the raw pointer is fine for this one, since its object was marked to survive
    // the load.
    EXPECT_TRUE(kept->gameObject().persistent());
    stepSeconds(0.5);
}

// Asks for an immediate scene load from its update, once, and notes the scene right after.
class Switcher : public ComponentOf<Switcher> {
  public:
    // Empty means there is nothing to load. Set sceneRightAfter first, because update writes
    // through it without a check.
    std::string to;
    std::string* sceneRightAfter = nullptr;
    void update() override {
        if (to.empty()) return;
        // Empties the name before asking, so a later update cannot ask a second time.
        engine().loadSceneNow(std::exchange(to, ""));
        *sceneRightAfter = engine().activeSceneName();
    }
};

class Tally : public ComponentOf<Tally> {
  public:
    // Must be set before the first frame, as update does not check it. The number lives in the
    // test because the component is gone when it is read.
    int* updates = nullptr;
    void update() override { ++*updates; }
};

TEST_F(ObjectTest, LoadSceneNowInsideAFrameWaitsForTheFramesEnd) {
    engine().registerScene("Next", {[](Scene& s) { s.createObject("NextThing"); }, {}, false});
    Switcher* switcher = nullptr;
    std::string sceneRightAfter;
    int laterUpdates = 0;
    openScene("First", [&](Scene& s) {
        switcher = &s.createObject("Switcher").addComponent<Switcher>();
        switcher->sceneRightAfter = &sceneRightAfter;
        s.createObject("Later").addComponent<Tally>().updates = &laterUpdates;
    });
    // A frame with no request yet: it brings laterUpdates to 1, so the frame that asks for the
    // load must bring it to 2.
    stepFrames(1);
    // Taken while the component is alive; the raw pointer must not be used after the next frame.
    Ref<Switcher> switcherRef(switcher);
    switcher->to = "Next";
    stepFrames(1);  // the rest of the frame walks the old scene's components (ASan watches)
    EXPECT_EQ(sceneRightAfter, "First");
    EXPECT_EQ(laterUpdates, 2);
    EXPECT_FALSE(switcherRef);
    EXPECT_EQ(engine().activeSceneName(), "Next");
    EXPECT_NE(engine().find("NextThing"), nullptr);
}

TEST_F(ObjectTest, LoadSceneNowFromAButtonReplacesTheSceneAfterTheTap) {
    engine().registerScene("Next", {[](Scene& s) { s.createObject("NextThing"); }, {}, false});
    int heard = 0;
    openScene("First", [&](Scene& s) {
        GameObject& b = s.createObject("Go");
        b.makeRect();
        b.setSizeDelta({200, 200});
        b.setPosition({500, 500});
        b.addComponent<Image>();
        auto& button = b.addComponent<Button>();
        button.addListener([this] { engine().loadSceneNow("Next"); });
        // Adds 1 if the old scene is still active and 100 if not, so one number shows both that
        // the listener ran once and when.
        button.addListener(
            [&heard, this] { heard += engine().activeSceneName() == "First" ? 1 : 100; });
    });
    tap({500, 500});
    EXPECT_EQ(heard, 1);  // the second listener ran on the old scene, which was still whole
    EXPECT_EQ(engine().activeSceneName(), "Next");
}

TEST_F(ObjectTest, LoadSceneNowWhileAnotherSceneWakesFollowsItAtTheNextFramesEnd) {
    // Asks for another scene while its own is still being opened, when replacing it on the spot
    // would pull the objects out from under the code that wakes them.
    struct Redirect : ComponentOf<Redirect> {
        void awake() override { engine().loadSceneNow("Next"); }
    };
    engine().registerScene("Next", {[](Scene& s) { s.createObject("NextThing"); }, {}, false});
    openScene("Redirect", [](Scene& s) { s.createObject("R").addComponent<Redirect>(); });
    // Opening finishes normally first; the request is kept for the end of the next frame.
    EXPECT_EQ(engine().activeSceneName(), "Redirect");
    stepFrames(1);
    EXPECT_EQ(engine().activeSceneName(), "Next");
}

TEST_F(ObjectTest, BackgroundLoadWaitsAtNineTenthsUntilAllowed) {
    openScene("Splash", [](Scene& s) { s.createObject("Bar"); });
    engine().registerScene("Main", {[](Scene& s) { s.createObject("Home"); }, {}, false});
    auto load = engine().loadSceneAsync("Main");
    // Holds the switch back. Progress then stops at 0.9 and the load is not done, however many
    // frames pass; 20 are tried here.
    load->setAllowSceneActivation(false);
    stepFrames(20);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(engine().activeSceneName(), "Splash");
    // Once allowed, the switch takes a single frame, and progress jumps from 0.9 to 1.
    load->setAllowSceneActivation(true);
    stepFrames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(engine().activeSceneName(), "Main");
}

TEST_F(ObjectTest, RectTransformsFollowAnchorsAndPivot) {
    GameObject* panel = nullptr;
    GameObject* corner = nullptr;
    openScene("S", [&](Scene& s) {
        panel = &s.createObject("Panel");
        panel->makeRect();
        // Anchors at opposite corners with a zero size delta stretch the panel over the whole
        // canvas.
        panel->setAnchors({0, 0}, {1, 1});
        panel->setSizeDelta({0, 0});
        corner = &panel->addChild("Corner");
        corner->makeRect();
        corner->setAnchors({1, 1}, {1, 1});
        corner->setPivot({1, 1});
        corner->setSizeDelta({200, 100});
        corner->setAnchoredPosition({-10, -20});
    });
    EXPECT_EQ(panel->rectSize(), Vec2(1920, 1080));
    // The anchor is the panel's top corner (1920, 1080); adding the anchored position (-10, -20)
    // gives (1910, 1060).
    EXPECT_EQ(corner->position().xy(), Vec2(1910, 1060));
    // The rect is measured from the pivot. With the pivot at (1, 1) the whole 200 by 100 area lies
    // on the negative side.
    EXPECT_EQ(corner->rect(), Rect(-200, -100, 200, 100));

    engine().setScreenSize(1440, 1080);  // a 4:3 tablet: the corner stays in its corner
    // The canvas size changes with the screen's shape, so the expected corner is worked out from
    // it and not from fixed numbers.
    Vec2 canvas = engine().canvasSize();
    EXPECT_NEAR(corner->position().x, canvas.x - 10, 1e-3);
    EXPECT_NEAR(corner->position().y, canvas.y - 20, 1e-3);

    // Moves one corner and keeps the opposite one at (-10, -20), so the size becomes -10 + 300 =
    // 290 by -20 + 300 = 280.
    corner->setOffsetMin({-300, -300});
    EXPECT_EQ(corner->offsetMax(), Vec2(-10, -20));
    EXPECT_EQ(corner->sizeDelta(), Vec2(290, 280));
    corner->setSizeWithCurrentAnchors(Axis::Horizontal, 50);
    EXPECT_FLOAT_EQ(corner->rectSize().x, 50);
}

// The child's (10, 0) is scaled by 2 to (20, 0), turned by 90 degrees to (0, 20), then moved by
// the parent's (100, 100) to (100, 120).
TEST_F(ObjectTest, WorldPositionComposesParentScaleAndRotation) {
    GameObject* child = nullptr;
    openScene("S", [&](Scene& s) {
        auto& parent = s.createObject("P");
        parent.setLocalPosition({100, 100});
        parent.setLocalScale({2, 2, 1});
        parent.setLocalEulerAngles({0, 0, 90});
        child = &parent.addChild("C");
        child->setLocalPosition({10, 0});
    });
    EXPECT_NEAR(child->position().x, 100, 1e-3);
    EXPECT_NEAR(child->position().y, 120, 1e-3);
    // Takes a world position, so the parent's move, turn and scale have to be undone to store the
    // local one; reading it back checks that inverse.
    child->setPosition({0, 0});
    EXPECT_NEAR(child->position().x, 0, 1e-3);
    EXPECT_NEAR(child->position().y, 0, 1e-3);
}

TEST(RandomTest, IntegerRangeExcludesUpperEndAndRealRangeIncludesBoth) {
    // A fixed seed makes the draws the same on each run, so this cannot fail by chance now and
    // then.
    Random r(42);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawLow |= v == 0;
        float f = r.range(1.5f, 4.0f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 4.0f);
    }
    EXPECT_TRUE(sawLow);
    // An empty integer range gives its lower end, although the upper end is normally excluded.
    EXPECT_EQ(r.range(5, 5), 5);
    // Equal seeds must give equal sequences.
    Random a(7), b(7);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

// Registers its operation as a member function, so a copy calls its own.
class Counter : public ComponentOf<Counter> {
  public:
    Counter() { registerOp("Count", &Counter::Count); }
    void Count() { ++count; }
    int count = 0;
};

using CloneOpsTest = testing::EngineTest;

// The name "Count" is registered in the constructor, so both objects know it. The call made on the
// copy must raise the copy's count and leave the template's at 0.
TEST_F(CloneOpsTest, ACopysTimedCallsRunOnTheCopy) {
    GameObject* templ = nullptr;
    GameObject* container = nullptr;
    openScene("S", [&](Scene& s) {
        templ = &s.createObject("Template");
        templ->addComponent<Counter>();
        container = &s.createObject("Container");
    });
    GameObject& copy = templ->clone(*container);
    copy.getComponent<Counter>()->invoke("Count", 0.1f);
    stepSeconds(0.2);
    EXPECT_EQ(copy.getComponent<Counter>()->count, 1);
    EXPECT_EQ(templ->getComponent<Counter>()->count, 0);
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

class Waiter : public ComponentOf<Waiter> {
  public:
    bool done = false;
    // The flag is read through the pointer while the routine waits, so it must outlive the wait.
    // done changes after the condition has held, not when the routine starts.
    Routine waitFor(int* flag) {
        co_await waitUntil([flag] { return *flag != 0; });
        done = true;
    }
};

using WaitUntilTest = testing::EngineTest;

TEST_F(WaitUntilTest, ResumesOnTheFirstFrameTheConditionHolds) {
    Waiter* w = nullptr;
    openScene("S", [&](Scene& s) { w = &s.createObject("W").addComponent<Waiter>(); });
    int already = 1;
    w->startRoutine(w->waitFor(&already));  // true from the start: still waits one frame
    EXPECT_FALSE(w->done);
    stepFrames(1);
    EXPECT_TRUE(w->done);

    // The same component serves a second routine, so the result of the first has to be cleared.
    w->done = false;
    int later = 0;
    w->startRoutine(w->waitFor(&later));
    // Three frames with the flag at 0 must not let the routine through; the first frame after the
    // change must.
    stepFrames(3);
    EXPECT_FALSE(w->done);
    later = 1;
    stepFrames(1);
    EXPECT_TRUE(w->done);
}

}  // namespace
}  // namespace bw
