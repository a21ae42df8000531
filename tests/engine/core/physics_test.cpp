#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/physics.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

// Writes "<frame> enter|exit|stay <self> <other>" for every report it hears.
class TriggerLog : public ComponentOf<TriggerLog>, public TriggerHandler {
  public:
    explicit TriggerLog(std::vector<std::string>* lines = nullptr) : lines_(lines) {}
    void onTriggerEnter2D(Collider2D& other) override { write("enter", other); }
    void onTriggerExit2D(Collider2D& other) override { write("exit", other); }
    void onTriggerStay2D(Collider2D&) override { ++stays; }
    int stays = 0;

  private:
    void write(const char* what, Collider2D& other) {
        if (lines_)
            lines_->push_back(std::to_string(engine().clock().frameCount()) + " " + what + " " +
                              gameObject().name() + " " + other.gameObject().name());
    }
    std::vector<std::string>* lines_;
};

class PhysicsTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        physics = &engine().addSubsystem(std::make_unique<Physics2D>(engine()));
        scene = &openScene("Physics", [](Scene&) {});
    }

    template <class C>
    C& body(const std::string& name, Vec2 at, bool listens = true) {
        GameObject& o = scene->createObject(name);
        o.setLocalPosition(at);
        if (listens) o.addComponent<TriggerLog>(&lines);
        return o.addComponent<C>();
    }

    Physics2D* physics = nullptr;
    Scene* scene = nullptr;
    std::vector<std::string> lines;
};

TEST_F(PhysicsTest, EnterAndExitArriveOnTheFramesOfTheOverlap) {
    auto& zone = body<BoxCollider2D>("Zone", {500, 500});  // x 450..550
    auto& player = body<CircleCollider2D>("Player", {305, 500});
    player.radius = 10;
    for (int frame = 1; frame <= 16; ++frame) {
        player.gameObject().setLocalPosition({305.0f + 20.0f * frame, 500.0f});
        stepFrames(1);
    }
    // First overlap at x 445 (edge 455), last at 545 (edge 535), apart at 565.
    EXPECT_EQ(lines, (std::vector<std::string>{"7 enter Zone Player", "7 enter Player Zone",
                                               "13 exit Zone Player", "13 exit Player Zone"}));
    EXPECT_EQ(zone.gameObject().getComponent<TriggerLog>()->stays, 5);
    EXPECT_EQ(player.gameObject().getComponent<TriggerLog>()->stays, 5);
}

TEST_F(PhysicsTest, OnlyTriggersReport) {
    struct Case {
        bool aTrigger;
        bool bTrigger;
        bool reported;
    };
    for (Case c : {Case{true, true, true}, Case{true, false, true}, Case{false, false, false}}) {
        lines.clear();
        auto& a = body<BoxCollider2D>("A", {100, 100});
        auto& b = body<BoxCollider2D>("B", {120, 100});
        a.isTrigger = c.aTrigger;
        b.isTrigger = c.bTrigger;
        stepFrames(1);
        EXPECT_EQ(lines.size(), c.reported ? 2u : 0u) << c.aTrigger << c.bTrigger;
        engine().destroy(a.gameObject());
        engine().destroy(b.gameObject());
        stepFrames(1);
    }
}

TEST_F(PhysicsTest, SwitchingABodyOffEndsItsOverlaps) {
    auto& zone = body<BoxCollider2D>("Zone", {0, 0});
    auto& player = body<CircleCollider2D>("Player", {10, 0});
    stepFrames(1);
    ASSERT_EQ(lines.size(), 2u);
    lines.clear();

    // A switched-off trigger: both sides hear the end, the switched one included.
    player.setEnabled(false);
    stepFrames(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"2 exit Zone Player", "2 exit Player Zone"}));
    EXPECT_EQ(physics->bodyCount(), 1);
    lines.clear();
    stepFrames(3);
    EXPECT_TRUE(lines.empty());
    player.setEnabled(true);
    stepFrames(1);
    EXPECT_EQ(lines.size(), 2u) << "switched on again, it overlaps again";
    lines.clear();

    // An inactive object's own components hear nothing.
    player.gameObject().setActive(false);
    stepFrames(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"7 exit Zone Player"}));
    player.gameObject().setActive(true);
    stepFrames(1);
    lines.clear();

    // A destroyed object is still named in the other's exit report.
    engine().destroy(zone.gameObject());
    EXPECT_EQ(lines, (std::vector<std::string>{"8 exit Player Zone"}));
    stepFrames(2);
    EXPECT_EQ(physics->bodyCount(), 1);
}

