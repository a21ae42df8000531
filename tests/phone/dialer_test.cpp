/*
 * Exercises the phone dialer scene: typing on the keypad, placing a call, the timed steps from
 * outgoing sound through ring tone to chatter, hanging up and going home. Opening the scene sets
 * the control pointer that the helpers read; after that a test taps objects by name or calls the
 * dialer directly, and steps the clock until a view or sound is due. Call timing comes from the
 * engine's random generator, so tests that need a known delay seed it right before the call and
 * repeat the same draws separately.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/audio.h"
#include "phone/activity.h"
#include "phone/friends_contact_control.h"
#include "phone/phone_call_control.h"
#include "phone/phone_fixture.h"
#include "shell/central_control.h"
#include "shell/shell_fixture.h"

namespace bw {
namespace {

using namespace analytics;

// Slack for timed calls, which fire in the first frame at or after their moment and so can be late
// by up to one step.
constexpr float kFrame = static_cast<float>(Clock::kFixedStep);

// The dialer, with the persistent central controller and its music.
class DialerTest : public testing::PhoneTest {
  protected:
    PhoneCallControl& open() {
        control_ = &openControl<PhoneCallControl>("PhoneCallScene", "PhoneCallControl");
        return *control_;
    }
    PhoneCallControl& ctl() const { return *control_; }
    AudioSource& source() const { return *ctl().dialPanelAudioSource; }
    std::string field() const { return ctl().dialField->text(); }
    bool overlayShown() const { return ctl().dialPanel->activeSelf(); }
    bool ringing() const { return ctl().ringingView()->activeSelf(); }
    bool talking() const { return ctl().talkingView()->activeSelf(); }
    GameObject& key(const std::string& name) const {
        return *ctl().buttonPanel->findDescendant(name);
    }
    // The names of the keys that show the pressed face.
    std::vector<std::string> litKeys() const {
        // Recognises a lit key by its picture, the second entry of buttonSprite, and lists the
        // names in the panel's child order.
        std::vector<std::string> lit;
        for (const auto& k : ctl().buttonPanel->children())
            if (k->getComponent<Image>()->sprite == ctl().buttonSprite[1]) lit.push_back(k->name());
        return lit;
    }
    // Goes through real taps, so the overlay must be hidden: while a call shows, the keypad does
    // not take them.
    void dial(const std::string& keys) {
        for (char c : keys)
            tapObject(std::string(1, c));
    }
    // What the call source holds: its clip and whether it loops and sounds.
    void expectSound(const std::shared_ptr<AudioClip>& clip, bool loops) const {
        // Compares the pointers, so an equal sound loaded as another clip object would not pass.
        EXPECT_EQ(source().clip(), clip);
        EXPECT_EQ(source().loop, loops);
        EXPECT_TRUE(source().isPlaying());
    }
    bool isRingTone(const std::shared_ptr<AudioClip>& clip) const {
        for (auto& tone : ctl().ringtone)
            if (tone == clip) return true;
        return false;
    }
    // The connection delay the dialer draws after seeding with seed: the character first.
    static float drawnDelay(std::uint64_t seed) {
        Random r(seed);
        // The result is dropped on purpose. This draw moves the generator past the character pick,
        // so the next one matches the delay; if the dialer changed the order of its draws, the
        // seed searches below would choose wrong seeds.
        r.range(0, 6);
        return r.range(PhoneCallControl::kConnectMinSeconds, PhoneCallControl::kConnectMaxSeconds);
    }

    // Null until open() runs, and replaced when a test opens the scene again; the helpers above
    // dereference it unchecked.
    PhoneCallControl* control_ = nullptr;
};

TEST_F(DialerTest, OpensIdleReportsItsStartAndPlaysItsMusic) {
    PhoneCallControl& control = open();
    EXPECT_EQ(field(), "");
    EXPECT_FALSE(overlayShown());
    EXPECT_FALSE(source().isPlaying());
    EXPECT_EQ(control.buttonPanel->childCount(), 12);
    for (const char* name : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "#"})
        EXPECT_NE(control.buttonPanel->findDescendant(name), nullptr) << name;

    auto events = analytics().events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, kEventLevelStart);
    EXPECT_EQ(events[0].params, (EventParams{{kParamLevelName, "PhoneCall"}}));
    EXPECT_EQ(events[1].name, kEventScreenView);
    EXPECT_EQ(events[1].params, (EventParams{{kParamScreenName, "PhoneCallScreen"},
                                             {kParamScreenClass, "PhoneCallScreen"}}));

    // With no contacts book visited before, the dialer's own clip takes over the central music.
    CentralBGMControl* music = CentralControl::Instance(engine())->CentralBGM();
    ASSERT_NE(control.bgmAudioClips, nullptr);
    EXPECT_EQ(music->source()->clip(), control.bgmAudioClips);
    EXPECT_FALSE(music->isMainMusic());
    // Every picture and sound of the scene was found.
    EXPECT_EQ(logs().count("[warning]"), 0);
    EXPECT_EQ(logs().count("[error]"), 0);
}

TEST_F(DialerTest, KeysTypeUpToThirteenCharactersAndOnlyTheLastOneIsLit) {
    open();
    // Fourteen keys, one more than fits: the last tap pushes out the leading 1 and leaves
    // 234567890*#12. The 5 tapped afterwards pushes out the 2 in the same way.
    const std::string keys = "1234567890*#12";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::string k(1, keys[i]);
        tapObject(k);
        EXPECT_EQ(litKeys(), std::vector<std::string>{k}) << "after key " << i;
    }
    EXPECT_EQ(field(), "234567890*#12");
    EXPECT_EQ(ctl().dialField->textComponent->text, "234567890*#12");
    tapObject("5");
    EXPECT_EQ(field(), "34567890*#125");
}

TEST_F(DialerTest, CallButtonWithAnEmptyFieldOnlyClicksAndShakes) {
    open();
    GameObject& call = *ctl().callButton;
    AudioSource& clicks =
        *central().gameObject().findDescendant("CrossSceneAudio")->getComponent<AudioSource>();
    // The counter is cumulative, so the test compares against its value before the tap.
    const int clicked = clicks.oneShotCount();
    tapObject("Calling");
    EXPECT_EQ(clicks.oneShotCount(), clicked + 1);
    float widest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        stepFrames(1);
        // Keeps the largest swing over thirty frames, because the angle passes through zero during
        // the shake and a single sample could miss it.
        widest = std::max(widest, std::abs(call.localEulerAngles().z));
    }
    EXPECT_GT(widest, 3.0f);
    // Longer than the longest connection delay of 4 s, so a call started by mistake would have
    // shown itself by now; the shake has settled too.
    stepSeconds(5.0);
    EXPECT_NEAR(call.localEulerAngles().z, 0.0f, 0.01f);
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(source().clip(), nullptr);
    EXPECT_FALSE(source().isPlaying());
    EXPECT_FALSE(ctl().isInvoking());
}

TEST_F(DialerTest, ACallDialsOutRingsThenConnectsAndChatters) {
    // A seed whose connection comes after the 2 s outgoing sound.
    std::uint64_t seed = 1;
    // Asking for 2.5 s rather than just over 2 s leaves the ring tone at least half a second in
    // which the test can observe it.
    while (drawnDelay(seed) < 2.5f)
        ++seed;
    open();
    dial("42");
    // Seeded after dialling and right before the call, so that the call's draws are the first ones
    // taken from this seed.
    engine().random().seed(seed);
    tapObject("Calling");
    EXPECT_TRUE(overlayShown());
    EXPECT_TRUE(ringing());
    EXPECT_FALSE(talking());
    EXPECT_TRUE(litKeys().empty());
    int caller = ctl().randomIcon;
    EXPECT_EQ(ctl().profileImg->sprite, ctl().profileIcon[static_cast<std::size_t>(caller)]);
    expectSound(ctl().callingSfx, false);
    // Guards the assumption behind the seed search: with a longer outgoing sound, the chosen delay
    // might no longer fall after it.
    ASSERT_NEAR(ctl().callingSfx->length(), 2.0, 0.05);

    // The keypad rests under the overlay.
    tapObject("7");
    EXPECT_EQ(field(), "42");

    stepSeconds(ctl().callingSfx->length());
    EXPECT_TRUE(isRingTone(source().clip()));
    EXPECT_TRUE(source().loop);
    EXPECT_TRUE(source().isPlaying());
    EXPECT_TRUE(ringing());

    // The limit is 300 frames, five seconds at sixty a second, which leaves room beyond the 4 s
    // maximum delay.
    ASSERT_TRUE(stepUntil([&] { return talking(); }, 5 * 60));
    EXPECT_FALSE(ringing());
    expectSound(ctl().profileChatterSfx[static_cast<std::size_t>(caller)], true);
    stepSeconds(10.0);  // the chatter loops on
    expectSound(ctl().profileChatterSfx[static_cast<std::size_t>(caller)], true);
}

TEST_F(DialerTest, TheConnectionComesAfterTheDrawnDelayBetweenOneAndAHalfAndFourSeconds) {
    open();
    float earliest = 10.0f, latest = 0.0f;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        // A call needs a non-empty field, and the reset at the end of the previous round emptied
        // it.
        tapObject("9");
        engine().random().seed(seed);
        double called = engine().clock().time();
        // Called directly rather than tapped, so the clock value just read is exactly the start of
        // the call.
        ctl().Calling();
        ASSERT_TRUE(stepUntil([&] { return talking(); }, 5 * 60)) << "seed " << seed;
        auto elapsed = static_cast<float>(engine().clock().time() - called);
        float delay = drawnDelay(seed);
        EXPECT_GE(delay, 1.5f);
        EXPECT_LE(delay, 4.0f);
        EXPECT_GE(elapsed, delay - 1e-4f) << "seed " << seed;
        // A delay of 2.505 s, for example, is 150.3 steps of a sixtieth, so the connection comes
        // at step 151, about 2.517 s, less than one frame late. The small extra term absorbs float
        // rounding.
        EXPECT_LT(elapsed, delay + kFrame + 1e-4f) << "seed " << seed;
        earliest = std::min(earliest, elapsed);
        latest = std::max(latest, elapsed);
        // Let this call's steps run out so they cannot flip the next call's views.
        ASSERT_TRUE(stepUntil([&] { return !ctl().isInvoking(); }, 5 * 60));
        // Hides the overlay as well, which the next round needs in order to tap its key.
        ctl().ResetCalling();
    }
    // The draws spread over the range.
    EXPECT_LT(earliest, 2.0f);
    EXPECT_GT(latest, 3.5f);
}

// When the friend answers before the outgoing sound is over, the ring tone never comes.
TEST_F(DialerTest, AConnectionBeforeTheRingToneKeepsTheChatter) {
    std::uint64_t seed = 1;
    // At 1.8 s or less the friend answers at least 0.2 s before the ring tone would be due at 2 s.
    while (drawnDelay(seed) > 1.8f)
        ++seed;
    open();
    tapObject("3");
    engine().random().seed(seed);
    ctl().Calling();
    ASSERT_TRUE(stepUntil([&] { return talking(); }, 5 * 60));
    const auto chatter = ctl().profileChatterSfx[static_cast<std::size_t>(ctl().randomIcon)];
    expectSound(chatter, true);
    // Runs to 3 s past the moment the ring tone was due. With a delay of 1.6 s that is 2.0 - 1.6 +
    // 3.0 = 3.4 s after the connection.
    stepSeconds(ctl().callingSfx->length() - drawnDelay(seed) + 3.0);
    expectSound(chatter, true);
    EXPECT_TRUE(talking());
    EXPECT_FALSE(ringing());
}

// Hung up at any moment, the call leaves nothing behind: no ring tone, no chatter later on.
TEST_F(DialerTest, HangingUpSilencesEmptiesAndDropsTheCallsPendingSteps) {
    open();
    // Half a second falls within the outgoing sound, 2.2 s just after its end, and 4.5 s beyond
    // the latest possible connection, when the chatter is playing.
    for (double hangUpAfter : {0.5, 2.2, 4.5}) {
        SCOPED_TRACE(hangUpAfter);
        dial("123");
        tapObject("Calling");
        stepSeconds(hangUpAfter);
        tapObject("ResetCalling");
        EXPECT_FALSE(overlayShown());
        EXPECT_EQ(field(), "");
        EXPECT_TRUE(litKeys().empty());
        EXPECT_FALSE(ctl().isInvoking());
        // Outlasts the longest delay, so a step that survived the hang-up would have set a clip or
        // shown a view by now.
        stepSeconds(6.0);
        EXPECT_EQ(source().clip(), nullptr);
        EXPECT_FALSE(source().isPlaying());
        EXPECT_FALSE(source().loop);
    }
    // A call placed again while one rings starts from its own beginning.
    dial("4");
    tapObject("Calling");
    stepSeconds(1.0);
    ctl().Calling();
    // This is 2.4 s after the first call, whose ring tone would have begun at 2 s, but 1.4 s into
    // the second, before its sound ends and before its earliest connection at 1.5 s. The outgoing
    // sound still playing therefore shows that the first call's steps were dropped.
    stepSeconds(1.4);
    expectSound(ctl().callingSfx, false);
    EXPECT_TRUE(ringing());
}

// The outgoing call's line says that we dial, not that someone calls us.
TEST_F(DialerTest, TheOutgoingCallReadsAsDialling) {
    const std::pair<int, const char*> cases[] = {{0, "Calling…"}, {2, "Wählt …"}};
    for (auto [language, text] : cases) {
        SCOPED_TRACE(text);
        // Set before opening, so that the scene comes up in this language.
        settings().setInt("Language", language);
        open();
        EXPECT_EQ(ctl().ringingView()->findDescendant("Calling")->getComponent<Text>()->text, text);
    }
}

TEST_F(DialerTest, ACallFromTheContactsBookCallsTheChosenFriendOnce) {
    // Both values must be in place before open(), because the dialer places the call as it opens
    // and clears the flag then, while the index stays.
    FriendsContactControl::friendIndex(engine()) = 2;
    FriendsContactControl::callfromcontact(engine()) = true;
    open();
    EXPECT_FALSE(FriendsContactControl::callfromcontact(engine()));
    EXPECT_EQ(FriendsContactControl::friendIndex(engine()), 2);
    ASSERT_EQ(field().size(), 3u);
    for (char c : field())
        EXPECT_NE(std::string(PhoneCallControl::kKeyCharacters).find(c), std::string::npos) << c;
    EXPECT_TRUE(overlayShown());
    EXPECT_EQ(ctl().randomIcon, 2);
    EXPECT_EQ(ctl().profileImg->sprite, ctl().profileIcon[2]);
    ASSERT_TRUE(stepUntil([&] { return talking(); }, 5 * 60));
    expectSound(ctl().profileChatterSfx[2], true);

    // Later calls from the keypad draw their caller at random.
    std::set<int> callers;
    // The index still holds 2 here, so several different callers show that a leftover index
    // without the flag does not decide who is called.
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        tapObject("ResetCalling");
        dial("1");
        engine().random().seed(seed);
        tapObject("Calling");
        callers.insert(ctl().randomIcon);
    }
    EXPECT_GT(callers.size(), 3u);
}

TEST_F(DialerTest, HomeButtonReturnsHomeAfterHalfASecond) {
    open();
    dial("1");
    tapObject("Calling");
    tapObject("ResetCalling");
    // Drops the start events, so the count below covers what leaving the scene reports.
    analytics().clearEvents();
    tapObject("backMain");
    // Just short of the half second, to show that the scene has not switched early; the wait below
    // then allows another thirty frames.
    stepSeconds(0.4);
    EXPECT_EQ(engine().activeSceneName(), "PhoneCallScene");
    ASSERT_TRUE(stepUntil([&] { return engine().activeSceneName() == "MainScene"; }, 30));
    EXPECT_EQ(analytics().countEvent(kEventLevelEnd, "PhoneCall"), 1);
    EXPECT_TRUE(CentralControl::Instance(engine())->CentralBGM()->isMainMusic());
}

}  // namespace
}  // namespace bw
