/*
 * Drives the games screen through taps and clock steps and checks what then shows and sounds: the
 * board, its music, the voice of the tapped item and the celebration that follows
 * kCelebrationDelay later. A test opens a game by its icon through GamesTest, taps objects by
 * name, steps the engine to just before or just after a moment, and reads sprites, animator flags
 * and states. Two suites repeat their checks over several games, one with plain taps' results and
 * one with fast and overlapping taps. The last tests cover missing pictures, icons without a game
 * and a music list that is too short.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/analytics.h"
#include "engine/core/audio.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "games/activity.h"
#include "games/game_main_control.h"
#include "games/games_fixture.h"
#include "games/object_panel.h"
#include "shell/scenes.h"

namespace bw {
namespace {

using testing::GamesTest;
namespace panel_flags = object_panel;

// The margin put on either side of a deadline. stepTo may stop up to half a frame early or late,
// so a whole frame still leaves at least half a frame on the wanted side.
constexpr double kFrame = Clock::kFixedStep;

// One game as a child meets it from its home icon.
struct GameCase {
    // The index openLoaded stores before the scene opens. The icons that open a game are not
    // consecutive: 3 opens none, as a later test checks.
    int icon;
    // Names the active child of buttonPanel and also becomes the test's name, so it must be unique
    // and made of letters, digits or underscores.
    const char* board;
    const char* music;  // the scene's clip the music plays; null: the main music goes on
    // An answer button's object name, used to find the voice that is checked.
    const char* firstItem;
    // Relative to the assets folder. No test here sets the language, so these paths hold for the
    // default setting.
    const char* firstVoice;
};

// Test names in CTest carry the printed case; keep them readable and the same on every build.
void PrintTo(const GameCase& c, std::ostream* os) {
    *os << c.board;
}

// GamesTest brings the engine and scenes; WithParamInterface only adds GetParam, which TEST_P
// needs.
class EveryGameTest : public GamesTest, public ::testing::WithParamInterface<GameCase> {};

TEST_P(EveryGameTest, ShowsOnlyItsBoardWithItsMusicBackgroundAndVoices) {
    const GameCase& c = GetParam();
    // Taken before the opening, because a game without music of its own must leave this very clip
    // in place.
    const auto musicBefore = music().clip();
    GameMainControl& ctl = openLoaded(c.icon);

    // Stops here on null, since the next line dereferences it. shownBoard throws when two boards
    // are active, so passing also proves that no second one shows.
    ASSERT_NE(shownBoard(), nullptr);
    EXPECT_EQ(shownBoard()->name(), c.board);
    EXPECT_EQ(control().colorFlagBg->activeSelf(), c.icon == 2);
    EXPECT_EQ(ctl.backgroundImg->sprite, game().bgSprite);
    EXPECT_FALSE(panel().activeSelf());

    AudioSource& musicSource = music();
    ASSERT_NE(musicSource.clip(), nullptr);
    // With a clip of its own the game replaces the main music; without one, both the main-music
    // mark and the clip must be unchanged.
    if (c.music) {
        EXPECT_EQ(musicSource.clip()->file().filename(), c.music);
        EXPECT_FALSE(bgm().isMainMusic());
    } else {
        EXPECT_TRUE(bgm().isMainMusic());
        EXPECT_EQ(musicSource.clip(), musicBefore);
    }

    ASSERT_NE(voiceOf(c.firstItem).clip(), nullptr);
    EXPECT_EQ(testing::assetPathOf(*voiceOf(c.firstItem).clip()), c.firstVoice);
    // One load brings the whole voice set, and the set holds as many clips as the board has answer
    // buttons.
    EXPECT_EQ(ctl.audioClipObjList.size(), 1u);
    EXPECT_EQ(ctl.audioStore.size(), ctl.answerButtons(ctl.game_order).size());
    // The level start is counted once per opening, although more than one frame has run since.
    EXPECT_EQ(analytics().countEvent(analytics::kEventLevelStart, "GameMain"), 1);
}

// Colours is the one case with null music, so it alone takes the main-music branch.
INSTANTIATE_TEST_SUITE_P(
    Boards, EveryGameTest,
    ::testing::Values(GameCase{0, "NumbersBoard", "numbers.ogg", "1", "voices/en/numbers/1.ogg"},
                      GameCase{1, "AlphabetBoard", "alphabet.ogg", "A", "voices/en/alphabet/A.ogg"},
                      GameCase{2, "ColorsBoard", nullptr, "red", "voices/en/colors/red.ogg"},
                      GameCase{5, "FruitsBoard", "fruits.ogg", "apple",
                               "voices/en/fruits/apple.ogg"}),
    [](const ::testing::TestParamInfo<GameCase>& info) { return std::string(info.param.board); });

// Follows one tap along its time line: face and voice change at once, the panel stays hidden until
// the delay is over, then it pops and settles into its loop.
TEST_F(GamesTest, NumberThreeSpeaksAtOnceAndCelebratesAFifthOfASecondLater) {
    GameMainControl& ctl = openLoaded(0);
    // Entry 0 is the resting face and entry 1 the tapped one.
    const Sprite normal = game().btnSprite[0];
    const Sprite tapped = game().btnSprite[1];

    tapObject("3");
    // Read after the tap is complete, so the delay is measured from the release and not from the
    // press.
    const double tappedAt = engine().clock().time();

    EXPECT_EQ(faceOf("3"), tapped);
    for (GameObject* other : ctl.answerButtons(0))
        if (other->name() != "3") {
            EXPECT_EQ(other->getComponent<Image>()->sprite, normal) << other->name();
        }
    AudioSource& voice = voiceOf("3");
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_EQ(testing::assetPathOf(*voice.clip()), "voices/en/numbers/3.ogg");
    EXPECT_FALSE(voiceOf("4").isPlaying());

    // Aims one frame before the deadline. With the half frame of slack in stepTo the clock is
    // still at least half a frame short of it, so rounding cannot decide the result.
    stepTo(tappedAt + GameMainControl::kCelebrationDelay - kFrame);
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_TRUE(animator().getBool(panel_flags::kIdleFlag));

    stepTo(tappedAt + GameMainControl::kCelebrationDelay + kFrame);
    ASSERT_TRUE(panel().activeSelf());
    Image& picture = *ctl.objectPanel;
    ASSERT_NE(picture.sprite, nullptr);
    EXPECT_EQ(picture.sprite->name(), "3");
    // The panel takes the size of the picture it shows, so pictures of different sizes are not
    // stretched into one frame.
    EXPECT_EQ(panel().sizeDelta(), picture.sprite->size());
    // Just one of the three flags may be on; the animator's state follows from it.
    EXPECT_TRUE(animator().getBool(panel_flags::kCorrectFlag));
    EXPECT_FALSE(animator().getBool(panel_flags::kIdleFlag));
    EXPECT_FALSE(animator().getBool(panel_flags::kBalloonFlag));
    EXPECT_EQ(animator().currentState(), panel_flags::kPopState);

    // The pop settles into its gentle loop and stays until the next tap.
    stepSeconds(3.0);
    EXPECT_EQ(animator().currentState(), panel_flags::kShineState);
    EXPECT_TRUE(panel().activeSelf());
    EXPECT_EQ(faceOf("3"), tapped);
}

// Colours differ from the other boards in two ways checked here: the tapped button keeps its own
// face, and the celebration uses the balloon flag in place of the correct flag.
TEST_F(GamesTest, ColoursKeepTheirFacesAndCelebrateWithBalloons) {
    GameMainControl& ctl = openLoaded(2);
    // The height at rest has to be read before a celebration moves the panel; the later height
    // checks compare against it.
    const float restY = panel().anchoredPosition().y;
    std::vector<Sprite> faces;
    for (GameObject* b : ctl.answerButtons(2))
        faces.push_back(b->getComponent<Image>()->sprite);

    tapObject("green");
    const double tappedAt = engine().clock().time();
    EXPECT_TRUE(voiceOf("green").isPlaying());
    stepTo(tappedAt + GameMainControl::kCelebrationDelay + kFrame);

    std::vector<Sprite> after;
    for (GameObject* b : ctl.answerButtons(2))
        after.push_back(b->getComponent<Image>()->sprite);
    // Compares the whole list in button order, so a changed face on a button that was not tapped
    // fails too.
    EXPECT_EQ(after, faces);
    EXPECT_EQ(ctl.objectPanel->sprite->name(), "green");
    EXPECT_TRUE(animator().getBool(panel_flags::kBalloonFlag));
    EXPECT_FALSE(animator().getBool(panel_flags::kIdleFlag));
    EXPECT_FALSE(animator().getBool(panel_flags::kCorrectFlag));
    EXPECT_EQ(animator().currentState(), panel_flags::kBalloonRiseState);

    // The balloon rises from below into its place while small ones float up past it.
    stepSeconds(0.1);
    GameObject* small = panel().find("Balloons/Balloon0");
    ASSERT_NE(small, nullptr);
    EXPECT_TRUE(small->activeInHierarchy());
    // A first height about 0.1 s into the rise; the same balloon must be higher 1.0 s later and
    // hidden after 2.0 s more.
    const float smallFrom = small->anchoredPosition().y;
    EXPECT_LT(panel().anchoredPosition().y, restY);
    stepSeconds(1.0);
    EXPECT_GT(small->anchoredPosition().y, smallFrom);
    stepSeconds(2.0);
    EXPECT_EQ(animator().currentState(), panel_flags::kBalloonFloatState);
    EXPECT_FALSE(small->activeInHierarchy());
    EXPECT_NEAR(panel().anchoredPosition().y, restY, 25.0f);
    EXPECT_FALSE(animator().getBool(panel_flags::kCorrectFlag));
}

// Each tap has a celebration due at its own time, but the panel holds the picture of the latest
// tap. With taps at 0 and about 0.1 s, the celebration due at 0.2 s therefore already shows "5",
// and the one due at about 0.3 s finds it popping.
TEST_F(GamesTest, TwoTapsWithinAFifthShowTheSecondPictureWhenTheFirstCelebrationIsDue) {
    GameMainControl& ctl = openLoaded(0);
    tapObject("3");
    const double firstAt = engine().clock().time();
    stepTo(firstAt + 0.1);
    tapObject("5");
    const double secondAt = engine().clock().time();
    // The first celebration is not due yet, while the faces have already moved from "3" to "5".
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_EQ(faceOf("3"), game().btnSprite[0]);
    EXPECT_EQ(faceOf("5"), game().btnSprite[1]);

    stepTo(firstAt + GameMainControl::kCelebrationDelay + kFrame);
    // Guards the test's own timing: if the second celebration were due as well, the checks below
    // could not tell which of the two showed the panel.
    ASSERT_LT(engine().clock().time(), secondAt + GameMainControl::kCelebrationDelay);
    ASSERT_TRUE(panel().activeSelf());
    EXPECT_EQ(ctl.objectPanel->sprite->name(), "5");
    EXPECT_TRUE(animator().getBool(panel_flags::kCorrectFlag));
    EXPECT_EQ(animator().currentState(), panel_flags::kPopState);
    // Kept to prove the pop runs on: a restart at the second celebration would set the state's
    // time back, and the later reading would not be larger.
    const float popTime = animator().stateTime();

    // The second celebration sets the same flags again; the pop goes on, it does not restart.
    stepTo(secondAt + GameMainControl::kCelebrationDelay + kFrame);
    EXPECT_TRUE(panel().activeSelf());
    EXPECT_EQ(ctl.objectPanel->sprite->name(), "5");
    EXPECT_TRUE(animator().getBool(panel_flags::kCorrectFlag));
    EXPECT_FALSE(animator().getBool(panel_flags::kIdleFlag));
    EXPECT_EQ(animator().currentState(), panel_flags::kPopState);
    EXPECT_GT(animator().stateTime(), popTime);
}

// Taps three buttons in quick succession in each of three games and counts the voices still
// playing.
TEST_F(GamesTest, ANewTapStopsTheVoiceStillSpeakingSoOnlyTheLastIsHeard) {
    for (int icon : {0, 1, 5}) {
        SCOPED_TRACE(icon);
        openLoaded(icon);
        // Fetched again after each opening, since the buttons of the previous scene went with it.
        const std::vector<GameObject*> buttons = control().answerButtons(control().game_order);
        ASSERT_GE(buttons.size(), 3u);
        for (GameObject* b : {buttons[0], buttons[1], buttons[2]}) {
            tap(centreOf(*b));
            stepSeconds(0.14);  // ten taps in 1.4 s
        }
        int speaking = 0;
        for (GameObject* b : buttons)
            if (b->getComponent<AudioSource>()->isPlaying()) ++speaking;
        // One voice playing, together with the check that it is the third button's, proves that
        // the first two were stopped. It needs clips longer than the 0.14 s that pass after the
        // last tap.
        EXPECT_EQ(speaking, 1);
        EXPECT_TRUE(buttons[2]->getComponent<AudioSource>()->isPlaying()) << "the last tapped";
    }
}

// Covers the panel being reused while it still shows: the tap must hide it and put it back to idle
// at scale 0 before the next picture can appear.
TEST_F(GamesTest, ATapDuringACelebrationStartsTheNextOneFromItsBeginning) {
    GameMainControl& ctl = openLoaded(5);
    tapObject("apple");
    stepSeconds(3.0);  // well into the loop after the pop
    ASSERT_EQ(animator().currentState(), panel_flags::kShineState);

    tapObject("carrot");
    const double tappedAt = engine().clock().time();
    // Hidden at once, and shrunk, so the next showing cannot flash the old pose.
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_EQ(animator().currentState(), panel_flags::kIdleState);
    EXPECT_EQ(panel().localScale().x, 0.0f);

    stepTo(tappedAt + GameMainControl::kCelebrationDelay);
    // stepTo may stop half a frame early, so step on to the very frame that shows the panel; the
    // scale checks below hold for that frame and the one after it.
    while (!panel().activeSelf())
        engine().step();
    // The frame that shows it still draws it shrunk; the pop starts small on the next.
    EXPECT_EQ(panel().localScale().x, 0.0f);
    engine().step();
    EXPECT_EQ(animator().currentState(), panel_flags::kPopState);
    // One frame into the pop the panel is still under half size, so it grew from zero and did not
    // go on from the loop's pose.
    EXPECT_LT(panel().localScale().x, 0.5f);
    EXPECT_EQ(ctl.objectPanel->sprite->name(), "carrot");
}

// A child hammering the board, one finger after another and two at once.
struct HammerCase {
    // Stored as the selected game; icon 2 also tells the test that faces are not swapped.
    int icon;
    const char* flag;         // its celebration
    const char* settleState;  // where the last celebration has got to a second later
};

// GoogleTest finds this overload beside the type and prints it in place of the struct's raw bytes.
void PrintTo(const HammerCase& c, std::ostream* os) {
    *os << "icon " << c.icon;
}

class HammerTest : public GamesTest, public ::testing::WithParamInterface<HammerCase> {};

// Runs twelve quick taps with one finger, then two overlapping fingers, then lets the last
// celebration play out. The same set of rules is checked after each press, each release and each
// of the steps that wait for the celebration.
TEST_P(HammerTest, EveryFrameShowsOneWholeStateAndTheLastTapWins) {
    const HammerCase& c = GetParam();
    GameMainControl& ctl = openLoaded(c.icon);
    const bool swapsFaces = c.icon != 2;
    const auto buttons = ctl.answerButtons(ctl.game_order);
    ASSERT_GE(buttons.size(), 4u);
    // The faces before the first tap, against which the colours are compared throughout.
    std::vector<Sprite> ownFaces;
    for (GameObject* b : buttons)
        ownFaces.push_back(b->getComponent<Image>()->sprite);

    // Empty until the first release. Until then no picture has been chosen, so the panel and flag
    // checks are skipped.
    std::string last;
    int frame = 0;
    // After every frame: the tapped face on the last tapped button only (or every face as it
    // was), the panel holding that button's picture, the flags in one state, and a panel that
    // can be seen is celebrating, never a stale pose.
    auto expectWhole = [&] {
        // Names the call and the last tap in a failure message; the same lines run 49 times, so
        // the line number alone would not tell which one failed.
        SCOPED_TRACE("frame " + std::to_string(frame++) + ", last " + last);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const Sprite face = buttons[i]->getComponent<Image>()->sprite;
            if (!swapsFaces) {
                EXPECT_EQ(face, ownFaces[i]);
            } else if (!last.empty()) {
                // If "3" was lifted last, button "3" must show entry 1 and the others entry 0.
                EXPECT_EQ(face, game().btnSprite[buttons[i]->name() == last ? 1 : 0])
                    << buttons[i]->name();
            }
        }
        if (last.empty()) return;
        // A failed ASSERT leaves only this lambda, not the test, but it keeps the next line from
        // using a null sprite.
        ASSERT_NE(ctl.objectPanel->sprite, nullptr);
        EXPECT_EQ(ctl.objectPanel->sprite->name(), last);
        // Two unequal bools mean exactly one is set: the screen is either idle or celebrating.
        EXPECT_NE(animator().getBool(panel_flags::kIdleFlag), animator().getBool(c.flag));
        // A panel at scale 0 is active but cannot be seen, so the frame that first shows it may
        // still be idle.
        if (panel().activeSelf() && panel().localScale().x > 0.0f) {
            EXPECT_NE(animator().currentState(), panel_flags::kIdleState);
        }
    };
    // A press alone does not change the last tap; the previous one must still hold while the
    // finger is down.
    auto down = [&](GameObject* b, int finger) {
        press(centreOf(*b), finger);
        expectWhole();
    };
    auto up = [&](GameObject* b, int finger) {
        release(centreOf(*b), finger);
        // Set before the checks, because the release has already made this button the tapped one.
        last = b->name();
        expectWhole();
    };

    // One finger as fast as it goes: a tap every two frames, well inside the 0.2 s.
    for (int round = 0; round < 12; ++round) {
        // Wraps round the board: with 10 buttons, rounds 10 and 11 would tap buttons 0 and 1
        // again.
        GameObject* b = buttons[static_cast<std::size_t>(round) % buttons.size()];
        down(b, 0);
        up(b, 0);
    }
    // Two fingers down together; the one lifted last wins.
    down(buttons[1], 0);
    down(buttons[3], 1);
    up(buttons[1], 0);
    up(buttons[3], 1);
    // Checked at every step, because the pending celebrations come due along the way and a stale
    // picture or pose could show for a single frame.
    for (int i = 0; i < 20; ++i) {
        engine().step();
        expectWhole();
    }
    EXPECT_TRUE(panel().activeSelf());
    EXPECT_TRUE(animator().getBool(c.flag));
    stepSeconds(0.5);
    EXPECT_EQ(ctl.objectPanel->sprite->name(), buttons[3]->name());
    EXPECT_EQ(animator().currentState(), c.settleState);
    expectWhole();
}

// One game for each kind of celebration: Numbers swaps faces and pops, Colours keeps its faces and
// raises balloons.
INSTANTIATE_TEST_SUITE_P(
    Boards, HammerTest,
    ::testing::Values(HammerCase{0, panel_flags::kCorrectFlag, panel_flags::kPopState},
                      HammerCase{2, panel_flags::kBalloonFlag, panel_flags::kBalloonRiseState}),
    [](const ::testing::TestParamInfo<HammerCase>& info) {
        return info.param.icon == 2 ? std::string("Colours") : std::string("Numbers");
    });

TEST_F(GamesTest, AnItemWithoutAPictureStillCelebratesWithAnEmptyPanel) {
    GameMainControl& ctl = openLoaded(0);
    // A reference into the control's own list, so the erasure takes the picture away from the game
    // that is already open.
    auto& pictures = ctl.games[0].objectSprite;
    std::erase_if(pictures, [](const Sprite& s) { return s->name() == "7"; });

    tapObject("7");
    // Past the 0.2 s delay, so the celebration has begun.
    stepSeconds(0.3);
    EXPECT_TRUE(panel().activeSelf());
    EXPECT_EQ(ctl.objectPanel->sprite, nullptr);
    EXPECT_EQ(ctl.objectPanel->color.a, 0.0f);  // no blank square where the picture would be
    EXPECT_EQ(animator().currentState(), panel_flags::kPopState);

    // The next item with a picture must bring the alpha back to 1, or its picture would stay
    // invisible.
    tapObject("8");
    stepSeconds(0.3);
    EXPECT_EQ(ctl.objectPanel->sprite->name(), "8");
    EXPECT_EQ(ctl.objectPanel->color.a, 1.0f);
}

// Tries a gap between the icons that have games, a larger index and a negative one. game_order is
// 0 here too, so 0 alone does not mean that the first game is open.
TEST_F(GamesTest, AnIconWithoutAGameShowsNoBoardAndTheFirstBackground) {
    for (int icon : {3, 7, -1}) {
        SCOPED_TRACE("icon " + std::to_string(icon));
        GameMainControl& ctl = openLoaded(icon);
        EXPECT_EQ(shownBoard(), nullptr);
        EXPECT_FALSE(ctl.colorFlagBg->activeSelf());
        EXPECT_EQ(ctl.game_order, 0);
        EXPECT_EQ(ctl.backgroundImg->sprite, ctl.games[0].bgSprite);
        EXPECT_FALSE(ctl.pendingVoiceLoad());
        EXPECT_TRUE(ctl.audioClipObjList.empty());
        EXPECT_TRUE(bgm().isMainMusic());
        EXPECT_TRUE(logs().contains("opens no game"));
    }
}

// The selected game's music entry lies past the end of the list: the main music must play on while
// the board opens as usual.
TEST_F(GamesTest, AMusicListShorterThanTheGamesEntryLeavesTheMusicAsItIs) {
    settings().setInt(GameMainControl::kSelectedGameKey, 5);  // fruits: music entry 2
    // Loaded by hand rather than with openLoaded, because the list has to be shortened after the
    // scene exists and before its first frame.
    engine().loadSceneNow(scenes::kGameMain);
    const auto mainClip = music().clip();
    // Leaves entries 0 and 1, so entry 2 is just out of range.
    control().bgmAudioClips.resize(2);
    stepFrames(2);

    EXPECT_TRUE(bgm().isMainMusic());
    EXPECT_EQ(music().clip(), mainClip);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(logs().count("the music stays as it is"), 1);
    ASSERT_NE(shownBoard(), nullptr);
    EXPECT_EQ(shownBoard()->name(), "FruitsBoard");
}

}  // namespace
}  // namespace bw
