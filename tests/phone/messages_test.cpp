#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/audio.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "phone/activity.h"
#include "phone/friends_contact_control.h"
#include "phone/message_control.h"
#include "phone/message_scene.h"
#include "phone_chrome/page_swipe_control.h"
#include "shell/app.h"
#include "shell/central_control.h"
#include "shell/scenes.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

// Counts the bubbles still in the conversation after every frame's updates, so a test can see
// what the screen held in the very frame the scene was replaced.
class ConversationProbe : public ComponentOf<ConversationProbe> {
  public:
    // Borrowed from the test, so the vector has to outlive the scene that holds the probe. While
    // it is null nothing is recorded.
    std::vector<int>* counts = nullptr;
    Ref<MessageControl> control;
    void lateUpdate() override {
        GameObject* list = control ? control->content() : nullptr;
        if (!list || !counts) return;
        int live = 0;
        // A bubble marked for destruction can still be in the child list. Counting it would make
        // the emptied conversation look full in the frame that clears it.
        for (const auto& bubble : list->children())
            if (!bubble->destroyPending()) ++live;
        counts->push_back(live);
    }
};

class MessageTest : public testing::EngineTest {
  protected:
    // Order matters here: the contact state is saved before it is overwritten, the audio system
    // exists before the central controller's music starts, and the scenes are registered before a
    // test loads one by name.
    void SetUp() override {
        savedFriend_ = FriendsContactControl::friendIndex(engine());
        savedCall_ = FriendsContactControl::callfromcontact(engine());
        // With the flag false the screen opens as if from home, so no friend left by an earlier
        // test decides who B is.
        FriendsContactControl::friendIndex(engine()) = -1;
        FriendsContactControl::callfromcontact(engine()) = false;
        engine().addSubsystem(std::make_unique<AudioSystem>(engine(), makeSdlAudioBackend()));
        openScene("Boot", [](Scene& s) { buildCentralControl(s); });
        stepFrames(1);  // the central controller and its music start long before any activity
        // A single object is enough for home, because the tests only wait for this scene's name to
        // become the active one.
        engine().registerScene(scenes::kMain,
                               {[](Scene& s) { s.createObject("HomeStandIn"); }, {}, false});
        registerActivityScene(engine(), messagesActivity());
    }
    void TearDown() override {
        FriendsContactControl::friendIndex(engine()) = savedFriend_;
        FriendsContactControl::callfromcontact(engine()) = savedCall_;
    }

    // Seeds first and loads second, so equal seeds give equal profiles. The single frame lets the
    // new screen start before a test reads it. The returned reference belongs to the loaded scene
    // and must not be used after the next load.
    MessageControl& open(std::uint64_t seed = 7) {
        engine().random().seed(seed);
        engine().loadSceneNow(scenes::kMessage);
        stepFrames(1);
        GameObject* screen = engine().find("MessageScreen");
        // Throwing ends the test with a clear message instead of dereferencing null below.
        if (!screen) throw std::logic_error("no message screen");
        return *screen->getComponent<MessageControl>();
    }
    // Looks the controller up on each call, so the helpers follow a reloaded scene. It needs the
    // message screen to be loaded, as the result of the search is not checked.
    MessageControl& ctl() {
        return *engine().find("MessageScreen")->getComponent<MessageControl>();
    }

