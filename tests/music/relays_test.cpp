/*
 * Sends touches to a full-screen area and checks what comes out at the other end of the relay.
 * MovementUtils turns the touches into start, stay and end reports and moves the player, switching
 * its trigger on for the length of the press. PlayerUtils turns that trigger's overlaps into hit
 * and active reports. The receiver on the root writes both kinds into one list of strings owned by
 * the fixture, so a test can compare the whole sequence, including how touches and overlaps
 * interleave.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/physics.h"
#include "engine/ui/graphic.h"
#include "music/movement_utils.h"
#include "music/player_utils.h"
#include "music/relay_interfaces.h"
#include "shell/ui_builders.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

// Coordinates are rounded to the nearest whole unit, so small floating-point differences do not
// break the exact string comparisons: 499.9998 is written as 500.
std::string point(Vec2 p) {
    return std::to_string(static_cast<int>(std::lround(p.x))) + "," +
           std::to_string(static_cast<int>(std::lround(p.y)));
}

// Writes down every report it receives.
class Receiver : public ComponentOf<Receiver>,
                 public IControlMoveUtils,
                 public IControlCollidUtils {
  public:
    // The list is borrowed, so it has to outlive the receiver. With a null list the reports are
    // dropped.
    explicit Receiver(std::vector<std::string>* calls = nullptr) : calls_(calls) {}
    void updateStartMove(Vec2 click) override { add("start " + point(click)); }
    void updateStayMove(Vec2 click) override { add("stay " + point(click)); }
    void updateEndMove(Vec2 click, bool isDrag) override {
        add("end " + point(click) + (isDrag ? " drag" : " tap"));
    }
    void updateHitCollider(Collider2D& c, bool isEnter) override { add("hit", c, isEnter); }
    void updateActiveCollider(Collider2D& c, bool isEnter) override { add("active", c, isEnter); }

  private:
    void add(const std::string& line) {
        if (calls_) calls_->push_back(line);
    }
    void add(const char* what, Collider2D& c, bool isEnter) {
        add(std::string(what) + " " + c.gameObject().name() + (isEnter ? " enter" : " exit"));
    }
    std::vector<std::string>* calls_;
};

class RelayTest : public testing::EngineTest {
  protected:
    // Physics is added before a test opens its scene, so the trigger and the zones have a
    // subsystem to find their overlaps.
    void SetUp() override { engine().addSubsystem(std::make_unique<Physics2D>(engine())); }

    // A root (with the receiver unless told otherwise), a full-screen touch area and a player.
    void open(bool withReceiver = true) {
        openScene("Relays", [this, withReceiver](Scene& scene) {
            GameObject& root = ui::makeCanvas(scene, "Root");
            if (withReceiver) root.addComponent<Receiver>(&calls);
            GameObject& player = root.addChild("Player");
            trigger = &player.addComponent<CircleCollider2D>();
            trigger->radius = 8.0f;
            // The trigger starts switched off; a press is what enables it, so zones report nothing
            // before a finger is down.
            trigger->setEnabled(false);
            player.addComponent<PlayerUtils>();
            GameObject& area = root.addChild("TouchArea");
            ui::fillParent(area);
            area.addComponent<Image>().color = kClear;
            relay = &area.addComponent<MovementUtils>();
            relay->playerCollid = trigger;
        });
        stepFrames(1);
    }
    Vec2 playerAt() const { return trigger->gameObject().position().xy(); }
    // A trigger body of that tag around a point.
    void zone(const std::string& name, const std::string& tag, Vec2 at) {
        GameObject& o = engine().activeScene()->createObject(name);
        o.setTag(tag);
        o.setLocalPosition(at);
        o.addComponent<BoxCollider2D>().size = {100.0f, 100.0f};
    }

    // The receiver appends here in the order reports arrive. Tests with several gestures clear it
    // between them.
    std::vector<std::string> calls;
    // Both pointers are filled by open() and belong to the scene, so they are null until it has
    // run.
    CircleCollider2D* trigger = nullptr;
    MovementUtils* relay = nullptr;
};

TEST_F(RelayTest, ATapIsAStartAndAnEndADragHasMovesBetween) {
    open();
    press({500, 500}, 0);
    EXPECT_TRUE(trigger->enabled());
    EXPECT_EQ(playerAt(), (Vec2{500, 500}));
    release({500, 500}, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"start 500,500", "end 500,500 tap"}));
    EXPECT_FALSE(trigger->enabled());

    calls.clear();
    press({500, 500}, 0);
    move({560, 520}, 0);
    move({700, 540}, 0);
    EXPECT_EQ(playerAt(), (Vec2{700, 540}));
    release({710, 540}, 0);  // the drag end that follows finds the press over
    EXPECT_EQ(calls, (std::vector<std::string>{"start 500,500", "stay 560,520", "stay 700,540",
                                               "end 710,540 drag"}));
    // The release at 710 had no move before it, so the end report itself must carry the player to
    // the final point.
    EXPECT_EQ(playerAt(), (Vec2{710, 540}));
    EXPECT_FALSE(trigger->enabled());
    EXPECT_EQ(relay->firstTouch, MovementUtils::kNoTouch);
    EXPECT_FALSE(relay->isClick);
}

// Only the finger that pressed first is tracked, but the drag flag belongs to the whole gesture.
// Finger 0 never moves here, yet its end is reported as a drag because finger 1 moved while it was
// down.
TEST_F(RelayTest, ASecondFingerIsIgnoredButItsMovesMakeTheGestureADrag) {
    open();
    press({500, 500}, 0);
    press({900, 300}, 1);
    move({1000, 300}, 1);
    EXPECT_EQ(playerAt(), (Vec2{500, 500}));
    release({1000, 300}, 1);
    EXPECT_TRUE(trigger->enabled());  // the first finger is still down
    release({500, 500}, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"start 500,500", "end 500,500 drag"}));

    // A finger still down after the tracked one let go moves nothing.
    calls.clear();
    press({500, 500}, 0);
    press({900, 300}, 1);
    // Finger 1 has not moved yet when the tracked finger lets go, so this gesture ends as a tap.
    // Its later move and release must add no reports.
    release({500, 500}, 0);
    move({1100, 300}, 1);
    release({1100, 300}, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"start 500,500", "end 500,500 tap"}));
    EXPECT_EQ(playerAt(), (Vec2{500, 500}));
    EXPECT_FALSE(trigger->enabled());
}

TEST_F(RelayTest, OnlyNotesAndSlotsReachTheReceiver) {
    open();
    zone("Note", PlayerUtils::kHitZone, {400, 400});
    zone("Slot", PlayerUtils::kActiveZone, {420, 400});
    zone("Other", "Untagged", {440, 400});
    // The boxes are 100 wide, so they span 350 to 450, 370 to 470 and 390 to 490. A press at x =
    // 430 lies in all three, which leaves the tag as the only reason for one to stay unreported.
    press({430, 400}, 0);
    release({430, 400}, 0);  // the trigger switched off ends its overlaps
    // Two overlaps found together may be reported in either order, so each pair is sorted before
    // comparing. The range includes from and excludes to.
    auto sorted = [this](int from, int to) {
        std::vector<std::string> part(calls.begin() + from, calls.begin() + to);
        std::sort(part.begin(), part.end());
        return part;
    };
    // Six reports are a start, two enters, an end and two exits; the untagged zone adds none. The
    // check must stop the test here, since the lines below index up to the sixth entry.
    ASSERT_EQ(calls.size(), 6u) << ::testing::PrintToString(calls);
    EXPECT_EQ(calls[0], "start 430,400");
    EXPECT_EQ(sorted(1, 3), (std::vector<std::string>{"active Slot enter", "hit Note enter"}));
    EXPECT_EQ(calls[3], "end 430,400 tap");
    EXPECT_EQ(sorted(4, 6), (std::vector<std::string>{"active Slot exit", "hit Note exit"}));
}

TEST_F(RelayTest, WithoutAReceiverThePlayerStillFollowsTheFinger) {
    open(false);
    // With no receiver on the root the relay finds no control to report to. Touches and the
    // overlap with the note must still be handled, only without reports.
    EXPECT_FALSE(relay->gameControl);
    zone("Note", PlayerUtils::kHitZone, {400, 400});
    press({400, 400}, 0);
    EXPECT_TRUE(trigger->enabled());
    move({600, 400}, 0);
    EXPECT_EQ(playerAt(), (Vec2{600, 400}));
    release({600, 400}, 0);
    EXPECT_FALSE(trigger->enabled());
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace bw
