/*
 * Places notes on the staves, presses the play button and steps the engine clock while watching
 * the cursor, the bars behind it, the notes' audio sources and the button's picture. Playback runs
 * on that simulated clock, so positions and times can be checked against one speed, 200 units a
 * second after a half-second wait. Notes have to be carried to their slots before the press,
 * because placing is locked until the tune ends or is stopped. The same button starts and stops,
 * so each press depends on the state the previous one left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "music/music_collider.h"
#include "music/music_control.h"
#include "music/music_fixture.h"

namespace bw {
namespace {

using testing::MusicTest;

class PlaybackTest : public MusicTest {
  protected:
    // This is measured inside the cursor's current parent, so it starts again from 0 on each stave
    // and means little without staveOfCursor().
    float cursorX() { return ctl().musicStick->localPosition().x; }
    // The bar and the cursor's holder are found by position, as children 2 and 3 of a stave's
    // frame. Reordering those children breaks these helpers.
    float barWidth(int stave) { return frame(stave).child(2)->rectSize().x; }
    bool barsEmpty() { return barWidth(0) == 0 && barWidth(1) == 0 && barWidth(2) == 0; }
    int staveOfCursor() {
        // The search returns at the first match, so frames after the cursor's own are not looked
        // up. The test with fewer staves relies on this.
        for (int s = 0; s < 3; ++s)
            if (ctl().musicStick->parent() == frame(s).child(3)) return s;
        return -1;
    }
    Sprite look() { return pictureOf(playButton()); }
    void playOrStop() { tap(centreOf(playButton()), 0); }
};

TEST_F(PlaybackTest, TheCursorCrossesTheStavesInTurnSoundingEachNoteItReaches) {
    MusicControl& c = open();
    carry(paletteNote(4), slot(1, 2, 1));
    carry(paletteNote(0), slot(2, 8, 2));
    AudioSource& middle = *noteIn(slot(1, 2, 1))->getComponent<AudioSource>();
    AudioSource& last = *noteIn(slot(2, 8, 2))->getComponent<AudioSource>();
    EXPECT_EQ(look(), c.buttonPlayImage[0]);

    playOrStop();
    EXPECT_EQ(look(), c.buttonPlayImage[1]);
    EXPECT_TRUE(c.isPlaying);
    EXPECT_TRUE(c.animationLock);
    EXPECT_TRUE(c.musicStick->activeSelf());
    EXPECT_EQ(staveOfCursor(), 0);
    stepSeconds(0.45);
    EXPECT_EQ(cursorX(), 0.0f);  // the first step waits half a second and does not move
    // 0.45 + 1.05 = 1.5 s since the press. Less the half second of waiting, that is one second of
    // movement, or 200 units.
    stepSeconds(1.05);
    EXPECT_NEAR(cursorX(), 200.0f, 8.0f);
    EXPECT_NEAR(barWidth(0), cursorX() + cursor().stickWidth, 0.01f);
    EXPECT_EQ(cursor().stickWidth, c.musicStick->rectSize().x - 10.0f);

    // Placing is frozen while the tune plays.
    carry(paletteNote(3), slot(0, 6, 0));
    EXPECT_TRUE(paletteNote(3).activeSelf());
    EXPECT_EQ(noteIn(slot(0, 6, 0)), nullptr);
    // A press on a placed note would normally pick it up; during playback it must not register as
    // a hit. The release that follows leaves no finger down for the later steps.
    press(centreOf(*noteIn(slot(1, 2, 1))), 0);
    EXPECT_FALSE(c.hitCollid);
    release(centreOf(slot(1, 2, 1)), 0);

    ASSERT_TRUE(stepUntil([&] { return staveOfCursor() == 1; }, 60 * 8));
    // The cursor counts as arrived from 10 units before the end, so it may leave the stave
    // anywhere from 1390 to 1400. The tolerance of 10 covers that span.
    EXPECT_NEAR(barWidth(0), 1400.0f + cursor().stickWidth, 10.0f);  // kept till the end
    EXPECT_FALSE(middle.isPlaying());
    ASSERT_TRUE(stepUntil([&] { return middle.isPlaying(); }, 60 * 3));
    // The cursor's trigger reaches the note's left edge.
    const float noteLeft = column(1, 2).localPosition().x + 75.0f - 55.0f;
    // The trigger's leading edge is 30 units ahead of the cursor. For a column at x = 200 the
    // note's left edge is 200 + 75 - 55 = 220, so the note should sound with the cursor near 190.
    EXPECT_NEAR(cursorX() + 22.0f + 8.0f, noteLeft, 5.0f);
    EXPECT_FALSE(last.isPlaying());
    ASSERT_TRUE(stepUntil([&] { return last.isPlaying(); }, 60 * 16));
    EXPECT_EQ(staveOfCursor(), 2);

    ASSERT_TRUE(stepUntil([&] { return !c.isPlaying; }, 60 * 2));
    EXPECT_EQ(look(), c.buttonPlayImage[0]);
    EXPECT_FALSE(c.animationLock);
    EXPECT_FALSE(c.musicStick->activeSelf());
    EXPECT_TRUE(barsEmpty());
    EXPECT_FALSE(cursor().isInvoking(MusicCollider::kStepName));
    // About 0.5 s, then three staves of 1390 units at 200 a second.
    EXPECT_NEAR(engine().clock().time() - 1.0, 0.5 + 3 * 1390.0 / 200.0, 1.5);

    // Free again.
    carry(paletteNote(3), slot(0, 6, 0));
    EXPECT_NE(noteIn(slot(0, 6, 0)), nullptr);
}

TEST_F(PlaybackTest, EveryPlacedNoteSoundsItsOwnClipAsTheCursorReachesIt) {
    MusicControl& c = open();
    // The first three fields say where the note goes. The kind picks the palette note and is also
    // the index of the clip expected in musicClip. The tune is listed stave by stave and column by
    // column, because its index is later compared with the order heard.
    struct Placed {
        int stave, column, slot, kind;
    };
    // The first stave's first column too, where the cursor starts.
    const std::vector<Placed> tune{{0, 0, 2, 0}, {0, 1, 1, 2}, {0, 2, 0, 4}, {0, 5, 2, 6},
                                   {1, 0, 1, 5}, {1, 4, 0, 1}, {2, 3, 2, 3}, {2, 8, 0, 7}};
    std::vector<AudioSource*> sources;
    for (const Placed& p : tune) {
        carry(paletteNote(p.kind), slot(p.stave, p.column, p.slot));
        GameObject* note = noteIn(slot(p.stave, p.column, p.slot));
        ASSERT_NE(note, nullptr) << p.stave << "/" << p.column;
        sources.push_back(note->getComponent<AudioSource>());
    }

    // Each note, in the order the cursor meets it: the clip it started and where the cursor was.
    struct Heard {
        std::size_t note;
        std::shared_ptr<AudioClip> clip;
        int stave;
        float cursorX;
    };
    std::vector<Heard> heard;
    // A note is recorded only on the step where it turns from silent to playing, so a clip lasting
    // many frames counts once.
    std::vector<bool> wasPlaying(tune.size(), false);
    playOrStop();
    ASSERT_TRUE(stepUntil(
        [&] {
            // The sources are sampled before the end of the tune is tested, so a note that starts
            // on the final step is still recorded.
            for (std::size_t i = 0; i < tune.size(); ++i) {
                const bool playing = sources[i]->isPlaying();
                if (playing && !wasPlaying[i])
                    heard.push_back({i, sources[i]->clip(), staveOfCursor(), cursorX()});
                wasPlaying[i] = playing;
            }
            return !c.isPlaying;
        },
        60 * 24));

    // This must stop the test on a mismatch, since the loop below indexes heard by the tune's
    // indices. It also shows that no note sounded twice.
    ASSERT_EQ(heard.size(), tune.size());
    for (std::size_t i = 0; i < tune.size(); ++i) {
        const Placed& p = tune[i];
        SCOPED_TRACE(::testing::Message() << "stave " << p.stave << " column " << p.column);
        EXPECT_EQ(heard[i].note, i);
        EXPECT_EQ(heard[i].clip, c.musicClip[static_cast<std::size_t>(p.kind)]);
        EXPECT_EQ(heard[i].stave, p.stave);
        // The leading edge of the cursor's trigger has just reached the note's left edge
        // (a note under the cursor's start sounds as the cursor first steps).
        const float noteLeft = column(p.stave, p.column).localPosition().x + 75.0f - 55.0f;
        // The cursor never stands left of 0, so its leading edge is never below 30. A note whose
        // left edge lies before that is expected at 30, not at its own edge.
        EXPECT_NEAR(heard[i].cursorX + 22.0f + 8.0f, std::max(noteLeft, 30.0f), 5.0f);
    }
}

// In a window frames come early and late, and a step is often a frame later than it asked: the
// cursor still keeps 200 units a second, and takes a stave's length over that to cross it.
TEST_F(PlaybackTest, OnIrregularFramesTheCursorKeepsItsSpeed) {
    open();
    useIrregularFrames();
    playOrStop();
    // Timing starts once the cursor has moved, which keeps the initial half-second wait out of the
    // speed.
    ASSERT_TRUE(stepUntil([&] { return cursorX() > 0.0f; }, 120));
    const double from = engine().clock().time();
    const float fromX = cursorX();
    stepSeconds(5.0);
    ASSERT_EQ(staveOfCursor(), 0);
    // The distance is divided by the time the clock really advanced, not by the 5 s asked for,
    // because irregular frames may overshoot.
    EXPECT_NEAR((cursorX() - fromX) / (engine().clock().time() - from), 200.0, 3.0);
    ASSERT_TRUE(stepUntil([&] { return staveOfCursor() == 1; }, 200));
    // It counts as arrived within 10 units of the end.
    const double way = frame(0).rectSize().x - MusicCollider::kArrivedWithin - fromX;
    // At 200 units a second the 0.04 s allowed is worth 8 units of travel.
    EXPECT_NEAR(engine().clock().time() - from, way / 200.0, 0.04);
}

TEST_F(PlaybackTest, StoppingMidwayEmptiesTheBarsAndRewindsToTheFirstStave) {
    MusicControl& c = open();
    playOrStop();
    ASSERT_TRUE(stepUntil([&] { return staveOfCursor() == 1 && cursorX() > 700.0f; }, 60 * 12));
    // The first stave's bar stays full while the second one grows, so both must be wide here for
    // the emptying below to prove anything.
    EXPECT_GT(barWidth(0), 1000.0f);
    EXPECT_GT(barWidth(1), 700.0f);

    playOrStop();
    EXPECT_TRUE(barsEmpty());
    EXPECT_FALSE(c.musicStick->activeSelf());
    EXPECT_EQ(staveOfCursor(), 0);
    EXPECT_EQ(c.musicStick->localPosition().xy(), (Vec2{0.0f, 0.0f}));
    EXPECT_FALSE(c.animationLock);
    EXPECT_EQ(look(), c.buttonPlayImage[0]);
    // One second is longer than the wait before a first step, so a step still scheduled after the
    // stop would move the cursor and show here.
    stepSeconds(1.0);
    EXPECT_FALSE(cursor().isInvoking(MusicCollider::kStepName));
    EXPECT_EQ(c.musicStick->localPosition().xy(), (Vec2{0.0f, 0.0f}));

    playOrStop();
    // The replay waits its half second again: 1.5 s gives one second of movement and 200 units,
    // counted from the first stave.
    stepSeconds(1.5);
    EXPECT_EQ(staveOfCursor(), 0);
    EXPECT_NEAR(cursorX(), 200.0f, 10.0f);
}

TEST_F(PlaybackTest, TwoPressesWithinHalfASecondNeverMoveTheCursor) {
    MusicControl& c = open();
    playOrStop();
    // At 0.1 s the first step is still pending. The 2 s that follow would reveal it if the second
    // press had not cancelled it.
    stepSeconds(0.1);
    playOrStop();
    stepSeconds(2.0);
    EXPECT_EQ(cursorX(), 0.0f);
    EXPECT_FALSE(c.isPlaying);
    EXPECT_EQ(look(), c.buttonPlayImage[0]);
    EXPECT_TRUE(barsEmpty());
}

TEST_F(PlaybackTest, TheTunePlaysTheStavesThereAre) {
    struct Case {
        int staves;
        double seconds;  // from the press to the end
    };
    // The expected times are 14.4 s for two staves, 7.45 s for one, and just the initial 0.5 s
    // wait when there are none.
    for (Case k :
         {Case{2, 0.5 + 2 * 1390.0 / 200.0}, Case{1, 0.5 + 1390.0 / 200.0}, Case{0, 0.5}}) {
        SCOPED_TRACE(k.staves);
        MusicControl& c = open([k](Scene& s) {
            GameObject& lines = *s.roots()[0]->find("MusicScreen/StavesPanel/MusicLines");
            while (lines.childCount() > k.staves) {
                GameObject& extra = *lines.child(lines.childCount() - 1);
                // Detaching the child lowers childCount() at once, which is what lets the loop
                // end, whenever the destruction itself takes effect.
                extra.setParent(nullptr);
                s.engine().destroy(extra);
            }
        });
        ASSERT_EQ(c.frameWidth.size(), static_cast<std::size_t>(k.staves));
        std::set<int> crossed;
        playOrStop();
        const double pressed = engine().clock().time();
        ASSERT_TRUE(stepUntil(
            [&] {
                // Without staves there is no frame to look up, so the count check has to come
                // before staveOfCursor().
                if (c.isPlaying && k.staves > 0) crossed.insert(staveOfCursor());
                return !c.isPlaying;
            },
            60 * 24));
        EXPECT_NEAR(engine().clock().time() - pressed, k.seconds, 0.3);
        EXPECT_EQ(static_cast<int>(crossed.size()), k.staves);
        EXPECT_EQ(look(), c.buttonPlayImage[0]);
    }
}

}  // namespace
}  // namespace bw