    // Bubbles on screen, oldest first.
    std::vector<GameObject*> bubbles() {
        // Inactive objects and those awaiting destruction are left out, so the list matches what a
        // player sees. The pointers are borrowed from the scene.
        std::vector<GameObject*> out;
        for (const auto& b : ctl().content()->children())
            if (b->activeSelf() && !b->destroyPending()) out.push_back(b.get());
        return out;
    }
    // A bubble's child 0 is its bubble picture and child 1 its profile; the image wanted sits one
    // level deeper, in that child's own first child. So part(bubble, 0) is the emoji and
    // part(bubble, 1) the profile picture.
    static Sprite part(const GameObject& bubble, int index) {
        return bubble.child(index)->child(0)->getComponent<Image>()->sprite;
    }
    // Finds the emoji by comparing sprites and returns its index in the controller's list, or -1
    // if it is not there. Keys are named by the same index, so a tap on "7" should give 7.
    int emojiOf(const GameObject& bubble) {
        auto& e = ctl().emoji;
        auto it = std::find(e.begin(), e.end(), part(bubble, 0));
        return it == e.end() ? -1 : static_cast<int>(it - e.begin());
    }
    // The same search as emojiOf, over the profile pictures: 0 to 5 for a known profile, -1 for a
    // picture outside the list.
    int profileOf(const GameObject& bubble) {
        auto& p = ctl().profileIcon;
        auto it = std::find(p.begin(), p.end(), part(bubble, 1));
        return it == p.end() ? -1 : static_cast<int>(it - p.begin());
    }
    // Which side a bubble is on: 0 for A, 1 for B, judged by its bubble picture.
    int sideOf(const GameObject& bubble) {
        // The comparison is with A's template in players[0]. Any other picture counts as B, so a
        // result of 1 does not prove that the bubble uses B's picture.
        Sprite look = bubble.child(0)->getComponent<Image>()->sprite;
        return look == ctl().players[0]->child(0)->getComponent<Image>()->sprite ? 0 : 1;
    }
    int count(int side) {
        auto all = bubbles();
        return static_cast<int>(std::count_if(all.begin(), all.end(),
                                              [&](GameObject* b) { return sideOf(*b) == side; }));
    }
    // Side 0 plays the sounds of sent messages, side 1 those of the replies.
    AudioSource& source(int side) {
        return *ctl().messageAudioSource[static_cast<std::size_t>(side)];
    }
    // A null clip is reported as not held even if the list contains a null, so a source that has
    // no clip yet fails the check.
    static bool holds(const std::vector<std::shared_ptr<AudioClip>>& clips,
                      const std::shared_ptr<AudioClip>& clip) {
        return clip && std::find(clips.begin(), clips.end(), clip) != clips.end();
    }
    AudioSource& music() { return *CentralControl::Instance(engine())->CentralBGM()->source(); }

  private:
    // The contact choice found at SetUp, put back by TearDown.
    int savedFriend_ = -1;
    bool savedCall_ = false;
};

// The profile draw alone, on a controller with nothing but its six profile pictures, so that
// many seeded openings stay quick.
class MessageProfilesTest : public testing::EngineTest {
  protected:
    // Six separate pictures, one for each friend index from 0 to 5.
    void SetUp() override {
        for (int i = 0; i < 6; ++i)
            pictures_.push_back(
                Picture::fromPixels("profile" + std::to_string(i), PixelBuffer(2, 2)));
    }
    void TearDown() override {
        // The test leaves its last chosen friend behind, so the state is set back to no choice.
        FriendsContactControl::friendIndex(engine()) = -1;
        FriendsContactControl::callfromcontact(engine()) = false;
    }
    // The pictures are assigned while the scene is being built, so the list is full before the
    // first frame. Each call opens a new scene; a controller from an earlier call must not be used
    // afterwards.
    MessageControl& open(std::uint64_t seed) {
        engine().random().seed(seed);
        Scene& scene = openScene("Profiles", [this](Scene& s) {
            s.createObject("Messages").addComponent<MessageControl>().profileIcon = pictures_;
        });
        stepFrames(1);
        return *scene.roots().front()->getComponent<MessageControl>();
    }

  private:
    std::vector<Sprite> pictures_;
};

