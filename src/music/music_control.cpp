/*
 * Turns trigger reports and the end of a press into one drag at a time: updateHitCollider fills
 * hitCollid, updateActiveCollider tracks the slot under it, and updateEndMove places, deletes or
 * returns the note and empties the hand. The carried picture lives in playerSprite, so a drop
 * copies it before the hand is cleared. start must run before playback, because it gathers the
 * stave lists that PlayButton hands to the cursor. While a tune plays, animationLock stops new
 * pickups and hovers and sends a note still in hand back to its place.
 */
#include "music/music_control.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "music/music_collider.h"

namespace bw {

namespace {

// The note kind written as a palette note's name, or -1 when it is not a whole number.
int kindFromName(const std::string& name) {
    // The whole name has to be digits: "3" gives 3, while "3a" stops before the end and gives -1,
    // as do an empty name, a negative number and one too large for int.
    int k = -1;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, k);
    if (name.empty() || ec != std::errc() || ptr != end || k < 0) return -1;
    return k;
}

// Bounds-checked lookup that returns null for a bad index. The pointer goes into the vector
// itself, so it must not be kept across a change to the list.
template <class T>
const T* entry(const std::vector<T>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

}  // namespace

void setColumnFree(GameObject& column, bool free) {
    for (const auto& slot : column.children())
        if (auto* box = slot->getComponent<BoxCollider2D>()) box->setEnabled(free);
}

// The shortest table decides, so a kind below this count can index all four. With 8 pictures but 7
// drop sounds, kinds 0 to 6 are usable.
int MusicControl::kindCount() const {
    return static_cast<int>(
        std::min({musicNotes.size(), musicClip.size(), pickClip.size(), dropClip.size()}));
}

// The first match wins: if two kinds shared one picture, a placed note of the later kind would be
// lifted as the earlier one.
int MusicControl::kindOfPicture(const Sprite& picture) const {
    if (!picture) return -1;
    auto it = std::find(musicNotes.begin(), musicNotes.end(), picture);
    return it == musicNotes.end() ? -1 : static_cast<int>(it - musicNotes.begin());
}

void MusicControl::start() {
    if (GameObject* player = controlCollid ? &controlCollid->gameObject() : nullptr) {
        playerSprite = player->getComponent<SpriteRenderer>();
        playerCollid = player->getComponent<CircleCollider2D>();
        playerAudio = player->getComponent<AudioSource>();
    } else {
        logWarning("MusicControl: the scene has no player; notes cannot be moved");
    }
    // The relay switches it on while a finger is down.
    if (playerCollid) playerCollid->setEnabled(false);

    // SetLineCollider only appends, so the stave lists have to be empty before it runs or each
    // stave would be listed twice.
    stickParent.clear();
    musicProgress.clear();
    frameWidth.clear();
    noteObjects.clear();

    animationLock = false;
    if (noteObj) noteObj->setActive(false);
    if (musicStick) musicStick->setActive(false);

    insertSceneClip(bgmAudioClip);
    reportActivityStart();
    SetLineCollider();
}

void MusicControl::SetLineCollider() {
    if (!musicLines) {
        logWarning("MusicControl: the scene has no staves");
        return;
    }
    for (const auto& stave : musicLines->children()) {
        GameObject* frame = stave->child(0);
        if (!frame || frame->childCount() < 4 || !frame->hasRect()) {
            logWarning("MusicControl: stave \"" + stave->name() +
                       "\" lacks its frame's columns, grid lines, progress bar or cursor "
                       "holder; it is left out");
            continue;
        }
        // These three lists grow together, after the checks above, so one index means the same
        // stave in each even when an earlier stave was left out.
        musicProgress.emplace_back(frame->child(2));
        stickParent.emplace_back(frame->child(3));
        const float w = frame->rectSize().x;
        frameWidth.push_back(w);

        float x = 0.0f;
        for (const auto& column : frame->child(0)->children()) {
            // For a frame 1400 wide the limit is 1280: columns start at 0, 150 and so on up to
            // 1200, nine in all. The next would start at 1350, so it and any after it are left as
            // they were.
            if (!(x < w - kColumnEndRoom)) break;
            column->setLocalPosition({x, column->localPosition().y, 1.0f});
            column->setActive(true);
            x += kColumnPitch;
        }
    }
}

void MusicControl::clearCache() {
    // An entry can be empty because updateEndMove destroys moved or deleted notes without removing
    // them from this list.
    for (auto& note : noteObjects)
        if (note) engine().destroy(*note);
    noteObjects.clear();
}

// ---------------------------------------------------------------- the relays' reports

void MusicControl::updateStartMove(Vec2) {}

void MusicControl::updateStayMove(Vec2) {}

void MusicControl::updateHitCollider(Collider2D& collision, bool isEnter) {
    // The first note touched stays in hand until updateEndMove resets hitCollid; other notes the
    // finger crosses meanwhile are ignored.
    if (animationLock || !isEnter || hitCollid) return;
    if (collision.gameObject().name() == kPlacedNote)
        liftPlacedNote(collision);
    else
        pickPaletteNote(collision);
}

void MusicControl::liftPlacedNote(Collider2D& note) {
    GameObject& object = note.gameObject();
    auto* image = object.getComponent<Image>();
    const int kind = image ? kindOfPicture(image->sprite) : -1;
    GameObject* slot = object.parent();
    GameObject* column = slot ? slot->parent() : nullptr;
    // Checked before anything changes, so a refused note leaves both the hand and its column
    // untouched.
    if (kind < 0 || kind >= kindCount() || !column) {
        logWarning(
            "MusicControl: a placed note shows no note kind's picture or sits in no "
            "column; it stays where it is");
        return;
    }
    hitCollid = &note;
    carry(image->sprite);
    curNoteIndex = kind;
    previousLine = column;
    // The column's boxes were switched off when the note was placed. They must be on again for the
    // note to be dropped back into this column.
    setColumnFree(*column, true);
    object.setActive(false);  // no pick sound for a lifted note
}

void MusicControl::pickPaletteNote(Collider2D& note) {
    GameObject& object = note.gameObject();
    const int kind = kindFromName(object.name());
    if (kind < 0 || kind >= kindCount()) {
        logWarning("MusicControl: palette note \"" + object.name() +
                   "\" is not a note kind from 0 to " + std::to_string(kindCount() - 1) +
                   "; it is not picked up");
        return;
    }
    hitCollid = &note;
    curNoteIndex = kind;
    carry(*entry(musicNotes, kind));
    playPlayerSound(pickClip, kind);
    object.setActive(false);  // shown again at its place when the press ends
}

void MusicControl::updateActiveCollider(Collider2D& collision, bool isEnter) {
    // Done even while locked or empty-handed, so the list still matches the real overlaps when a
    // note is next carried. Removing the slot before appending it also prevents duplicates and
    // makes a re-entered slot the newest.
    std::erase_if(slotsUnderPlayer_,
                  [&](const Ref<Collider2D>& s) { return !s || s == &collision; });
    if (isEnter) slotsUnderPlayer_.emplace_back(&collision);
    if (animationLock) return;

    if (!isEnter) {
        // A late leave of a slot already left behind changes nothing.
        if (placeCollid && placeCollid != &collision) return;
        clearHover();
        if (!hitCollid) return;
        // Searched from the newest back. Disabled boxes belong to taken columns and are passed
        // over, which keeps a column to one note.
        for (auto it = slotsUnderPlayer_.rbegin(); it != slotsUnderPlayer_.rend(); ++it)
            if (*it && (*it)->enabled()) return hover(**it);
        return;
    }
    if (!hitCollid) return;
    hover(collision);
}

void MusicControl::hover(Collider2D& slot) {
    placeCollid = &slot;
    enterActiveZone = true;
    GameObject& slotObject = slot.gameObject();
    GameObject* column = slotObject.parent();
    GameObject* container = column ? column->parent() : nullptr;
    GameObject* frame = container ? container->parent() : nullptr;
    GameObject* layer = frame ? frame->child(1) : nullptr;
    // The slot is already recorded above, so without a marker or layer the drop still works; only
    // the highlight is absent.
    if (!gridLine || !layer) return;
    gridLine->setParent(layer);
    const Vec3 c = column->localPosition();
    // A slot's position is relative to its column, so the two x values are added to place the
    // marker in the layer: a column at 300 with a slot at 75 gives 375.
    gridLine->setLocalPosition({c.x + slotObject.localPosition().x, c.y, 1.0f});
    // The marker's first child, when it has one, marks the slot itself.
    if (GameObject* mark = gridLine->child(0))
        mark->setLocalPosition({0.0f, slotObject.localPosition().y, 0.0f});
    gridLine->setActive(true);
}

void MusicControl::clearHover() {
    placeCollid.reset();
    enterActiveZone = false;
    if (gridLine) gridLine->setActive(false);
}

void MusicControl::updateEndMove(Vec2, bool isDrag) {
    GameObject* carried = hitCollid ? &hitCollid->gameObject() : nullptr;
    const bool hovering = enterActiveZone && placeCollid;
    // A quick tap on a placed note can end before its freed slot reports the finger; a tap
    // never deletes.
    const bool tappedInPlace = carried && carried->name() == kPlacedNote && !isDrag && !hovering;
    if (carried && (animationLock || tappedInPlace)) {
        putBack(*carried);
    } else if (carried) {
        // A move is a fresh copy in the new slot followed by the destruction of the lifted
        // original. Released over no slot, the original is destroyed without a copy, which is how
        // a note is deleted. A palette note is just shown again.
        if (hovering) placeNote(placeCollid->gameObject());
        if (gridLine) gridLine->setActive(false);
        if (carried->name() == kPlacedNote)
            engine().destroy(*carried);
        else
            carried->setActive(true);
    }
    // Has to follow placeNote, which reads the picture from playerSprite. It also runs when
    // nothing was carried.
    carry(nullptr);
    hitCollid.reset();
}

void MusicControl::carry(const Sprite& note) {
    // A null picture means an empty hand and gives size zero. Otherwise a picture 100 wide is
    // drawn 120 wide.
    const Vec2 lifted = note ? note->size() * kLiftScale : Vec2{};
    for (SpriteRenderer* r : {playerSprite.get(), noteShadow.get()}) {
        if (!r) continue;
        r->sprite = note;
        r->size = lifted;
    }
    lateUpdate();  // seen lifted in the frame it is picked up, before the finger moves
}

void MusicControl::lateUpdate() {
    if (!noteShadow || !playerSprite) return;
    const Vec3 at = playerSprite->gameObject().position();
    // With the player at (300, 400) the shadow sits at (310, 386), at the same depth.
    noteShadow->gameObject().setPosition({at.x + kShadowOffset.x, at.y + kShadowOffset.y, at.z});
}

void MusicControl::placeNote(GameObject& slot) {
    GameObject* column = slot.parent();
    if (!noteObj || !column) return;
    GameObject& note = noteObj->clone(slot);
    // The name is what later tells a placed note from a palette note, both when it is touched and
    // when it is released.
    note.setName(kPlacedNote);
    if (auto* image = note.getComponent<Image>()) {
        image->sprite = playerSprite ? playerSprite->sprite : nullptr;
        // Sized from the picture itself, so the enlargement used while carrying does not carry
        // over to the placed note.
        image->setNativeSize();
    }
    if (auto* audio = note.getComponent<AudioSource>())
        if (const auto* clip = entry(musicClip, curNoteIndex)) audio->setClip(*clip);
    noteObjects.emplace_back(&note);
    note.setActive(true);
    setColumnFree(*column, false);
    playPlayerSound(dropClip, curNoteIndex);
    enterActiveZone = false;
}

void MusicControl::putBack(GameObject& carried) {
    if (carried.name() == kPlacedNote) {
        GameObject* slot = carried.parent();
        // Undoes the freeing done by liftPlacedNote; otherwise the column would accept a second
        // note beside this one.
        if (GameObject* column = slot ? slot->parent() : nullptr) setColumnFree(*column, false);
    }
    carried.setActive(true);
    clearHover();
}

void MusicControl::playPlayerSound(const std::vector<std::shared_ptr<AudioClip>>& clips, int kind) {
    if (!playerAudio) return;
    const auto* clip = entry(clips, kind);
    // Set even when there is no clip, so the source does not keep the sound of the previous kind.
    playerAudio->setClip(clip ? *clip : nullptr);
    if (!playerAudio->clip()) return;  // no sound set for this kind
    playerAudio->stop();
    playerAudio->play();
}

// ---------------------------------------------------------------- playback

void MusicControl::PlayButton(Button& button) {
    auto* cursor = musicStick ? musicStick->getComponent<MusicCollider>() : nullptr;
    if (!cursor) {
        logWarning("MusicControl: the scene has no playback cursor; the tune cannot play");
        return;
    }
    playButton = &button;
    // One button both starts and stops. The lock and the button's look are derived from the new
    // value, so the flip comes first.
    isPlaying = !isPlaying;
    animationLock = isPlaying;
    showLook(button);
    cursor->PreparePlayMusic(stickParent, frameWidth, musicProgress, isPlaying);
    musicStick->setActive(isPlaying);
}

void MusicControl::SetAnimationUnlock() {
    animationLock = false;
    if (musicStick) musicStick->setActive(false);
    isPlaying = false;  // only the end of a playing tune calls this
    // The button was remembered by PlayButton, since the end of a tune arrives without one. The
    // look depends on isPlaying, which must already be false here.
    if (playButton) showLook(*playButton);
}

void MusicControl::showLook(Button& button) {
    auto* image = button.gameObject().getComponent<Image>();
    const auto* look = entry(buttonPlayImage, isPlaying ? 1 : 0);
    if (image && look) image->sprite = *look;
}

}  // namespace bw
