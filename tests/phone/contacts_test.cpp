#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/audio.h"
#include "engine/ui/animator.h"
#include "phone/activity.h"
#include "phone/friends_contact_control.h"
#include "phone/phone_call_control.h"
#include "phone/phone_fixture.h"
#include "phone_chrome/page_swipe_control.h"
#include "shell/central_control.h"
#include "shell/shell_fixture.h"

namespace bw {
namespace {

using namespace analytics;

constexpr int kFriends = 6;

// The contacts book, with the persistent central controller and its music.
class ContactsTest : public testing::PhoneTest {
  protected:
    FriendsContactControl& open() {
        control_ =
            &openControl<FriendsContactControl>("FriendsContactScene", "FriendsContactControl");
        return *control_;
    }
    FriendsContactControl& ctl() const { return *control_; }
    GameObject& showPanel() const { return *ctl().showPanel; }
    // The card copies still standing (a replaced one goes at the end of its frame).
    int cardsShown() const {
        int n = 0;
        for (const auto& c : showPanel().children())
            if (!c->destroyPending()) ++n;
        return n;
    }
    Button& friendButton(int i) {
        GameObject* list = engine().find("FriendPages");
        return *list->findDescendant(std::to_string(i))->getComponent<Button>();
    }
    GameObject& card() const { return *ctl().currFriend; }
    bool cardAnimates() const { return card().getComponent<Animator>()->enabled(); }
    float cardY() const { return card().localPosition().y; }

    FriendsContactControl* control_ = nullptr;
};

TEST_F(ContactsTest, OpensWithoutAChosenFriendReportsItsStartAndPlaysItsMusic) {
    FriendsContactControl::friendIndex(engine()) = 3;
    FriendsContactControl::callfromcontact(engine()) = true;
    FriendsContactControl& control = open();
    EXPECT_EQ(FriendsContactControl::friendIndex(engine()), -1);
    EXPECT_TRUE(FriendsContactControl::callfromcontact(engine()));  // left as it was
    EXPECT_EQ(showPanel().childCount(), 0);
    ASSERT_EQ(control.friendsPrefs.size(), static_cast<std::size_t>(kFriends));
    for (int i = 0; i < kFriends; ++i)
        EXPECT_FALSE(control.friendsPrefs[static_cast<std::size_t>(i)]->activeSelf());

    // Six friends do not fit one page: the list swipes.
    auto* pages = engine().find("FriendPages")->getComponentInChildren<PageSwipeControl>();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->pageCount(), 2);

    EXPECT_EQ(analytics().countEvent(kEventLevelStart, "FriendsContactBook"), 1);
    EXPECT_EQ(analytics().countEvent(kEventScreenView, "FriendsContactBookScreen"), 1);
    EXPECT_EQ(CentralControl::Instance(engine())->CentralBGM()->source()->clip(),
              control.bgmAudioClips);
    // Every picture and sound of the scene was found.
    EXPECT_EQ(logs().count("[warning]"), 0);
    EXPECT_EQ(logs().count("[error]"), 0);
}

TEST_F(ContactsTest, ATappedFriendsCardRisesFrom750BelowAfterAFifthOfASecond) {
    open();
    tapObject("1");
    EXPECT_EQ(FriendsContactControl::friendIndex(engine()), 1);
    ASSERT_EQ(cardsShown(), 1);
    EXPECT_TRUE(card().activeSelf());
    EXPECT_EQ(card().getComponent<Image>()->sprite,
              ctl().friendsPrefs[1]->getComponent<Image>()->sprite);
    EXPECT_EQ(card().localPosition(), Vec3(0.0f, -750.0f, 1.0f));
    EXPECT_FALSE(cardAnimates());

    stepSeconds(0.15);
    EXPECT_EQ(cardY(), -750.0f);  // still waiting
    // It then rises one step a frame, in about a third of a second, and starts its sway.
    float last = cardY();
    int steps = 0;
    ASSERT_TRUE(stepUntil(
        [&] {
            if (cardY() > last) ++steps;
            EXPECT_GE(cardY(), last);
            last = cardY();
            return cardAnimates();
        },
        60));
    EXPECT_EQ(card().localPosition(), Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_GE(steps, 18);
    EXPECT_LE(steps, 22);
    EXPECT_FALSE(ctl().isInvoking("FriendsAnim"));
}

// In a window frames come early and late: the card still waits a fifth of a second and rises in
// a third, to exactly its place.
TEST_F(ContactsTest, OnIrregularFramesTheCardRisesOnTime) {
    open();
    useIrregularFrames();
    stepFrames(3);
    tapObject("1");
    const double tapped = engine().clock().time();
    ASSERT_TRUE(stepUntil([&] { return cardAnimates(); }, 120));
    EXPECT_NEAR(engine().clock().time() - tapped, 0.2 + 1.0 / 3.0, 0.04);
    EXPECT_EQ(card().localPosition(), Vec3(0.0f, 0.0f, 0.0f));
}

TEST_F(ContactsTest, TappingTheSameFriendAgainSlidesInAFreshCopy) {
    open();
    tapObject("2");
    ASSERT_TRUE(stepUntil([&] { return cardAnimates(); }, 60));
    GameObject* first = &card();
    tapObject("2");
    EXPECT_NE(&card(), first);
    EXPECT_EQ(cardsShown(), 1);
    EXPECT_EQ(showPanel().childCount(), 1);  // the old copy went at the end of the frame
    EXPECT_EQ(card().localPosition(), Vec3(0.0f, -750.0f, 1.0f));
    EXPECT_FALSE(cardAnimates());
}

TEST_F(ContactsTest, AFriendTappedWhileAnotherCardRisesTakesOverItsSlideAtOnce) {
    open();
    friendButton(1).click();
    stepSeconds(0.3);  // card 1 is on its way up
    ASSERT_GT(cardY(), -750.0f);
    ASSERT_LT(cardY(), 0.0f);

    friendButton(4).click();  // on the second page
    EXPECT_EQ(FriendsContactControl::friendIndex(engine()), 4);
    EXPECT_EQ(cardsShown(), 1);
    EXPECT_EQ(card().getComponent<Image>()->sprite,
              ctl().friendsPrefs[4]->getComponent<Image>()->sprite);
    EXPECT_EQ(cardY(), -750.0f);
    // Card 1's pending step comes next frame, cancels the new wait and moves card 4 from its
    // start: it rises at once instead of a fifth of a second later.
    stepFrames(1);
    EXPECT_EQ(cardY(), -750.0f);
    stepFrames(1);
    EXPECT_GT(cardY(), -750.0f);
    EXPECT_EQ(showPanel().childCount(), 1);
    ASSERT_TRUE(stepUntil([&] { return cardAnimates(); }, 30));
    EXPECT_EQ(card().localPosition(), Vec3(0.0f, 0.0f, 0.0f));
}

TEST_F(ContactsTest, WithoutAChosenFriendTheButtonsPickEveryFriendAtRandom) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const Case& c :
         {Case{"LoadMessageScene", "MessageScene"}, Case{"LoadPhoneCallScene", "PhoneCallScene"}}) {
        auto contactsMusic = open().bgmAudioClips;
        auto* button = engine().find(c.button)->getComponent<Button>();
        analytics().clearEvents();
        std::set<int> picked;
        for (std::uint64_t seed = 1; seed <= 60; ++seed) {
            FriendsContactControl::friendIndex(engine()) = -1;  // as the book opens
            FriendsContactControl::callfromcontact(engine()) = false;
            engine().random().seed(seed);
            button->click();
            ASSERT_GE(FriendsContactControl::friendIndex(engine()), 0);
            ASSERT_LT(FriendsContactControl::friendIndex(engine()), kFriends);
            EXPECT_TRUE(FriendsContactControl::callfromcontact(engine()));
            picked.insert(FriendsContactControl::friendIndex(engine()));
        }
        EXPECT_EQ(picked.size(), static_cast<std::size_t>(kFriends)) << c.button;
        // The scene switches directly: no level end, and the contacts music plays on.
        stepFrames(1);
        EXPECT_EQ(engine().activeSceneName(), c.scene);
        EXPECT_EQ(analytics().countEvent(kEventLevelEnd), 0);
        // The book's music of the first visit still plays: later visits inserted nothing.
        EXPECT_EQ(CentralControl::Instance(engine())->CentralBGM()->source()->clip()->file(),
                  contactsMusic->file());
    }
}