// Opens the screen 700 times: 100 seeds, each once from home and once for each of the six friends.
TEST_F(MessageProfilesTest, AAndBAlwaysDifferAndTheChosenFriendBecomesB) {
    constexpr int kSeeds = 100;
    constexpr int kStaleFriend = 3;  // left over from an earlier visit of the contacts book
    std::set<int> seenA, seenBFromHome;
    int redrawn = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        // -1: opened from the home screen; 0..5: that friend chosen in the contacts book.
        for (int chosen = -1; chosen < 6; ++chosen) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", friend " + std::to_string(chosen));
            // From home the index still holds friend 3 while the flag is false. The test thus
            // passes only if the flag, not the index, decides whether a friend was chosen.
            FriendsContactControl::friendIndex(engine()) = chosen < 0 ? kStaleFriend : chosen;
            FriendsContactControl::callfromcontact(engine()) = chosen >= 0;
            MessageControl& c = open(static_cast<std::uint64_t>(seed));
            int a = c.profileA(), b = c.profileB();
            ASSERT_TRUE(a >= 0 && a < 6 && b >= 0 && b < 6) << a << " " << b;
            ASSERT_NE(a, b);
            // Opening uses the flag up but leaves the index alone, so a later opening from home
            // does not repeat the choice.
            EXPECT_FALSE(FriendsContactControl::callfromcontact(engine()));
            EXPECT_EQ(FriendsContactControl::friendIndex(engine()),
                      chosen < 0 ? kStaleFriend : chosen);
            // When the chosen friend equals A there is no fixed B to expect; the check above that
            // a and b differ covers that case.
            if (chosen >= 0 && chosen != a) {
                EXPECT_EQ(b, chosen);
            }
            if (chosen == a) ++redrawn;
            if (chosen < 0) seenBFromHome.insert(b);
            seenA.insert(a);
        }
    }
    // A depends on the seed and not on the choice, so among the friends 0 to 5 exactly one equals
    // it: one hit per seed, 100 in all.
    EXPECT_EQ(redrawn, kSeeds) << "every seed meets the friend equal to its A once";
    EXPECT_EQ(seenA.size(), 6u) << "A is drawn from every profile";
    EXPECT_EQ(seenBFromHome.size(), 6u) << "from home, B is random, not the old pick";
}

