#pragma once

#include <memory>
#include <vector>

#include "engine/core/audio.h"
#include "engine/core/audio_clip.h"
#include "engine/core/object.h"
#include "engine/core/physics.h"
#include "engine/core/picture.h"
#include "engine/core/ref.h"
#include "engine/core/sprite_renderer.h"
#include "engine/ui/button.h"
#include "music/player_utils.h"
#include "music/relay_interfaces.h"
#include "shell/activity_control.h"

namespace bw {

// The music composer's controller, on the scene's root object. Notes are dragged from the
// palette into the slots of the staves' columns (one note a column), lifted again to move or
// delete them, and played back by the cursor; placement is frozen while the tune plays.
//
// The scene's layout: each child of musicLines is a stave; its child 0 is the stave frame,
// whose children are the column container, the grid-line layer, the progress bar and the
// cursor holder, in that order. A column's children are its slots ("ActiveZone", box trigger).
// Palette notes ("HitZone") are named by their note kind.
class MusicControl : public ActivityControlOf<MusicControl>,
                     public IControlMoveUtils,
                     public IControlCollidUtils {
  public:
    static constexpr const char* kLevelName = "Music";
    static constexpr const char* kScreenName = "MusicScreen";
    static constexpr const char* kPlacedNote = "NoteItem";
    static constexpr float kColumnPitch = 150.0f;
    // A column is used only when it starts more than this before the frame's right end.
    static constexpr float kColumnEndRoom = 120.0f;
    // A note in hand is lifted off the page: a little larger, over its shadow.
    static constexpr float kLiftScale = 1.2f;
    static constexpr Vec2 kShadowOffset{10.0f, -14.0f};

    MusicControl() : ActivityControlOf(kLevelName, kScreenName) {}
    // The objects and components this one refers to, for its copies.
    template <class F>
    void forEachReference(F&& f) {
        f(controlCollid);
        f(musicLines);
        f(gridLine);
        f(noteObj);
        f(musicStick);
        f(hitCollid);
        f(placeCollid);
        f(previousLine);
        f(playerSprite);
        f(noteShadow);
        f(playerCollid);
        f(playerAudio);
        f(playButton);
        for (auto& ref : stickParent)
            f(ref);
        for (auto& ref : musicProgress)
            f(ref);
        for (auto& ref : noteObjects)
            f(ref);
        for (auto& ref : slotsUnderPlayer_)
            f(ref);
    }

    // Set with the scene.
    Ref<PlayerUtils> controlCollid;
    Ref<GameObject> musicLines;
    Ref<GameObject> gridLine;
    Ref<GameObject> noteObj;
    Ref<GameObject> musicStick;
    std::vector<Sprite> musicNotes;       // by note kind
    std::vector<Sprite> buttonPlayImage;  // [0] play, [1] stop
    std::vector<std::shared_ptr<AudioClip>> musicClip;
    std::vector<std::shared_ptr<AudioClip>> pickClip;
    std::vector<std::shared_ptr<AudioClip>> dropClip;
    std::shared_ptr<AudioClip> bgmAudioClip;

    // The note in hand (a palette note or a lifted placed note) and the slot under it.
    Ref<Collider2D> hitCollid;
    Ref<Collider2D> placeCollid;
    Ref<GameObject> previousLine;  // the column of the placed note lifted last
    Ref<SpriteRenderer> playerSprite;
    Ref<SpriteRenderer> noteShadow;  // set with the scene; drawn just under the carried note
    Ref<CircleCollider2D> playerCollid;
    Ref<AudioSource> playerAudio;
    bool animationLock = false;
    bool enterActiveZone = false;
    // Per stave, in stave order.
    std::vector<float> frameWidth;
    std::vector<Ref<GameObject>> stickParent;
    std::vector<Ref<GameObject>> musicProgress;
    // Every note placed during this visit, in order; destroyed ones stay listed.
    std::vector<Ref<GameObject>> noteObjects;
    int curNoteIndex = 0;
    bool isPlaying = false;
    Ref<Button> playButton;

    void start() override;
    void lateUpdate() override;
    void SetLineCollider();
    void clearCache() override;

    void updateStartMove(Vec2 click) override;
    void updateStayMove(Vec2 click) override;
    void updateEndMove(Vec2 click, bool isDrag) override;
    void updateHitCollider(Collider2D& collision, bool isEnter) override;
    void updateActiveCollider(Collider2D& collision, bool isEnter) override;

    void PlayButton(Button& button);
    void SetAnimationUnlock();

    // The note kinds every table has an entry for.
    int kindCount() const;
    // The kind whose picture this is, or -1.
    int kindOfPicture(const Sprite& picture) const;

  private:
    void carry(const Sprite& note);
    void liftPlacedNote(Collider2D& note);
    void pickPaletteNote(Collider2D& note);
    void hover(Collider2D& slot);
    void clearHover();
    void placeNote(GameObject& slot);
    // A release while the tune plays, or a tap on a placed note: it goes back where it was.
    void putBack(GameObject& carried);
    void playPlayerSound(const std::vector<std::shared_ptr<AudioClip>>& clips, int kind);
    void showLook(Button& button);

    // Slots the player's trigger overlaps now, oldest first: when the hovered one is left, the
    // newest of the others is hovered instead.
    std::vector<Ref<Collider2D>> slotsUnderPlayer_;
};

// Switches the box triggers of every slot of a column on (free) or off (taken).
void setColumnFree(GameObject& column, bool free);

}  // namespace bw
