/*
 * Taps the pet screen's item buttons and steps the clock to check what the dog wears, fetches,
 * eats and sounds like. The item number decides the action: 0 to 2 are hats, 3 and 4 ribbons, 5 to
 * 11 toys, 12 and 13 sunglasses, and 14 is food. Putting something on, fetching and feeding take
 * animationLock for a set time, and taps during it are ignored, so a test has to wait for the lock
 * to lift between actions. Tests of timing note the clock right after a tap and step to moments
 * just before and after each expected change.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/fakes/recording_analytics.h"
#include "pet/pet_fixture.h"

namespace bw {
namespace {

using namespace analytics;
using Items = std::vector<int>;

// Timing checks look one step after a boundary, when the change must have happened, and two steps
// before it, when it must not have. This keeps them clear of rounding at the exact moment.
constexpr double kFrame = Clock::kFixedStep;

class PetControlTest : public testing::PetTest {
  protected:
    // Taps an item and steps until the dog is at rest again.
    void act(int n) {
        tapItem(n);
        // A failed assertion here only leaves act(), not the test that called it. The step limit
        // has to cover the longest lock, the 10 s of a meal.
        ASSERT_TRUE(stepUntil([&] { return !ctl().animationLock; }, 900)) << "item " << n;
    }
};

TEST_F(PetControlTest, OpensWithNothingWornAndTheDogAtRest) {
    PetControl& pet = open();
    EXPECT_FALSE(worn(pet.hat));
    EXPECT_FALSE(worn(pet.ribbon));
    EXPECT_FALSE(worn(pet.sunglasses));
    EXPECT_EQ(shownToys(), Items{});
    EXPECT_EQ(selectedItems(), Items{});
    EXPECT_FALSE(bowlShown());
    EXPECT_EQ(dogState(), dog::kIdle);
    EXPECT_FALSE(pet.animationLock);
    EXPECT_EQ(pet.feedTime, 0);
    EXPECT_EQ(music().clip(), pet.bgmAudioClips);
    EXPECT_EQ(analytics().countEvent(kEventLevelStart, "Pet"), 1);
    EXPECT_EQ(analytics().countEvent(kEventScreenView, "PetScreen"), 1);
    // The toys on the dog are the toy buttons' pictures, in button order.
    ASSERT_EQ(pet.items->childCount(), 7);
    for (int n = 5; n <= 11; ++n)
        EXPECT_EQ(pet.items->child(n - 5)->getComponent<Image>()->sprite, itemPicture(n));
}

TEST_F(PetControlTest, ATapOnTheDogBarksAndWigglesWithoutLockingTheButtons) {
    PetControl& pet = open();
    tap(centreOf(*engine().find("TapDog")));
    const double t0 = now();
    EXPECT_EQ(dogState(), dog::kHappy);
    EXPECT_EQ(voice().clip(), pet.dogAnimClips[0]);
    EXPECT_TRUE(voice().isPlaying());
    EXPECT_FALSE(pet.animationLock);
    // The tap takes no lock, so the end of the wiggle can only be seen in the dog's state.
    stepTo(t0 + PetControl::kTapWiggleTime + kFrame);
    EXPECT_EQ(dogState(), dog::kIdle) << "short";

    // An action straight after a tap keeps its own time, whatever the wiggle had left.
    tap(centreOf(*engine().find("TapDog")));
    tapItem(14);
    const double t1 = now();
    // The interrupted wiggle would have ended by now. If its return to rest were still pending,
    // the dog would be idle here instead of eating.
    stepTo(t1 + PetControl::kTapWiggleTime + kFrame);
    EXPECT_EQ(dogState(), dog::kEat);
    EXPECT_TRUE(pet.animationLock);
    // While the dog is busy a tap on it does nothing.
    tap(centreOf(*engine().find("TapDog")));
    EXPECT_EQ(dogState(), dog::kEat);
}

TEST_F(PetControlTest, HatGoesOnIsIgnoredWhileLockedSwapsAndComesOffAtOnce) {
    PetControl& pet = open();
    tapItem(0);
    double t0 = now();
    EXPECT_TRUE(worn(pet.hat));
    EXPECT_EQ(voice().clip(), pet.dogAnimClips[0]) << "a bark for the new hat";
    EXPECT_TRUE(voice().isPlaying());
    EXPECT_EQ(pet.hat->sprite, itemPicture(0));
    EXPECT_EQ(selectedItems(), Items{0});
    EXPECT_EQ(dogState(), dog::kHappy);

    // The hat's lock lasts 1.2 s, so at 1.0 s the second tap must change neither the hat nor the
    // selection.
    stepTo(t0 + 1.0);
    tapItem(1);  // within 1.2 s
    EXPECT_EQ(pet.hat->sprite, itemPicture(0));
    EXPECT_EQ(selectedItems(), Items{0});

    stepTo(t0 + PetControl::kHappyTime + kFrame);
    EXPECT_EQ(dogState(), dog::kIdle);
    tapItem(1);
    EXPECT_EQ(pet.hat->sprite, itemPicture(1));
    EXPECT_EQ(selectedItems(), Items{1});
    EXPECT_EQ(dogState(), dog::kHappy);

    stepSeconds(PetControl::kHappyTime + kFrame);
    // Tapping the item already worn takes it off. This path starts no animation and takes no lock,
    // so the state can be checked straight away.
    tapItem(1);
    EXPECT_FALSE(worn(pet.hat));
    EXPECT_EQ(selectedItems(), Items{});
    EXPECT_FALSE(pet.animationLock);
    EXPECT_EQ(dogState(), dog::kIdle) << "taking off makes no fuss";
}

// One choice per group, and a group's choice never touches the others.
TEST_F(PetControlTest, OneAccessoryOfEachGroupIsWornTogether) {
    PetControl& pet = open();
    act(0);
    act(4);
    act(12);
    EXPECT_TRUE(worn(pet.hat) && worn(pet.ribbon) && worn(pet.sunglasses));
    EXPECT_EQ(pet.ribbon->sprite, itemPicture(4));
    EXPECT_EQ(pet.sunglasses->sprite, itemPicture(12));
    EXPECT_EQ(selectedItems(), (Items{0, 4, 12}));

    // Items 3 and 13 replace 4 and 12 within their own groups, while hat 0 has to come through
    // both changes.
    act(3);
    act(13);
    EXPECT_EQ(pet.hat->sprite, itemPicture(0));
    EXPECT_EQ(pet.ribbon->sprite, itemPicture(3));
    EXPECT_EQ(pet.sunglasses->sprite, itemPicture(13));
    EXPECT_EQ(selectedItems(), (Items{0, 3, 13}));

    act(3);  // off again: the other two stay
    EXPECT_FALSE(worn(pet.ribbon));
    EXPECT_TRUE(worn(pet.hat) && worn(pet.sunglasses));
    EXPECT_EQ(selectedItems(), (Items{0, 13}));
}

TEST_F(PetControlTest, ToyIsFetchedInFiveSecondsAndStaysAfterTheDogRests) {
    PetControl& pet = open();
    act(5);
    // Toys are numbered from 0 and their buttons from 5, so item 5 shows toy 0 and item 7 shows
    // toy 2.
    EXPECT_EQ(shownToys(), Items{0});

    tapItem(7);
    double t0 = now();
    EXPECT_EQ(shownToys(), Items{}) << "a new toy hides the old one";
    EXPECT_EQ(selectedItems(), Items{7});
    EXPECT_EQ(dogState(), dog::kRun);
    // The distant bark comes during the run, before the toy appears, and uses a clip of its own.
    stepTo(t0 + PetControl::kFarBarkTime + kFrame);
    ASSERT_NE(pet.farClip, nullptr);
    EXPECT_EQ(voice().clip(), pet.farClip) << "heard while out of sight";
    EXPECT_TRUE(voice().isPlaying());

    // Two frames before the run ends the toy must still be hidden; one frame after, it appears as
    // the dog turns back.
    stepTo(t0 + PetControl::kRunTime - 2 * kFrame);
    EXPECT_EQ(shownToys(), Items{});
    stepTo(t0 + PetControl::kRunTime + kFrame);
    EXPECT_EQ(shownToys(), Items{2});
    EXPECT_EQ(dogState(), dog::kBack);
    EXPECT_EQ(voice().clip(), pet.dogAnimClips[0]);
    EXPECT_FALSE(voice().loop);
    EXPECT_TRUE(voice().isPlaying());

    stepTo(t0 + PetControl::kRunTime + PetControl::kBackTime + kFrame);
    EXPECT_EQ(dogState(), dog::kIdle);
    EXPECT_EQ(shownToys(), Items{2});
    EXPECT_EQ(selectedItems(), Items{7});
    // At rest the voice lets go of its clip, while the toy and its button's selection remain.
    EXPECT_EQ(voice().clip(), nullptr);

    tapItem(7);  // again: the toy is put away at once
    EXPECT_EQ(shownToys(), Items{});
    EXPECT_EQ(selectedItems(), Items{});
    EXPECT_FALSE(pet.animationLock);
}

TEST_F(PetControlTest, WithoutAMatchingToyTheLastFetchedComesBack) {
    PetControl& pet = open();
    act(9);
    // Item 10 gets a picture that none of the toys on the dog carries, so the lookup finds no
    // match. The index stays at 4, left by item 9 (9 - 5), instead of becoming 5.
    button(10).child(0)->getComponent<Image>()->sprite =
        Picture::fromPixels("not-a-toy", PixelBuffer(2, 2));
    act(10);
    EXPECT_EQ(pet.itemGrabIndex, 4);
    EXPECT_EQ(shownToys(), Items{4});
}

// feedTime counts the meals served. After two, the next request is refused and the count goes back
// to 0, so the one after that is served and makes it 1.
TEST_F(PetControlTest, TwoMealsThenARefusalThenMealsAgain) {
    PetControl& pet = open();
    // Each meal: the full bowl, then eating with its looping sound and the food eaten up.
    for (int meal = 1; meal <= 2; ++meal) {
        SCOPED_TRACE("meal " + std::to_string(meal));
        tapItem(PetControl::kFoodItem);
        double t0 = now();
        EXPECT_EQ(dogState(), dog::kEat);
        EXPECT_TRUE(bowlShown());
        EXPECT_TRUE(food().activeSelf());
        EXPECT_EQ(food().getComponent<Image>()->sprite, pet.foodFull);
        EXPECT_EQ(food().sizeDelta(), pet.foodFull->size());
        EXPECT_TRUE(pet.isSelected(button(PetControl::kFoodItem)));

        // A meal has two phases: the dog goes to the bowl for kEatTime, then eats for kEatingTime.
        // The looping sound and the food's animator belong to the second phase only.
        stepTo(t0 + PetControl::kEatTime + kFrame);
        EXPECT_EQ(dogState(), dog::kEating);
        EXPECT_EQ(voice().clip(), pet.dogAnimClips[1]);
        EXPECT_TRUE(voice().loop);
        EXPECT_TRUE(voice().isPlaying());
        auto* eaten = food().getComponent<Animator>();
        EXPECT_TRUE(eaten->enabled());
        // In the second round the animator has already run through once, so this fails if the
        // picture is not put back to the full bowl.
        EXPECT_EQ(food().getComponent<Image>()->sprite, pet.foodFull) << "a new meal starts full";
        Sprite before = food().getComponent<Image>()->sprite;
        // The animator changes the sprite over time; 6.5 s into the eating the picture must
        // differ, while the meal is still going on.
        stepSeconds(6.5);
        EXPECT_NE(food().getComponent<Image>()->sprite, before) << "the food is eaten up";

        stepTo(t0 + PetControl::kEatTime + PetControl::kEatingTime + kFrame);
        EXPECT_EQ(dogState(), dog::kIdle);
        EXPECT_FALSE(bowlShown());
        EXPECT_FALSE(eaten->enabled());
        EXPECT_FALSE(pet.isSelected(button(PetControl::kFoodItem)));
        EXPECT_EQ(voice().clip(), nullptr);
        EXPECT_FALSE(pet.animationLock);
        // An accessory follows the first meal and a toy the second. Neither may reset the count,
        // or the third request would not be refused.
        act(meal == 1 ? 0 : 5);  // whatever is done in between
    }

    tapItem(PetControl::kFoodItem);
    EXPECT_EQ(dogState(), dog::kNo);
    ASSERT_NE(pet.refuseClip, nullptr);
    EXPECT_EQ(voice().clip(), pet.refuseClip) << "the dog says no, not just the click";
    EXPECT_TRUE(voice().isPlaying());
    EXPECT_FALSE(bowlShown());
    // The refusal itself resets the count, without serving anything.
    EXPECT_EQ(pet.feedTime, 0);
    stepSeconds(PetControl::kRefuseTime + kFrame);
    EXPECT_EQ(dogState(), dog::kIdle);
    EXPECT_FALSE(pet.animationLock);

    tapItem(PetControl::kFoodItem);
    EXPECT_EQ(dogState(), dog::kEat) << "the fourth meal is served";
    EXPECT_EQ(pet.feedTime, 1);
}

TEST_F(PetControlTest, FoodPutsTheToyAwayAndKeepsWhatIsWorn) {
    PetControl& pet = open();
    act(1);
    act(13);
    act(8);
    ASSERT_EQ(shownToys(), Items{3});
    tapItem(PetControl::kFoodItem);
    EXPECT_EQ(shownToys(), Items{});
    // The toy's button loses its selection along with the toy, while the worn items keep theirs.
    // The food button joins them only until the meal is over.
    EXPECT_EQ(selectedItems(), (Items{1, 13, PetControl::kFoodItem}));
    EXPECT_TRUE(worn(pet.hat) && worn(pet.sunglasses));
    stepUntil([&] { return !pet.animationLock; }, 900);
    EXPECT_TRUE(worn(pet.hat) && worn(pet.sunglasses));
    EXPECT_EQ(selectedItems(), (Items{1, 13}));
}

// One action and the lock expected from it. The state is the one seen right after the tap, and
// locked is the full time in seconds until the dog is idle again.
struct LockCase {
    const char* name;
    int item;
    int mealsBefore;  // served before the tap, to reach the refusal
    double locked;
    const char* state;
};

class PetLockTest : public PetControlTest, public ::testing::WithParamInterface<LockCase> {};

// Each action keeps every other tap out for its own time, and no longer.
TEST_P(PetLockTest, KeepsTapsOutForItsTime) {
    const LockCase& c = GetParam();
    PetControl& pet = open();
    // Two earlier meals make the next food tap a refusal; the other cases need none.
    for (int i = 0; i < c.mealsBefore; ++i)
        act(PetControl::kFoodItem);
    tapItem(c.item);
    double t0 = now();
    EXPECT_EQ(dogState(), c.state);
    stepTo(t0 + c.locked * 0.5);
    // Item 2 is a hat and no case uses a hat, so pet.hat shows on its own whether this tap got
    // through.
    tapItem(2);
    EXPECT_FALSE(worn(pet.hat)) << "a tap while the dog acts does nothing";
    // For the toy, this checks that the lock still holds two frames before 8.0 s and is gone one
    // frame after it.
    stepTo(t0 + c.locked - 2 * kFrame);
    EXPECT_TRUE(pet.animationLock);
    stepTo(t0 + c.locked + kFrame);
    EXPECT_FALSE(pet.animationLock);
    EXPECT_EQ(dogState(), dog::kIdle);
    tapItem(2);
    EXPECT_TRUE(worn(pet.hat));
}

// The times are written out instead of taken from PetControl, so changing a duration there makes a
// case fail. Food's 10.0 s spans both phases of a meal, and the toy's 8.0 s the run and the way
// back. The names become part of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Actions, PetLockTest,
                         ::testing::Values(LockCase{"Accessory", 12, 0, 1.2, dog::kHappy},
                                           LockCase{"Toy", 6, 0, 8.0, dog::kRun},
                                           LockCase{"Food", 14, 0, 10.0, dog::kEat},
                                           LockCase{"Refusal", 14, 2, 2.0, dog::kNo}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first visit leaves something behind in several places: a hat, a ribbon, a fetched toy and
// two meals, after which the next would be refused.
TEST_F(PetControlTest, ReopeningStartsAfresh) {
    open();
    act(2);
    act(3);
    act(11);
    act(PetControl::kFoodItem);
    act(PetControl::kFoodItem);
    tapObject("backMain");
    waitForScene(scenes::kMain);

    PetControl& pet = open();
    EXPECT_FALSE(worn(pet.hat) || worn(pet.ribbon) || worn(pet.sunglasses));
    EXPECT_EQ(shownToys(), Items{});
    EXPECT_EQ(selectedItems(), Items{});
    EXPECT_EQ(pet.feedTime, 0);
    // Being served shows that the meal count did not survive the reopening; with the old count the
    // dog would refuse.
    tapItem(PetControl::kFoodItem);
    EXPECT_EQ(dogState(), dog::kEat);
}

// Buttons the scene should not have: each gets one log line, takes no lock, and the real
// buttons go on working.
TEST_F(PetControlTest, ButtonsThatAreNotItemsAreIgnoredWithoutTakingTheLock) {
    PetControl& pet = open();
    // 15 and -1 lie just outside the range. "3a" and " 2" would pass a lenient number parser, and
    // the last name is too large for a 32-bit int.
    for (const char* name : {"15", "-1", "x", "", "3a", " 2", "99999999999"}) {
        SCOPED_TRACE(std::string("name \"") + name + "\"");
        logs().clear();
        // The stray is a copy of a working button under the same parent, so its name is the only
        // thing wrong with it.
        GameObject& stray = button(0).clone(*button(0).parent());
        stray.setName(name);
        // The handler is called directly, so the check does not depend on a touch reaching the
        // copy.
        pet.SelectItem(*stray.getComponent<Button>());
        EXPECT_EQ(logs().count("is not an item number from 0 to 14"), 1);
        EXPECT_FALSE(pet.animationLock);
        pet.ResetButton(0, 14);  // a stray name among the buttons is skipped, not read
        engine().destroy(stray);
        stepFrames(1);
    }
    act(0);
    EXPECT_TRUE(worn(pet.hat));
}

TEST_F(PetControlTest, AnItemButtonWithoutItsPictureIsIgnoredWithOneLogLine) {
    PetControl& pet = open();
    // The picture can be missing in two ways: the image is there without a sprite, or the child
    // that holds it is gone. Both must lead to the same log line.
    button(1).child(0)->getComponent<Image>()->sprite = nullptr;
    engine().destroy(*button(6).child(0));
    stepFrames(1);
    for (int n : {1, 6}) {
        logs().clear();
        tapItem(n);
        EXPECT_EQ(logs().count("has no item picture"), 1) << n;
        // The tap has to be turned down before the lock is taken, since no animation would follow
        // to release it.
        EXPECT_FALSE(pet.animationLock) << n;
    }
    EXPECT_FALSE(worn(pet.hat));
    EXPECT_EQ(dogState(), dog::kIdle);
    act(0);
    EXPECT_TRUE(worn(pet.hat));
}

// A scene with only a food button, in the wrong place, and nothing else: the meal runs its
// course with log lines in place of the missing parts.
TEST_F(PetControlTest, AMissingFoodButtonOrBowlGetsALogLine) {
    PetControl* pet = nullptr;
    openScene("Bare", [&](Scene& s) {
        GameObject& root = s.createObject("Bare");
        pet = &root.addComponent<PetControl>();
        GameObject& panel = root.addChild("Panel");
        // The button sits one level too deep, inside a group instead of directly under the panel,
        // so the search at the end of the meal does not find it.
        GameObject& food = panel.addChild("Group").addChild("14");
        food.addComponent<Image>();
        food.addComponent<Button>();
        pet->buttonPanel = &panel;
    });
    stepFrames(1);
    EXPECT_EQ(logs().count("the scene lacks"), 1);
    logs().clear();
    // The button is passed in directly, so the meal starts even though the panel's own lookup
    // would miss it.
    pet->SelectItem(*engine().find("14")->getComponent<Button>());
    EXPECT_TRUE(pet->animationLock);
    EXPECT_EQ(logs().count("the bowl has no food picture"), 1);
    // This steps through both phases of the meal. The missing button is logged only when the meal
    // ends, and the lock must be released all the same.
    stepSeconds(PetControl::kEatTime + PetControl::kEatingTime + kFrame);
    EXPECT_EQ(logs().count("there is no food button"), 1);
    EXPECT_FALSE(pet->animationLock);
}

}  // namespace
}  // namespace bw
