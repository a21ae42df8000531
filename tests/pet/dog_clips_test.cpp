/*
 * Checks the dog's animations by measuring its parts on the canvas while the clock is stepped.
 * Some tests start a state directly on the animator; others tap an item and let the pet screen run
 * the sequence, waiting out the earlier action first because taps are ignored during it. Whole
 * poses are compared as flat lists, moving parts through the extremes they reach over a span of
 * time. Heights grow upwards on the canvas but downwards in the dog's pictures, so picture heights
 * are flipped before use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "pet/pet_fixture.h"

namespace bw {
namespace {

// Where every part of the dog is and how it looks, to compare poses.
struct PartPose {
    std::string path;
    Vec2 at;
    float turn;
    Vec3 scale;
    bool active;
    Sprite look;
};

// Walks depth first, parent before children, so two walks over the same tree line up entry by
// entry. Parts without an image are recorded with a null sprite, and each part's own active flag
// is kept whatever its parent's is.
void collect(const GameObject& object, const std::string& path, std::vector<PartPose>& out) {
    auto* image = object.getComponent<Image>();
    out.push_back({path, object.anchoredPosition(), object.localEulerAngles().z,
                   object.localScale(), object.activeSelf(), image ? image->sprite : nullptr});
    for (const auto& child : object.children())
        collect(*child, path + "/" + child->name(), out);
}

void expectSamePose(const std::vector<PartPose>& actual, const std::vector<PartPose>& expected) {
    // Fatal, since the loop indexes both lists by the length of one.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const PartPose& a = actual[i];
        const PartPose& e = expected[i];
        SCOPED_TRACE(e.path);
        EXPECT_NEAR(a.at.x, e.at.x, 0.01f);
        EXPECT_NEAR(a.at.y, e.at.y, 0.01f);
        EXPECT_NEAR(a.turn, e.turn, 0.01f);
        // Scale gets a finer tolerance than position: the breathing test accepts a change as small
        // as 0.01, which a tolerance of that size would let through here.
        EXPECT_NEAR(a.scale.x, e.scale.x, 1e-4f);
        EXPECT_NEAR(a.scale.y, e.scale.y, 1e-4f);
        EXPECT_EQ(a.active, e.active);
        EXPECT_EQ(a.look, e.look);
    }
}

// The upright box around the four corners, which also holds for turned parts: a square of side 100
// turned by 45 degrees gives a box about 141 wide.
Rect bounds(const GameObject& object) {
    auto c = object.worldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (Vec2 p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

class DogClipsTest : public testing::PetTest {
  protected:
    void SetUp() override {
        PetTest::SetUp();
        open();
    }
    GameObject& dogObject() { return ctl().petDog->gameObject(); }
    GameObject& part(const char* path) { return *dogObject().find(path); }
    std::vector<PartPose> pose() {
        std::vector<PartPose> out;
        collect(dogObject(), "PetDog", out);
        return out;
    }
    // The lowest and highest value a reading takes while the clock runs for seconds.
    std::pair<float, float> range(double seconds, const std::function<float()>& read) {
        float lo = read(), hi = lo;
        double until = now() + seconds;
        while (now() < until) {
            stepFrames(1);
            lo = std::min(lo, read());
            hi = std::max(hi, read());
        }
        return {lo, hi};
    }
};

// Whatever state played before, the next one starts from a whole pose: nothing is left
// lifted, turned or shown.
TEST_F(DogClipsTest, EveryStateHandsOverAWholePose) {
    // The variable may share its name with the namespace, because a name before :: is looked up
    // only among namespaces and types.
    Animator& dog = *ctl().petDog;
    dog.play(dog::kIdle);
    std::vector<PartPose> rest = pose();
    for (const char* state :
         {dog::kHappy, dog::kRun, dog::kBack, dog::kEat, dog::kEating, dog::kNo, dog::kIdle}) {
        SCOPED_TRACE(state);
        dog.play(state);
        stepSeconds(0.4);  // mid-way through every state
        dog.play(dog::kIdle);
        // Compared without stepping a frame, so play must set the whole pose at once. Both poses
        // are the first instant of idle, which keeps its breathing and wagging out of the
        // comparison. Idle itself is in the list to show that playing it again rewinds it.
        expectSamePose(pose(), rest);
    }
}

TEST_F(DogClipsTest, AtRestTheDogBreathesWagsAndBlinksOnALoop) {
    auto [lo, hi] = range(1.0, [&] { return part(dog::kTail).localEulerAngles().z; });
    EXPECT_LT(lo, -8.0f);
    EXPECT_GT(hi, 8.0f);
    auto [shortest, tallest] = range(1.6, [&] { return part(dog::kBody).localScale().y; });
    EXPECT_GT(tallest - shortest, 0.01f);
    Sprite eyesOpen = part(dog::kHead).getComponent<Image>()->sprite;
    bool blinked = false;
    // Used only to run the clock and look at every frame, since a blink may be too short to catch
    // with a single check; the returned range means nothing here.
    range(3.2, [&] {
        blinked |= part(dog::kHead).getComponent<Image>()->sprite != eyesOpen;
        return 0.0f;
    });
    EXPECT_TRUE(blinked);
    std::vector<PartPose> before = pose();
    // One full loop from an arbitrary point must end in the same pose, so the tail, the breathing
    // and the blink all have to repeat within 3.2 s. Rounding keeps a quotient just under a whole
    // number from losing a frame.
    stepFrames(static_cast<int>(std::lround(3.2 / Clock::kFixedStep)));
    expectSamePose(pose(), before);
}

TEST_F(DogClipsTest, AHappyDogJumpsOffTheGroundWhileItsShadowStays) {
    float ground = centreOf(part(dog::kShadow)).y;
    float rest = centreOf(part(dog::kRig)).y;
    tapItem(0);
    // Heights are taken relative to the resting rig, so hi is the height of the jump.
    auto [lo, hi] = range(1.2, [&] { return centreOf(part(dog::kRig)).y - rest; });
    EXPECT_GT(hi, 100.0f);
    EXPECT_NEAR(centreOf(part(dog::kShadow)).y, ground, 1.0f);
    EXPECT_TRUE(part("Rig/Head/Hat").activeInHierarchy());
}

// Fetching: the dog runs out of sight with what it wears, and comes back to where it sat with
// the toy in its mouth.
TEST_F(DogClipsTest, TheDogRunsOutOfSightAndBackWithTheToy) {
    tapItem(13);
    stepSeconds(PetControl::kHappyTime + 0.1);
    Rect seated = bounds(part(dog::kRig));
    // The offset from the head is kept rather than a position, because the head moves and the
    // glasses have to move with it.
    Vec2 glassesOnHead = centreOf(part("Rig/Head/Sunglasses")) - centreOf(part(dog::kHead));

    tapItem(9);
    double t0 = now();
    stepTo(t0 + 2.0);
    float canvasWidth = engine().canvasSize().x;
    // The left edge is compared with the canvas width, so the whole dog is past the right side.
    EXPECT_GT(bounds(part(dog::kRig)).x, canvasWidth) << "out of sight";
    EXPECT_GT(bounds(part("Rig/Head/Sunglasses")).x, canvasWidth) << "the sunglasses go along";

    stepTo(t0 + PetControl::kRunTime + 0.5);
    // Item 9 is the toy at index 4, as the toys start at item 5.
    GameObject& toy = *ctl().items->child(4);
    ASSERT_TRUE(toy.activeInHierarchy());
    EXPECT_GT(bounds(part(dog::kRig)).x, seated.x) << "still on the way back";

    stepTo(t0 + PetControl::kRunTime + PetControl::kBackTime + 0.1);
    Rect home = bounds(part(dog::kRig));
    EXPECT_NEAR(home.x, seated.x, 8.0f);
    EXPECT_NEAR(home.y, seated.y, 8.0f);
    // The toy sits in the mouth, the sunglasses on the eyes, wherever the head is.
    Rect head = bounds(part(dog::kHead));
    // The toy's height in the head picture counts from the top and the box from the bottom, hence
    // the flip: a point a quarter of the way down lies at 0.75 of the box's height.
    Vec2 mouth{head.x + head.width * 0.5f,
               head.y + head.height * (1.0f - dog::kToy.y / dog::kFrame)};
    EXPECT_NEAR(centreOf(toy).x, mouth.x, 10.0f);
    EXPECT_NEAR(centreOf(toy).y, mouth.y, 10.0f);
    Vec2 glasses = centreOf(part("Rig/Head/Sunglasses")) - centreOf(part(dog::kHead));
    EXPECT_NEAR(glasses.x, glassesOnHead.x, 6.0f);
    EXPECT_NEAR(glasses.y, glassesOnHead.y, 6.0f);
}

TEST_F(DogClipsTest, TheChosenToyIsThrownOffBeforeTheDogRunsAfterIt) {
    GameObject& thrower = ctl().thrownToy->gameObject();
    GameObject& thrown = *thrower.child(0);
    EXPECT_FALSE(thrown.activeInHierarchy());
    Vec2 from = centreOf(button(6));
    tapItem(6);
    EXPECT_TRUE(thrown.activeInHierarchy());
    EXPECT_EQ(thrown.getComponent<Image>()->sprite, itemPicture(6));
    EXPECT_NEAR(centreOf(thrown).x, from.x, 40.0f);
    EXPECT_NEAR(centreOf(thrown).y, from.y, 40.0f);
    stepSeconds(dog::kThrowFlight * 0.5);
    EXPECT_GT(centreOf(thrown).x, from.x + 200.0f);
    stepSeconds(dog::kThrowFlight * 0.5 + 0.05);
    EXPECT_FALSE(thrown.activeInHierarchy());
    // The picture is hidden by now, so the object that carries it is measured instead.
    EXPECT_GT(bounds(thrower).x, engine().canvasSize().x) << "it lands out of sight";
}

TEST_F(DogClipsTest, TheHeadGoesDownToTheBowlAndEatsWithTheHatOn) {
    tapItem(2);
    stepSeconds(PetControl::kHappyTime + 0.1);
    float hatUp = centreOf(part("Rig/Head/Hat")).y;
    tapItem(PetControl::kFoodItem);
    stepSeconds(PetControl::kEatTime + 0.1);
    Rect bowl = bounds(*ctl().foodObject);
    Rect head = bounds(part(dog::kHead));
    // The same flip as for the mouth, applied to the height of the muzzle in the head picture.
    float muzzleBottom = head.y + head.height * (1.0f - 292.0f / dog::kFrame);
    EXPECT_LT(muzzleBottom, bowl.y + bowl.height) << "the muzzle reaches into the bowl";
    EXPECT_GT(centreOf(part(dog::kHead)).x, bowl.x);
    EXPECT_LT(centreOf(part(dog::kHead)).x, bowl.x + bowl.width);
    auto [lo, hi] = range(1.2, [&] { return centreOf(part("Rig/Head/Hat")).y; });
    // hi is the hat's highest point in the whole span, so the hat stays down throughout the
    // chewing and not just at one moment.
    EXPECT_LT(hi, hatUp - 80.0f) << "the hat goes down with the head";
    EXPECT_GT(hi - lo, 6.0f) << "and bobs as the dog chews";
}

TEST_F(DogClipsTest, AFullDogShakesItsHeadBothWays) {
    Animator& dog = *ctl().petDog;
    dog.play(dog::kNo);
    // Angles are read with a sign, so a shake to one side only would fail one of the two limits.
    auto [lo, hi] = range(1.2, [&] { return part(dog::kHead).localEulerAngles().z; });
    EXPECT_LT(lo, -8.0f);
    EXPECT_GT(hi, 8.0f);
}

}  // namespace
}  // namespace bw