TEST_F(MessageTest, TheContactsBookFriendShowsOnBsBubblesAndIsRedrawnWhenItEqualsA) {
    for (std::uint64_t seed : {5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // This first opening only reveals which A the seed gives. The openings below reuse the
        // seed and so meet the same A.
        const int a = open(seed).profileA();  // the same draw follows from the same seed
        // The first choice differs from A for every profile, wrapping at the end: with a = 5 it is
        // 0. The second forces the clash.
        for (int chosen : {(a + 1) % 6, a}) {
            FriendsContactControl::friendIndex(engine()) = chosen;
            FriendsContactControl::callfromcontact(engine()) = true;
            MessageControl& c = open(seed);
            ASSERT_EQ(c.profileA(), a);
            EXPECT_FALSE(FriendsContactControl::callfromcontact(engine()));
            if (chosen == a) {
                EXPECT_NE(c.profileB(), a);
            } else {
                EXPECT_EQ(c.profileB(), chosen);
            }
            tapObject("1");
            // Longer than the half second a reply takes, so exactly A's bubble and B's answer are
            // on screen.
            stepSeconds(0.6);
            auto all = bubbles();
            ASSERT_EQ(all.size(), 2u);
            EXPECT_EQ(profileOf(*all[0]), a);
            EXPECT_EQ(profileOf(*all[1]), c.profileB());
        }
    }
}

// Walks the real route through the contacts book instead of setting the choice by hand, so it also
// covers how the choice is handed over between the scenes.
TEST_F(MessageTest, AFriendTappedInTheContactsBookAnswersTheMessages) {
    for (const auto& activity : {contactsActivity(), dialerActivity(), messagesActivity()})
        registerActivityScene(engine(), activity);
    for (int chosen : {1, 3}) {  // both on the list's first page
        SCOPED_TRACE("friend " + std::to_string(chosen));
        engine().loadSceneNow(scenes::kFriendsContact);
        stepFrames(2);
        tapObject(std::to_string(chosen));
        tapObject("LoadMessageScene");
        ASSERT_TRUE(stepUntil([&] { return engine().find("MessageScreen") != nullptr; }, 10));
        stepFrames(1);
        MessageControl& c = ctl();
        EXPECT_FALSE(FriendsContactControl::callfromcontact(engine()));
        // No seed is set here, so A may happen to be the chosen friend. Both outcomes are checked.
        if (c.profileA() != chosen) {
            EXPECT_EQ(c.profileB(), chosen);
        } else {
            EXPECT_NE(c.profileB(), chosen);
        }
    }
    // The level end event belongs to the return home, where
    // GoingHomeEmptiesTheConversationBeforeTheHomeScreenLoads expects it once.
    EXPECT_EQ(analytics().countEvent(analytics::kEventLevelEnd), 0)
        << "going from the contacts book to the messages is no return home";
}

TEST_F(MessageTest, OpeningReportsTheActivityAndPlaysItsMusic) {
    open();
    auto events = analytics().events();
    ASSERT_GE(events.size(), 2u);
    // The start event is searched for, as others may come before it, but the screen view has to
    // follow it directly.
    auto start = std::find_if(events.begin(), events.end(),
                              [](auto& e) { return e.name == analytics::kEventLevelStart; });
    ASSERT_NE(start, events.end());
    EXPECT_EQ(start->param(analytics::kParamLevelName), "Message");
    ASSERT_NE(start + 1, events.end());
    EXPECT_EQ((start + 1)->name, analytics::kEventScreenView);
    EXPECT_EQ((start + 1)->params, (EventParams{{analytics::kParamScreenName, "MessageScreen"},
                                                {analytics::kParamScreenClass, "MessageScreen"}}));
    ASSERT_TRUE(music().clip());
    EXPECT_EQ(music().clip()->name(), "messages");
    EXPECT_TRUE(music().isPlaying());
    EXPECT_TRUE(bubbles().empty());
    // The two players are templates for the bubbles, so they must stay hidden themselves.
    EXPECT_FALSE(ctl().players[0]->activeSelf());
    EXPECT_FALSE(ctl().players[1]->activeSelf());
}

TEST_F(MessageTest, ThreeQuickTapsGiveThreeBubblesThenThreeRepliesEachHalfASecondLater) {
    MessageControl& c = open();
    const std::vector<int> keys = {3, 7, 9};
    std::vector<double> tappedAt;
    for (int k : keys) {
        tapObject(std::to_string(k));
        tappedAt.push_back(engine().clock().time());
    }
    // A precondition for the order checked below: if the taps took half a second or more, the
    // first reply would land between the sent bubbles.
    ASSERT_LT(tappedAt.back() - tappedAt.front(), 0.5);
    auto now = bubbles();
    ASSERT_EQ(now.size(), 3u);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(sideOf(*now[i]), 0);
        EXPECT_EQ(emojiOf(*now[i]), keys[i]);
        EXPECT_EQ(profileOf(*now[i]), c.profileA());
    }
    EXPECT_TRUE(holds(c.messageInClips, source(0).clip()));
    EXPECT_TRUE(source(0).isPlaying());
    EXPECT_FALSE(source(1).isPlaying());

    std::vector<double> repliedAt;
    ASSERT_TRUE(stepUntil(
        [&] {
            // Adds one time for each reply not yet noted, so two replies arriving in the same
            // frame both get an entry.
            while (static_cast<int>(repliedAt.size()) < count(1))
                repliedAt.push_back(engine().clock().time());
            return repliedAt.size() == 3;
        },
        120));
    for (std::size_t i = 0; i < 3; ++i) {
        double delay = repliedAt[i] - tappedAt[i];
        EXPECT_GE(delay, 0.5 - 1e-6) << "reply " << i;
        // A reply runs on the first frame at or after its due time, so it may come up to one fixed
        // step late. The 1e-6 only absorbs rounding.
        EXPECT_LE(delay, 0.5 + Clock::kFixedStep + 1e-6) << "reply " << i;
    }
    now = bubbles();
    ASSERT_EQ(now.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(sideOf(*now[i]), i < 3 ? 0 : 1) << "bubble " << i;
    for (std::size_t i = 3; i < 6; ++i) {
        // The reply's emoji is random, so the check asks only that it is one from the list.
        EXPECT_GE(emojiOf(*now[i]), 0);
        EXPECT_EQ(profileOf(*now[i]), c.profileB());
    }
    EXPECT_TRUE(holds(c.messageOutClips, source(1).clip()));
    EXPECT_TRUE(source(1).isPlaying());
    stepSeconds(1.0);
    EXPECT_EQ(bubbles().size(), 6u) << "one reply per tap, no more";
}

// The number of sounds heard depends on the random draws; seed 11 makes the outcome the same on
// every run.
TEST_F(MessageTest, RepliesUseEveryEmojiAndBothSoundSets) {
    MessageControl& c = open(11);
    std::set<AudioClip*> sent, received;
    for (int i = 0; i < 20; ++i) {
        tapObject("0");
        sent.insert(source(0).clip().get());
        // Each reply arrives before the next tap, so source 1 holds the clip of this round's
        // answer.
        stepSeconds(0.55);
        received.insert(source(1).clip().get());
    }
    EXPECT_EQ(sent.size(), c.messageInClips.size());
    EXPECT_EQ(received.size(), c.messageOutClips.size());
    std::set<int> replies;
    for (int i = 0; i < 300; ++i) {
        // Calling the reply directly skips the half-second wait, which keeps 300 draws quick. The
        // new bubble is the last child.
        c.ReplyMessage();
        replies.insert(emojiOf(*c.content()->children().back()));
    }
    EXPECT_EQ(replies.size(), c.emoji.size()) << "a reply draws from every emoji";
    EXPECT_EQ(replies.count(-1), 0u);
    stepFrames(1);
    // 20 sent, 20 answered and 300 direct replies make 340.
    EXPECT_EQ(bubbles().size(), 340u) << "bubbles are never removed while the scene is open";
}

TEST_F(MessageTest, TheNewestBubbleIsInViewAfterEveryBubble) {
    MessageControl& c = open();
    GameObject& viewport = *c.scrollRect->viewport;
    // Compares heights only: corner 0 gives the bottom edge and corner 1 the top edge. Half a unit
    // of slack allows for rounding in the layout.
    auto inView = [&](const GameObject& b) {
        auto v = viewport.worldCorners();
        auto r = b.worldCorners();
        constexpr float kSlack = 0.5f;
        return r[0].y >= v[0].y - kSlack && r[1].y <= v[1].y + kSlack;
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("tap " + std::to_string(i));
        tapObject(std::to_string(i));
        ASSERT_FALSE(bubbles().empty());
        EXPECT_EQ(sideOf(*bubbles().back()), 0);
        EXPECT_TRUE(inView(*bubbles().back()));
        // Taken before waiting, so that the wait ends on this tap's reply and not on an earlier
        // one.
        int before = count(1);
        ASSERT_TRUE(stepUntil([&] { return count(1) > before; }, 60));
        stepFrames(1);  // laid out and drawn
        EXPECT_EQ(sideOf(*bubbles().back()), 1);
        EXPECT_TRUE(inView(*bubbles().back()));
        // Position 0 is the bottom end of the scroll range, where the newest bubble sits.
        EXPECT_NEAR(c.scrollRect->verticalNormalizedPosition(), 0.0f, 0.01f);
    }
    // The conversation is now longer than its view: the oldest bubble has scrolled away.
    EXPECT_FALSE(inView(*bubbles().front()));
}

TEST_F(MessageTest, TheSecondKeyboardPageSendsItsEmoji) {
    MessageControl& c = open();
    // The test needs enough emoji for the last key to lie on the second page. With 16 of them that
    // key would be "15".
    ASSERT_GE(c.emoji.size(), 16u);
    auto* strip = engine().find("EmojiKeyboard")->findDescendant("Pages");
    ASSERT_NE(strip, nullptr);
    auto* swipe = strip->getComponent<PageSwipeControl>();
    ASSERT_GE(swipe->pageCount(), 2);
    int last = static_cast<int>(c.emoji.size()) - 1;
    Vec2 from = centreOf(*engine().find("5"));
    // The drag starts on a key on purpose, since a swipe that begins there must not count as a
    // tap.
    drag(from, from - Vec2{800.0f, 0.0f}, 0.3);
    // Outlasts the page's glide of about a second, so the key tapped next stands still.
    stepSeconds(1.2);
    EXPECT_EQ(swipe->currentPage(), 1);
    EXPECT_TRUE(bubbles().empty()) << "a swipe sends nothing";
    tapObject(std::to_string(last));
    ASSERT_EQ(bubbles().size(), 1u);
    EXPECT_EQ(emojiOf(*bubbles().back()), last);
}

TEST_F(MessageTest, AButtonThatIsNoEmojiNumberSendsNothing) {
    MessageControl& c = open();
    // One name for each way to fail: a word, nothing at all, a negative number, trailing text, an
    // index past the list and a number too large for an int.
    for (const std::string name : {"smile", "", "-1", "3x", "20", "999999999999"}) {
        SCOPED_TRACE("name \"" + name + "\"");
        logs().clear();
        GameObject& stray = engine().activeScene()->createObject(name);
        auto& button = stray.addComponent<Button>();
        // The handler is called directly, because these objects have no place on the keyboard. It
        // reads the number from the name of the button's object.
        c.ButtonClick(button);
        EXPECT_EQ(logs().count("is not an emoji number"), 1);
        // A rejected button must not schedule a reply either, or B would answer a message that was
        // not sent.
        EXPECT_FALSE(c.isInvoking("ReplyMessage"));
    }
    stepSeconds(1.0);
    EXPECT_TRUE(bubbles().empty());
}

// Watches the conversation frame by frame through a probe, because the bubbles must be gone while
// the message scene is still the active one.
TEST_F(MessageTest, GoingHomeEmptiesTheConversationBeforeTheHomeScreenLoads) {
    MessageControl& c = open();
    std::vector<int> seen;
    auto& probe = engine().activeScene()->createObject("Probe").addComponent<ConversationProbe>();
    probe.counts = &seen;
    probe.control = &c;

    tapObject("2");
    tapObject("backMain");
    // The reply comes due during the 0.5 s wait and is still added.
    ASSERT_TRUE(stepUntil([&] { return engine().activeSceneName() == scenes::kMain; }, 60));
    ASSERT_FALSE(seen.empty());
    // The message went out before the home button was tapped, so its half second ends first: one
    // sent and one answer make 2.
    EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), 2);
    EXPECT_EQ(seen.back(), 0) << "the last frame of the scene still showed bubbles";
    EXPECT_EQ(analytics().countEvent(analytics::kEventLevelEnd, "Message"), 1);
    ASSERT_TRUE(music().clip());
    EXPECT_EQ(music().clip()->name(), "main");
}

TEST_F(MessageTest, AReplyStillPendingWhenHomeLoadsIsDropped) {
    open();
    tapObject("backMain");
    stepSeconds(0.3);
    // Sent 0.3 s into the 0.5 s wait for home, so its reply would be due at about 0.8 s, when the
    // message scene is already gone.
    tapObject("4");  // its reply is due after the return
    ASSERT_TRUE(stepUntil([&] { return engine().activeSceneName() == scenes::kMain; }, 60));
    // Cleared once home is active, so that a line in the following second can only come from
    // something left running after the change.
    logs().clear();
    stepSeconds(1.0);
    EXPECT_EQ(engine().activeSceneName(), scenes::kMain);
    EXPECT_TRUE(logs().lines().empty());
    EXPECT_EQ(engine().find("MessageScreen"), nullptr);
}

}  // namespace
}  // namespace bw
