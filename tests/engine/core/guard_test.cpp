/*
 * Checks that an exception thrown by game code stops only the call it came from: the engine writes
 * a line naming the exception, its message and where it happened, then carries on with the frame.
 * Most tests put a small component that throws beside one that only counts or records, step some
 * frames, and compare the log with the counters. The throwing code runs in lifecycle calls, timed
 * calls, routines, input and trigger handlers, asset completions, subsystem hooks and scene
 * builders. The last tests check the messages themselves, for references whose target is gone and
 * for components without an object or an engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/physics.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

// Counts its updates; uses an empty reference there when told to.
class Breaker : public ComponentOf<Breaker> {
  public:
    Ref<Image> title;  // never set
    bool breaks = false;
    int updates = 0;
    int afterTheFault = 0;

    void update() override {
        ++updates;
        // The arrow on an empty Ref throws, which leaves update before the second counter. So
        // updates counts the calls made and afterTheFault only those that got to the end.
        if (breaks) title->color = kClear;
        ++afterTheFault;
    }
};

class Counter : public ComponentOf<Counter> {
  public:
    int updates = 0;
    void update() override { ++updates; }
};

using GuardTest = testing::EngineTest;

TEST_F(GuardTest, AnEmptyRefInUpdateIsLoggedOnceAndTheFrameGoesOn) {
    Breaker* breaker = nullptr;
    Counter* before = nullptr;
    Counter* after = nullptr;
    openScene("S", [&](Scene& s) {
        before = &s.createObject("Before").addComponent<Counter>();
        GameObject& panel = s.createObject("Canvas").addChild("Panel");
        breaker = &panel.addComponent<Breaker>();
        after = &panel.addComponent<Counter>();  // same object, after the faulty one
    });
    // Set before the first stepped frame, so all three updates throw: updates reaches 3 while
    // afterTheFault stays 0.
    breaker->breaks = true;
    stepFrames(3);
    // The line gives the object's path from its root, then the component type and the call.
    // Changing any part of that format breaks the exact texts compared throughout these tests.
    EXPECT_EQ(logs().count("[error] MissingReference: Ref<Image> is empty, in Canvas/Panel "
                           "(Breaker.update)"),
              1);  // every frame throws; the line is written once
    EXPECT_EQ(breaker->updates, 3);
    EXPECT_EQ(breaker->afterTheFault, 0);
    EXPECT_EQ(before->updates, 3);
    EXPECT_EQ(after->updates, 3);
}

// Throws from whichever lifecycle call it is told to.
class Thrower : public ComponentOf<Thrower> {
  public:
    // The argument is the name of the one call that throws; the other six do nothing.
    explicit Thrower(std::string in) : in_(std::move(in)) {}
    void awake() override { maybe("awake"); }
    void onEnable() override { maybe("onEnable"); }
    void start() override { maybe("start"); }
    void update() override { maybe("update"); }
    void lateUpdate() override { maybe("lateUpdate"); }
    void onDisable() override { maybe("onDisable"); }
    void onDestroy() override { maybe("onDestroy"); }

  private:
    void maybe(const char* call) {
        // in_ is a std::string, so this compares the text and not two pointers. The message
        // repeats the name, which ties the logged line to the call under test.
        if (in_ == call) throw std::runtime_error("broke in " + in_);
    }
    std::string in_;
};

// Writes each lifecycle call it gets.
class Journal : public ComponentOf<Journal> {
  public:
    explicit Journal(std::vector<std::string>* calls) : calls_(calls) {}
    void awake() override { calls_->push_back("awake"); }
    void onEnable() override { calls_->push_back("onEnable"); }
    void start() override { calls_->push_back("start"); }
    void update() override { calls_->push_back("update"); }
    void lateUpdate() override { calls_->push_back("lateUpdate"); }
    void onDisable() override { calls_->push_back("onDisable"); }
    void onDestroy() override { calls_->push_back("onDestroy"); }

  private:
    // Borrowed, not owned: the vector must outlive every call this component gets, onDestroy
    // included. The test destroys the object and steps a frame while its vector is still in scope.
    std::vector<std::string>* calls_;
};

class LifecycleGuardTest : public testing::EngineTest,
                           public ::testing::WithParamInterface<std::string> {};

// Runs once for each lifecycle call. The Thrower is added before the Journal on the same object,
// so a call that reaches the Journal shows that the Thrower's exception did not cut the round
// short.
TEST_P(LifecycleGuardTest, AThrowingCallIsLoggedAndTheNextComponentStillHearsIt) {
    const std::string call = GetParam();
    std::vector<std::string> calls;
    GameObject* a = nullptr;
    // The scene is opened empty and the object made afterwards, so that the components join a
    // scene that is already active.
    openScene("S", [](Scene&) {});
    a = &engine().activeScene()->createObject("A");
    a->addComponent<Thrower>(call);  // awake and onEnable run here, outside a frame
    a->addComponent<Journal>(&calls);
    // This frame brings start, update and lateUpdate. Switching the object off then brings
    // onDisable, and the destroy with one more frame brings onDestroy, so every one of the seven
    // names gets its turn.
    stepFrames(1);
    a->setActive(false);
    engine().destroy(*a);
    stepFrames(1);
    EXPECT_TRUE(logs().contains("[error] std::runtime_error: broke in " + call +
                                ", in A (Thrower." + call + ")"))
        << call;
    EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << call;
}

// Each name is used three ways: to pick the call that throws, to build the expected log line and
// to search the journal. It must match the method's spelling exactly.
INSTANTIATE_TEST_SUITE_P(Calls, LifecycleGuardTest,
                         ::testing::Values("awake", "onEnable", "start", "update", "lateUpdate",
                                           "onDisable", "onDestroy"));

class Timed : public ComponentOf<Timed> {
  public:
    Timed() {
        // The registered name is what invoke looks up, and it also appears in the log line as
        // Timed.Break.
        registerOp("Break", &Timed::Break);
        registerOp("Tick", &Timed::Tick);
    }
    void Break() {
        Ref<GameObject> gone;
        // A local Ref that was given no target, so this throws each time Break runs.
        gone->setActive(false);
    }
    void Tick() { ++ticks; }
    int ticks = 0;
};

TEST_F(GuardTest, ATimedCallThatThrowsIsLoggedAndTheOthersStillRun) {
    Timed* t = nullptr;
    openScene("S", [&](Scene& s) { t = &s.createObject("Clock").addComponent<Timed>(); });
    // Both calls fall due at 0.1 s, with the faulty one queued first. Stepping 0.2 s passes that
    // moment, so ticks reaches 1 shows that the second call survived the first one's exception.
    t->invoke("Break", 0.1f);
    t->invoke("Tick", 0.1f);
    stepSeconds(0.2);
    EXPECT_TRUE(logs().contains(
        "[error] MissingReference: Ref<GameObject> is empty, in Clock (Timed.Break)"));
    EXPECT_EQ(t->ticks, 1);
    t->invoke("Tick", 0.1f);  // the component goes on taking calls
    stepSeconds(0.2);
    EXPECT_EQ(t->ticks, 2);
}

class Walker : public ComponentOf<Walker> {
  public:
    std::vector<std::string> steps;
    Routine breaks() {
        steps.push_back("breaks: begin");
        co_await nextFrame();
        steps.push_back("breaks: throws");
        // Thrown after a wait, so the exception comes up while the engine resumes the routine, not
        // inside startRoutine. breaksAtOnce covers the other case.
        throw std::out_of_range("no such step");
    }
    Routine walks() {
        for (int i = 0; i < 3; ++i) {
            co_await nextFrame();
            steps.push_back("walks " + std::to_string(i));
        }
    }
    Routine breaksAtOnce() {
        steps.push_back("at once");
        throw std::logic_error("first line");
        // Never reached, but it must stay: a co_ keyword in the body is what makes this function a
        // coroutine. Without it the throw would leave the plain call, before startRoutine had been
        // given anything to run.
        co_return;
    }
};

TEST_F(GuardTest, ARoutineThatThrowsEndsWithOneLineAndTheOthersGoOn) {
    Walker* w = nullptr;
    openScene("S", [&](Scene& s) { w = &s.createObject("W").addComponent<Walker>(); });
    w->startRoutine(w->breaks());
    w->startRoutine(w->walks());
    // Four frames cover the three waits in walks. The expected list has both routines sharing the
    // frames: breaks writes its two lines and ends, while walks still writes 0, 1 and 2.
    stepFrames(4);
    EXPECT_EQ(w->steps, (std::vector<std::string>{"breaks: begin", "breaks: throws", "walks 0",
                                                  "walks 1", "walks 2"}));
    // The place is given as Walker.routine: a routine is named by its component, not by the
    // function that made it.
    EXPECT_EQ(logs().count("[error] std::out_of_range: no such step, in W (Walker.routine)"), 1);
    EXPECT_FALSE(w->hasRoutines());

    // Throwing before its first wait: it ends inside startRoutine.
    w->startRoutine(w->breaksAtOnce());
    EXPECT_FALSE(w->hasRoutines());
    EXPECT_TRUE(logs().contains("[error] std::logic_error: first line, in W (Walker.routine)"));
}

class Waits : public ComponentOf<Waits> {
  public:
    bool done = false;
    Routine waitsOn(Ref<GameObject> door) {
        // The lambda holds its own copy of door, so it does not depend on the caller's Ref. With
        // an empty one the condition itself throws, and the log says "routine condition" to tell
        // this from a throw in the body.
        co_await waitUntil([door] { return door->activeSelf(); });
        done = true;
    }
};

TEST_F(GuardTest, AWaitConditionThatThrowsEndsItsRoutine) {
    Waits* w = nullptr;
    openScene("S", [&](Scene& s) { w = &s.createObject("W").addComponent<Waits>(); });
    w->startRoutine(w->waitsOn(Ref<GameObject>()));
    stepFrames(3);
    EXPECT_FALSE(w->done);
    EXPECT_FALSE(w->hasRoutines());
    // Three frames but one line, and no routine left. Ending the routine also means that done
    // can't be set later, since the wait never returns to it.
    EXPECT_EQ(logs().count("Ref<GameObject> is empty, in W (Waits.routine condition)"), 1);
}

class Presser : public ComponentOf<Presser>, public PointerDownHandler {
  public:
    bool breaks = false;
    int downs = 0;
    void onPointerDown(const PointerEvent&) override {
        // Counted before the throw, so downs shows that the handler was called even when it fails.
        ++downs;
        if (breaks) throw std::runtime_error("pressed wrong");
    }
};

// Two handlers of the same kind sit on one object, the faulty one first. The click counter checks
// the rest of the gesture: a tap is a press and a release, and the press that threw must still end
// in one click.
TEST_F(GuardTest, APointerHandlerThatThrowsLeavesTheOthersAndTheGestureIntact) {
    Presser* faulty = nullptr;
    Presser* sound = nullptr;
    int clicks = 0;
    openScene("S", [&](Scene& s) {
        GameObject& b = s.createObject("Button");
        b.makeRect();
        b.setSizeDelta({200, 200});
        b.setPosition({500, 500});
        b.addComponent<Image>();
        faulty = &b.addComponent<Presser>();
        sound = &b.addComponent<Presser>();
        struct Clicks : ComponentOf<Clicks>, PointerClickHandler {
            int* count = nullptr;
            void onPointerClick(const PointerEvent&) override { ++*count; }
        };
        // count is null until this assignment, and onPointerClick writes through it unchecked, so
        // it has to be set before the first tap.
        b.addComponent<Clicks>().count = &clicks;
    });
    faulty->breaks = true;
    tap({500, 500});
    EXPECT_TRUE(logs().contains(
        "[error] std::runtime_error: pressed wrong, in Button (Presser.onPointerDown)"));
    EXPECT_EQ(faulty->downs, 1);
    EXPECT_EQ(sound->downs, 1);
    EXPECT_EQ(clicks, 1);
}

class Toucher : public ComponentOf<Toucher>, public TriggerHandler {
  public:
    bool breaks = false;
    int enters = 0;
    void onTriggerEnter2D(Collider2D&) override {
        ++enters;
        if (breaks) throw std::runtime_error("touched wrong");
    }
};

TEST_F(GuardTest, ATriggerHandlerThatThrowsLeavesTheOthersTheirReports) {
    // Added before the scene opens, so that physics is there when the colliders are created.
    engine().addSubsystem(std::make_unique<Physics2D>(engine()));
    Toucher* faulty = nullptr;
    Toucher* sound = nullptr;
    openScene("S", [&](Scene& s) {
        GameObject& a = s.createObject("A");
        faulty = &a.addComponent<Toucher>();
        // Neither object is moved, so both circles lie at the same place and overlap from the
        // start.
        a.addComponent<CircleCollider2D>();
        GameObject& b = s.createObject("B");
        sound = &b.addComponent<Toucher>();
        b.addComponent<CircleCollider2D>();
    });
    faulty->breaks = true;
    stepFrames(2);
    EXPECT_TRUE(logs().contains(
        "[error] std::runtime_error: touched wrong, in A (Toucher.onTriggerEnter2D)"));
    // Two frames give one enter each: the throw neither makes the engine report the same contact
    // again nor takes away the report owed to the other side.
    EXPECT_EQ(faulty->enters, 1);
    EXPECT_EQ(sound->enters, 1);
}

TEST_F(GuardTest, AnAssetCompletionThatThrowsIsLoggedAndTheOthersAndTheFrameGoOn) {
    Counter* c = nullptr;
    openScene("S", [&](Scene& s) { c = &s.createObject("C").addComponent<Counter>(); });
    engine().assets().loadPictures("Assets/Nowhere.png", [](const AssetLoadHandle&) {
        throw std::runtime_error("landed badly");
    });
    // Starts at -1 so that a completion that was never called can't pass for a frame number. The
    // callback writes to this local by reference, so it has to run before the test returns.
    long toldAt = -1;  // finished in the same batch as the one that throws
    engine().assets().loadPictures("Assets/Elsewhere.png", [&](const AssetLoadHandle&) {
        toldAt = engine().clock().frameCount();
    });
    stepFrames(2);
    EXPECT_TRUE(
        logs().contains("[error] std::runtime_error: landed badly, in an asset completion"));
    EXPECT_EQ(toldAt, 1);
    // Counter ran in both frames, so the exception from the completion cost no component its
    // update.
    EXPECT_EQ(c->updates, 2);
}

class BrokenSystem : public Subsystem {
  public:
    // An int has no what() and is not caught by a handler for std::exception, so the engine needs
    // a catch for everything here. That is why the log can say only "Unknown exception".
    void afterUpdate(Engine&) override { throw 42; }  // not even a std::exception
};

TEST_F(GuardTest, ASubsystemHookThatThrowsIsLoggedOnceAndTheFrameGoesOn) {
    Counter* c = nullptr;
    openScene("S", [&](Scene& s) { c = &s.createObject("C").addComponent<Counter>(); });
    engine().addSubsystem(std::make_unique<BrokenSystem>());
    stepFrames(3);
    // The hook throws in each of the three frames, yet the line is written once.
    EXPECT_EQ(logs().count("[error] Unknown exception, in BrokenSystem.afterUpdate"), 1);
    EXPECT_EQ(c->updates, 3);
}

TEST_F(GuardTest, ASceneBuilderThatThrowsLeavesWhatItBuilt) {
    engine().registerScene("Half", {[](Scene& s) {
                                        s.createObject("Built");
                                        Ref<GameObject> missing;
                                        // Throws halfway through the builder. What was made before
                                        // this point stays, and the scene still becomes the active
                                        // one under its name.
                                        missing->addChild("Never");
                                    },
                                    {},
                                    false});
    engine().loadSceneNow("Half");
    EXPECT_EQ(engine().activeSceneName(), "Half");
    EXPECT_NE(engine().find("Built"), nullptr);
    EXPECT_TRUE(logs().contains(
        "[error] MissingReference: Ref<GameObject> is empty, in the builder of scene Half"));
    // Running a frame shows that the half-built scene can be stepped as well as loaded.
    stepFrames(1);
}

TEST_F(GuardTest, ARefNamesTheTargetThatWasDestroyed) {
    Ref<GameObject> title;
    Ref<Image> image;
    Ref<Component> asComponent;
    openScene("S", [&](Scene& s) {
        GameObject& t = s.createObject("Canvas").addChild("Title");
        title = &t;
        image = &t.addComponent<Image>();
    });
    // Taken while the image is still alive, whereas widened below is converted after it has gone.
    // Both must be able to name the lost target.
    asComponent = image;
    // Destroying the object takes its Image along, so the Refs to either one name the object's
    // path. The frame stepped next lets the destroy finish before they are checked.
    engine().destroy(*title);
    stepFrames(1);
    EXPECT_EQ(title.get(), nullptr);  // checking never throws
    EXPECT_FALSE(image);
    // Turns the outcome into text, so a use that doesn't throw fails the comparison with "nothing
    // thrown". Only MissingReferenceError is caught; another type would escape and fail the test.
    auto message = [](auto&& use) {
        try {
            use();
        } catch (const MissingReferenceError& e) {
            return std::string(e.what());
        }
        return std::string("nothing thrown");
    };
    EXPECT_EQ(message([&] { title->name(); }),
              "Ref<GameObject> is empty (Canvas/Title was destroyed)");
    EXPECT_EQ(message([&] { (*image).color = kClear; }),
              "Ref<Image> is empty (Canvas/Title was destroyed)");
    Ref<Image> neverSet;
    // With no former target there is nothing to name, so the part in brackets is left out.
    EXPECT_EQ(message([&] { neverSet->enabled(); }), "Ref<Image> is empty");
    EXPECT_EQ(message([&] { asComponent->enabled(); }),
              "Ref<Component> is empty (Canvas/Title was destroyed)");
    Ref<Component> widened = image;  // a conversion keeps the name of what is gone
    EXPECT_EQ(message([&] { widened->enabled(); }),
              "Ref<Component> is empty (Canvas/Title was destroyed)");
}

TEST_F(GuardTest, ADestroyedComponentIsNamedWithItsObject) {
    Ref<Image> image;
    GameObject* title = nullptr;
    openScene("S", [&](Scene& s) {
        title = &s.createObject("Title");
        image = &title->addComponent<Image>();
    });
    // Only the component is destroyed and its object lives on. The title pointer therefore stays
    // valid below, and the message names the Image on Title rather than Title itself.
    engine().destroy(*image);
    stepFrames(1);
    EXPECT_EQ(title->getComponent<Image>(), nullptr);
    try {
        image->color = kClear;
    } catch (const MissingReferenceError& e) {
        EXPECT_STREQ(e.what(), "Ref<Image> is empty (the Image on Title was destroyed)");
        // The passing way out: falling past the catch means that nothing was thrown, which the
        // last line reports as a failure.
        return;
    }
    ADD_FAILURE() << "no throw";
}

// Uses plain TEST, without the engine fixture, because the point is what components do with no
// engine behind them. There are two stages: a component on no object, then one on an object that
// is in no scene.
TEST(DetachedTest, AComponentOnNoObjectAndAnEngineNotRunningThrowInsteadOfCrashing) {
    Counter loose;
    EXPECT_FALSE(loose.attached());
    EXPECT_THROW(loose.gameObject(), MissingReferenceError);
    EXPECT_THROW(loose.engine(), MissingReferenceError);
    // A question about state answers false here, while asking for the object or the engine throws.
    EXPECT_FALSE(loose.isActiveAndEnabled());

    GameObject outside("Outside");  // in no scene, so no engine
    auto& c = outside.addComponent<Counter>();
    EXPECT_EQ(&c.gameObject(), &outside);
    try {
        c.engine();
        ADD_FAILURE() << "no throw";
    } catch (const MissingReferenceError& e) {
        EXPECT_STREQ(e.what(), "Counter on Outside has no engine: its object is in no scene");
    }
    // A null child is refused with an exception, and the count that follows shows that no empty
    // entry was left in the list.
    EXPECT_THROW(outside.addChild(std::unique_ptr<GameObject>()), MissingReferenceError);
    EXPECT_EQ(outside.childCount(), 0);
}

}  // namespace
}  // namespace bw