TEST_F(ContactsTest, ATappedFriendIsCalledByTheDialer) {
    FriendsContactControl& contacts = open();
    auto contactsMusic = contacts.bgmAudioClips;
    tapObject("3");
    tapObject("LoadPhoneCallScene");
    ASSERT_EQ(engine().activeSceneName(), "PhoneCallScene");
    stepFrames(1);
    auto* dialer = engine().find("PhoneCallControl")->getComponent<PhoneCallControl>();
    EXPECT_EQ(dialer->randomIcon, 3);
    EXPECT_EQ(dialer->profileImg->sprite, dialer->profileIcon[3]);
    EXPECT_FALSE(FriendsContactControl::callfromcontact(engine()));
    // The dialer's own music does not take over from the contacts book's.
    EXPECT_EQ(CentralControl::Instance(engine())->CentralBGM()->source()->clip(), contactsMusic);
    EXPECT_EQ(analytics().countEvent(kEventLevelStart, "PhoneCall"), 1);
}

TEST_F(ContactsTest, ReopeningForgetsTheChosenFriend) {
    open();
    tapObject("2");
    ASSERT_EQ(FriendsContactControl::friendIndex(engine()), 2);
    open();
    EXPECT_EQ(FriendsContactControl::friendIndex(engine()), -1);
    // The call button draws again, here a friend other than 2.
    std::uint64_t seed = 1;
    while (Random(seed).range(0, kFriends) == 2)
        ++seed;
    engine().random().seed(seed);
    engine().find("LoadPhoneCallScene")->getComponent<Button>()->click();
    EXPECT_EQ(FriendsContactControl::friendIndex(engine()), Random(seed).range(0, kFriends));
}

TEST_F(ContactsTest, GoingHomeRemovesTheCardAndRestoresTheMainMusic) {
    open();
    tapObject("0");
    ASSERT_TRUE(stepUntil([&] { return cardAnimates(); }, 60));
    analytics().clearEvents();
    tapObject("backMain");
    stepSeconds(0.4);
    EXPECT_EQ(cardsShown(), 1);
    Ref<GameObject> shown = &card();
    ASSERT_TRUE(stepUntil([&] { return engine().activeSceneName() == "MainScene"; }, 30));
    EXPECT_FALSE(shown);
    EXPECT_EQ(analytics().countEvent(kEventLevelEnd, "FriendsContactBook"), 1);
    EXPECT_TRUE(CentralControl::Instance(engine())->CentralBGM()->isMainMusic());
}

TEST_F(ContactsTest, ClearCacheRemovesTheShownCard) {
    open();
    tapObject("1");
    ctl().clearCache();
    EXPECT_FALSE(ctl().currFriend);
    stepFrames(1);
    EXPECT_EQ(showPanel().childCount(), 0);
    // The pending slide step finds no card and ends quietly.
    stepSeconds(1.0);
    EXPECT_FALSE(ctl().isInvoking("FriendsAnim"));
}

}  // namespace
}  // namespace bw