// Destroys its own object when something enters: reports must survive their handlers.
class SelfDestruct : public ComponentOf<SelfDestruct>, public TriggerHandler {
  public:
    void onTriggerEnter2D(Collider2D&) override { engine().destroy(gameObject()); }
};

TEST_F(PhysicsTest, HandlersMayDestroyWhatTheyAreToldAbout) {
    auto& mine = body<CircleCollider2D>("Mine", {0, 0}, false);
    mine.gameObject().addComponent<SelfDestruct>();
    body<CircleCollider2D>("Walker", {30, 0});
    stepFrames(1);
    // The mine hears first and goes; the walker still hears the enter, then the end.
    EXPECT_EQ(lines, (std::vector<std::string>{"1 enter Walker Mine", "1 exit Walker Mine"}));
    stepFrames(2);
    EXPECT_EQ(physics->bodyCount(), 1);

    // Across a scene load only what survives it hears that the rest is gone.
    GameObject& keeper = scene->createObject("Keeper");
    keeper.addComponent<TriggerLog>(&lines);
    keeper.addComponent<CircleCollider2D>();
    engine().dontDestroyOnLoad(keeper);
    stepFrames(1);
    lines.clear();
    openScene("Next", [](Scene&) {});
    EXPECT_EQ(lines, (std::vector<std::string>{"4 exit Keeper Walker"}));
    stepFrames(1);
    EXPECT_EQ(physics->bodyCount(), 1);
}

TEST_F(PhysicsTest, PointQueriesFollowShapesAndLayers) {
    auto& disc = body<CircleCollider2D>("Disc", {0, 0}, false);
    disc.radius = 10;
    disc.gameObject().setLocalScale({3, 3, 1});  // a radius of 30 in the world
    auto& bar = body<BoxCollider2D>("Bar", {200, 0}, false);
    bar.size = {100, 20};
    bar.gameObject().setLocalEulerAngles({0, 0, 90});  // standing up
    bar.gameObject().setLayer(5);
    GameObject& parent = scene->createObject("Parent");
    parent.setLocalPosition({0, 300});
    GameObject& child = parent.addChild("Child");
    child.setLocalPosition({50, 0});
    auto& pad = child.addComponent<BoxCollider2D>();
    pad.offset = {0, 10};
    child.setLayer(5);
    auto& under = body<BoxCollider2D>("Under", {50, 310}, false);  // beneath the pad, layer 0

    struct Case {
        Vec2 point;
        int mask;
        Collider2D* first;
        std::size_t count;
    };
    for (Case c : {
             Case{{25, 0}, ~0, &disc, 1},          // inside the scaled circle only
             Case{{35, 0}, ~0, nullptr, 0},        // beyond it
             Case{{200, 40}, ~0, &bar, 1},         // the bar stands 100 high
             Case{{240, 0}, ~0, nullptr, 0},       // and only 20 wide
             Case{{200, 40}, 1 << 0, nullptr, 0},  // the bar is on layer 5
             Case{{50, 310}, ~0, &pad, 2},         // a child, at its world place; oldest first
             Case{{50, 310}, 1 << 0, &under, 1},
             Case{{50, 310}, 1 << 5, &pad, 1},
             Case{{50, 310}, 1 << 3, nullptr, 0},
         }) {
        SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y << " mask " << c.mask);
        EXPECT_EQ(physics->overlapPoint(c.point, c.mask), c.first);
        EXPECT_EQ(physics->overlapPointAll(c.point, c.mask).size(), c.count);
    }

    // Queries see the objects where they are now, before any step.
    parent.setLocalPosition({0, 600});
    EXPECT_EQ(physics->overlapPoint({50, 610}, 1 << 5), &pad);
    under.setEnabled(false);
    EXPECT_EQ(physics->overlapPoint({50, 310}), nullptr);
}

}  // namespace
}  // namespace bw
