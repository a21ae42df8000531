/*
 * Plays the music composer with pointer events and follows a note on its way: pressed in the
 * palette or in its slot, shown in the hand by the player sprite, then placed, put back or deleted
 * on release. Slots tell the controller when the note enters or leaves them, and a release acts on
 * the slot last found to be under it. A column takes one note; while it is taken its slots aren't
 * all enabled, so tests check columnFree() together with noteIn(). After a release nothing may be
 * left in the hand: hitCollid and the sprite's picture are empty again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fakes/recording_analytics.h"
#include "music/music_control.h"
#include "music/music_fixture.h"

namespace bw {
namespace {

using testing::MusicTest;

TEST_F(MusicTest, OpeningLaysOutTheStavesAndReportsTheActivity) {
    MusicControl& c = open();
    EXPECT_EQ(analytics().countEvent(analytics::kEventLevelStart, "Music"), 1);
    EXPECT_EQ(analytics().countEvent(analytics::kEventScreenView, "MusicScreen"), 1);
    EXPECT_EQ(c.frameWidth, (std::vector<float>{1400.0f, 1400.0f, 1400.0f}));
    ASSERT_EQ(c.stickParent.size(), 3u);
    ASSERT_EQ(c.musicProgress.size(), 3u);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        // The controller finds the parts of a stave by child number: 0 holds the columns, 2 is the
        // progress mark and 3 the parent of the stick. A reordered frame would break it.
        EXPECT_EQ(c.stickParent[static_cast<std::size_t>(s)].get(), frame(s).child(3));
        EXPECT_EQ(c.musicProgress[static_cast<std::size_t>(s)].get(), frame(s).child(2));
        GameObject& columns = *frame(s).child(0);
        for (int i = 0; i < columns.childCount(); ++i) {
            // Columns start 150 apart. In a frame of 1400 the ninth starts at 1200, with 200 left;
            // the tenth would start at 1350, with only 50, and stays off.
            EXPECT_EQ(columns.child(i)->activeSelf(), i < 9) << i;
            if (i < 9) {
                EXPECT_FLOAT_EQ(columns.child(i)->localPosition().x, 150.0f * i) << i;
            }
        }
    }
    EXPECT_FALSE(c.noteObj->activeSelf());
    EXPECT_FALSE(c.musicStick->activeSelf());
    EXPECT_FALSE(c.gridLine->activeSelf());
    EXPECT_FALSE(c.playerCollid->enabled());
    EXPECT_EQ(c.kindCount(), 8);
    EXPECT_EQ(pictureOf(playButton()), c.buttonPlayImage[0]);
}

TEST_F(MusicTest, AColumnIsUsedOnlyWhenItStartsMoreThan120BeforeTheFrameEnds) {
    MusicControl& c = open();
    // Column i starts at 150 * i and is used if more than 120 is left after that. At width 270
    // column 1 has exactly 120 left and stays off, giving 1; at 271 it is used, giving 2. At 120
    // not even column 0 fits, and 5000 is held to the 10 columns there are.
    struct Case {
        float width;
        int columns;
    };
    // The container has 10 columns.
    for (Case k : {Case{1000, 6}, Case{1200, 8}, Case{1400, 9}, Case{270, 1}, Case{271, 2},
                   Case{121, 1}, Case{120, 0}, Case{40, 0}, Case{5000, 10}}) {
        SCOPED_TRACE(k.width);
        for (int s = 0; s < 3; ++s) {
            frame(s).setSizeDelta({k.width, frame(s).sizeDelta().y});
            for (const auto& col : frame(s).child(0)->children())
                col->setActive(false);
        }
        // Emptied, and the columns switched off above, so that whatever is found afterwards was
        // put there by this call and not by the opening of the scene.
        c.frameWidth.clear();
        c.stickParent.clear();
        c.musicProgress.clear();
        c.SetLineCollider();
        int used = 0;
        for (const auto& col : frame(1).child(0)->children())
            used += col->activeSelf() ? 1 : 0;
        EXPECT_EQ(used, k.columns);
        EXPECT_EQ(c.frameWidth.back(), k.width);
    }
}

TEST_F(MusicTest, APaletteNoteIsCarriedAndDroppedIntoASlot) {
    MusicControl& c = open();
    GameObject& note = paletteNote(2);
    GameObject& target = slot(1, 3, 0);

    press(centreOf(note), 0);
    // hitCollid names the thing in hand. The palette note itself only hides; what moves with the
    // finger is the player sprite wearing its picture.
    EXPECT_EQ(c.hitCollid.get(), note.getComponent<Collider2D>());
    EXPECT_FALSE(note.activeSelf());
    EXPECT_EQ(c.playerSprite->sprite, c.musicNotes[2]);
    // Lifted at once, before any move: larger than the palette note, over its shadow.
    EXPECT_GT(c.playerSprite->drawnSize().x, note.rectSize().x * 1.1f);
    EXPECT_EQ(c.noteShadow->sprite, c.musicNotes[2]);
    EXPECT_EQ(c.noteShadow->gameObject().position().xy(),
              c.playerSprite->gameObject().position().xy() + MusicControl::kShadowOffset);
    EXPECT_LT(c.noteShadow->gameObject().siblingIndex(),
              c.playerSprite->gameObject().siblingIndex());
    EXPECT_EQ(playerAudio().clip(), c.pickClip[2]);
    EXPECT_TRUE(playerAudio().isPlaying());
    // A second note touched while one is carried does nothing.
    c.updateHitCollider(*paletteNote(5).getComponent<Collider2D>(), true);
    // The first note keeps the hand and the second stays visible, so a hand holds one note at a
    // time.
    EXPECT_EQ(c.hitCollid.get(), note.getComponent<Collider2D>());
    EXPECT_TRUE(paletteNote(5).activeSelf());

    move(centreOf(target), 0);
    EXPECT_TRUE(c.enterActiveZone);
    EXPECT_EQ(c.placeCollid.get(), target.getComponent<Collider2D>());
    ASSERT_TRUE(c.gridLine->activeInHierarchy());
    // The one grid line is moved into the stave under the note, below child 1 of its frame, and
    // lined up with the column.
    EXPECT_EQ(c.gridLine->parent(), frame(1).child(1));
    EXPECT_FLOAT_EQ(c.gridLine->position().x, centreOf(target).x);

    release(centreOf(target), 0);
    stepFrames(1);
    GameObject* placed = noteIn(target);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(pictureOf(*placed), c.musicNotes[2]);
    // A placed note takes its picture's own size, not the enlarged one it had in the hand.
    EXPECT_EQ(placed->sizeDelta(), c.musicNotes[2]->size());
    EXPECT_EQ(placed->getComponent<AudioSource>()->clip(), c.musicClip[2]);
    EXPECT_EQ(centreOf(*placed).x, centreOf(target).x);
    EXPECT_EQ(playerAudio().clip(), c.dropClip[2]);
    EXPECT_TRUE(playerAudio().isPlaying());
    // One note takes the whole column, not just the slot it lies in.
    EXPECT_FALSE(columnFree(column(1, 3)));
    // The palette note comes back after the drop, so the same kind can be placed again.
    EXPECT_TRUE(note.activeSelf());
    EXPECT_FALSE(c.hitCollid);
    EXPECT_FALSE(c.playerSprite->sprite);
    EXPECT_FALSE(c.noteShadow->sprite);
    EXPECT_FALSE(c.gridLine->activeSelf());
    EXPECT_FALSE(c.enterActiveZone);
    ASSERT_EQ(c.noteObjects.size(), 1u);
    EXPECT_EQ(c.noteObjects[0].get(), placed);
}

TEST_F(MusicTest, APaletteNoteLetGoAnywhereButOverAFreeSlotGoesBackSilently) {
    MusicControl& c = open();
    carry(paletteNote(0), slot(0, 2, 1));  // takes column 2 of the first stave
    // Halfway between the last slot of the first stave and the first slot of the second, in a free
    // column: near to slots but over none.
    const Vec2 between{centreOf(slot(0, 4, 2)).x,
                       (centreOf(slot(0, 4, 2)).y + centreOf(slot(1, 4, 0)).y) * 0.5f};
    const std::vector<std::pair<const char*, Vec2>> places = {
        {"nowhere", kNowhere},
        {"between two staves", between},
        {"the palette", centreOf(paletteNote(6))},
        {"a taken column", centreOf(slot(0, 2, 2))},
    };
    for (const auto& [where, at] : places) {
        SCOPED_TRACE(where);
        carry(centreOf(paletteNote(4)), at);
        EXPECT_TRUE(paletteNote(4).activeSelf());
        EXPECT_EQ(placedCount(), 1);
        // The player's clip is still the one from picking up kind 4; a drop would have replaced
        // it.
        EXPECT_EQ(playerAudio().clip(), c.pickClip[4]);  // no drop sound
        EXPECT_FALSE(c.hitCollid);
        EXPECT_FALSE(c.playerSprite->sprite);
    }
    EXPECT_NE(noteIn(slot(0, 2, 1)), nullptr);
    EXPECT_EQ(c.noteObjects.size(), 1u);
}

TEST_F(MusicTest, APlacedNoteDraggedOffTheStavesIsDeletedAndItsColumnFreed) {
    MusicControl& c = open();
    carry(paletteNote(3), slot(2, 0, 0));
    carry(paletteNote(5), slot(2, 1, 2));
    // A Ref turns empty when its object is destroyed, which is what the test checks later. A plain
    // pointer would be left dangling.
    Ref<GameObject> first = noteIn(slot(2, 0, 0));
    ASSERT_TRUE(first);

    press(centreOf(*first), 0);
    EXPECT_EQ(c.hitCollid.get(), first->getComponent<Collider2D>());
    EXPECT_EQ(c.playerSprite->sprite, c.musicNotes[3]);
    EXPECT_EQ(c.curNoteIndex, 3);
    EXPECT_EQ(c.previousLine.get(), &column(2, 0));
    // The column is freed as soon as the note is lifted, not on release, so the note can be
    // dropped back where it came from. previousLine remembers the column for a note that has to be
    // put back.
    EXPECT_TRUE(columnFree(column(2, 0)));
    EXPECT_NE(playerAudio().clip(), c.pickClip[3]);  // lifting makes no pick sound
    move(kNowhere, 0);
    release(kNowhere, 0);
    stepFrames(1);

    EXPECT_FALSE(first);
    EXPECT_TRUE(columnFree(column(2, 0)));
    EXPECT_EQ(placedCount(), 1);
    // The list may hold entries whose object is gone, so its size isn't the number of notes on the
    // staves. clearCache() below has to cope with such an entry.
    EXPECT_EQ(c.noteObjects.size(), 2u);  // the deleted one stays listed
    EXPECT_TRUE(paletteNote(3).activeSelf());

    // The way home destroys the rest.
    Ref<GameObject> second = noteIn(slot(2, 1, 2));
    c.clearCache();
    stepFrames(1);
    EXPECT_FALSE(second);
    EXPECT_TRUE(c.noteObjects.empty());
}

TEST_F(MusicTest, AMovedNoteKeepsItsPictureClipAndDropSound) {
    MusicControl& c = open();
    carry(paletteNote(6), slot(0, 1, 1));
    // Without this second note, a move that used the last kind in hand instead of the moved note's
    // own kind would still pass.
    carry(paletteNote(1), slot(0, 7, 0));  // the kind in hand is now 1
    carry(*noteIn(slot(0, 1, 1)), slot(2, 5, 2));

    EXPECT_EQ(noteIn(slot(0, 1, 1)), nullptr);
    EXPECT_TRUE(columnFree(column(0, 1)));
    GameObject* moved = noteIn(slot(2, 5, 2));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(pictureOf(*moved), c.musicNotes[6]);
    EXPECT_EQ(moved->getComponent<AudioSource>()->clip(), c.musicClip[6]);
    EXPECT_EQ(playerAudio().clip(), c.dropClip[6]);
    EXPECT_TRUE(playerAudio().isPlaying());
    EXPECT_FALSE(columnFree(column(2, 5)));
    EXPECT_EQ(placedCount(), 2);

    // Put back where it was lifted: the same column is taken again.
    carry(*moved, slot(2, 5, 0));
    // Slot 0 in place of slot 2 of the same column. The note's own former place must not count as
    // taken, yet the column has to be taken again afterwards.
    EXPECT_NE(noteIn(slot(2, 5, 0)), nullptr);
    EXPECT_FALSE(columnFree(column(2, 5)));
    EXPECT_EQ(placedCount(), 2);
}

TEST_F(MusicTest, ATapOnAPlacedNoteLeavesItInItsSlot) {
    MusicControl& c = open();
    carry(paletteNote(3), slot(0, 4, 1));
    Ref<GameObject> note = noteIn(slot(0, 4, 1));
    ASSERT_TRUE(note);
    // Released in the frame after the press, before the freed slot reports the finger.
    tap(centreOf(*note), 0);
    stepFrames(1);
    // The Ref still holds, so a quick tap puts back the same object and doesn't destroy it and
    // make another.
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->activeSelf());
    EXPECT_FALSE(columnFree(column(0, 4)));
    EXPECT_FALSE(c.hitCollid);
    EXPECT_FALSE(c.playerSprite->sprite);

    // A slower tap drops it back through its slot.
    press(centreOf(*note), 0);
    // Three frames give the freed slot time to report the note above it, so this release is an
    // ordinary drop. The result is looked up through the slot, as the drop may have made a new
    // note.
    stepFrames(3);
    release(centreOf(slot(0, 4, 1)), 0);
    stepFrames(1);
    EXPECT_NE(noteIn(slot(0, 4, 1)), nullptr);
    EXPECT_EQ(placedCount(), 1);
    EXPECT_FALSE(columnFree(column(0, 4)));
}

TEST_F(MusicTest, APaletteNoteNamedByNoKindIsNotPickedUp) {
    MusicControl& c = open();
    // The whole name must be a number from 0 to 7. "8" is one past the last kind, while "2.5" and
    // "3 " begin with a good digit and would get through a reader that stops at the first odd
    // character.
    for (const char* name : {"x", "8", "-1", "", "2.5", "3 "}) {
        SCOPED_TRACE(name);
        GameObject& note = paletteNote(2);
        note.setName(name);
        logs().clear();
        carry(centreOf(note), centreOf(slot(1, 4, 1)));
        EXPECT_EQ(logs().count("is not a note kind"), 1);
        EXPECT_TRUE(note.activeSelf());
        EXPECT_FALSE(c.hitCollid);
        EXPECT_EQ(placedCount(), 0);
        // paletteNote() finds a note by its name, so the next round can only find this one if it
        // is called 2 again.
        note.setName("2");
    }
}

// A second finger starts the tune while the first carries a note; its release puts the note
// back where it was.
TEST_F(MusicTest, ANoteCarriedWhenPlaybackStartsIsPutBack) {
    for (bool placed : {false, true}) {
        SCOPED_TRACE(placed ? "a lifted placed note" : "a palette note");
        // Opened anew for each round, so the second starts without a running tune or notes from
        // the first.
        MusicControl& c = open();
        if (placed) carry(paletteNote(7), slot(1, 2, 1));
        GameObject& carried = placed ? *noteIn(slot(1, 2, 1)) : paletteNote(7);
        Ref<GameObject> kept(&carried);

        press(centreOf(carried), 0);
        // The note is held over a free slot, where a release would normally place it. That it
        // isn't placed there is therefore due to the playback.
        move(centreOf(slot(1, 6, 0)), 0);
        ASSERT_TRUE(c.enterActiveZone);
        tap(centreOf(playButton()), 1);
        ASSERT_TRUE(c.animationLock);
        release(centreOf(slot(1, 6, 0)), 0);
        stepFrames(1);

        ASSERT_TRUE(kept);
        EXPECT_TRUE(carried.activeSelf());
        EXPECT_EQ(noteIn(slot(1, 6, 0)), nullptr);
        EXPECT_EQ(placedCount(), placed ? 1 : 0);
        if (placed) {
            // A lifted note had freed its column, so putting it back has to take the column again,
            // or a second note could be dropped there.
            EXPECT_FALSE(columnFree(column(1, 2)));
        }
        EXPECT_FALSE(c.hitCollid);
        EXPECT_FALSE(c.playerSprite->sprite);
        EXPECT_FALSE(c.enterActiveZone);
        EXPECT_FALSE(c.gridLine->activeSelf());
    }
}

// Slot reports straight into the controller, in the orders the physics may deliver them when
// a note moves up or down a column.
TEST_F(MusicTest, TheSlotHoveredIsTheOneTheNoteIsOver) {
    struct Case {
        const char* reports;  // +A enters slot A, -A leaves it
        int hovered;          // slot of column 4 on stave 1, or -1 for none
    };
    const Case cases[] = {
        {"+1 -1 +0", 0},     // in order
        {"+1 +0 -1", 0},     // the old slot's leave comes after the new one's enter
        {"+1 +0 -0", 1},     // back off the new slot, still over the old one
        {"+1 -1", -1},       // off every slot
        {"+0 +1 +2 -2", 1},  // the newest of the slots still under the note
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reports);
        MusicControl& c = open();
        press(centreOf(paletteNote(1)), 0);
        std::string r = k.reports;
        // A report is a sign and a digit, with a space between reports, hence steps of 3. "+1 -1
        // +0" is read at 0, 3 and 6, and the last one needs no space after it.
        for (std::size_t i = 0; i + 1 < r.size(); i += 3)
            c.updateActiveCollider(*slot(1, 4, r[i + 1] - '0').getComponent<Collider2D>(),
                                   r[i] == '+');
        if (k.hovered < 0) {
            EXPECT_FALSE(c.enterActiveZone);
            EXPECT_FALSE(c.gridLine->activeSelf());
        } else {
            EXPECT_EQ(c.placeCollid.get(), slot(1, 4, k.hovered).getComponent<Collider2D>());
            EXPECT_TRUE(c.gridLine->activeSelf());
        }
        // The finger never left the palette, so where the note lands is decided by the reported
        // slots alone and not by the point of release.
        release(centreOf(paletteNote(1)), 0);
        stepFrames(1);
        // Checks the three slots of the column: the hovered one holds the note and the others are
        // empty. For -1 no slot matches, so none may hold one.
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(noteIn(slot(1, 4, s)) != nullptr, s == k.hovered) << s;
    }
}

}  // namespace
}  // namespace bw
