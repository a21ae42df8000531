/*
 * Plays a tune by sweeping a cursor along the staves one after another, sounding the notes it
 * touches. PreparePlayMusic takes the staves' lists and must run first; when playing, it schedules
 * StartPlayMusic, which moves the cursor one step and schedules itself again until the last stave
 * is done. The music controller on the root is then told that playback is over.
 */
#include "music/music_collider.h"

#include <algorithm>

#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "music/music_control.h"
#include "music/player_utils.h"

namespace bw {

void MusicCollider::awake() {
    musiccontrol = gameObject().root().getComponent<MusicControl>();
}

// The shortest list sets the count, so an index below it is valid in all three.
int MusicCollider::staveCount() const {
    return static_cast<int>(std::min({frameWidth.size(), stickParent.size(), musicProgress.size(),
                                      static_cast<std::size_t>(kMaxStaves)}));
}

void MusicCollider::PreparePlayMusic(const std::vector<Ref<GameObject>>& stick,
                                     const std::vector<float>& width,
                                     const std::vector<Ref<GameObject>>& progress, bool isPlaying) {
    count = 0;
    animationCount = 0;
    stickParent = stick;
    frameWidth = width;
    musicProgress = progress;
    emptyBars();
    // The bar is this much wider than the cursor's x: a 40-wide cursor gives 30, so at x = 100 the
    // bar is 130.
    stickWidth = gameObject().rectSize().x - 10.0f;
    if (staveCount() > 0)
        enterStave(0);
    else
        logWarning("MusicCollider: there are no staves to play");
    logInfo(std::string("is playing ") + (isPlaying ? "True" : "False"));
    pace_.restart();
    // When not playing, the cursor and bars are still reset, but the pending step is dropped.
    if (isPlaying)
        invoke(kStepName, kFirstStepDelay);
    else
        cancelInvoke(kStepName);
}

void MusicCollider::enterStave(int stave) {
    endPos = {frameWidth[static_cast<std::size_t>(stave)], 0.0f, 0.0f};
    GameObject& self = gameObject();
    // With no holder the cursor keeps its old parent, yet still restarts at zero.
    if (GameObject* holder = stickParent[static_cast<std::size_t>(stave)].get())
        self.setParent(holder);
    self.setLocalPosition({0.0f, 0.0f, 0.0f});
}

void MusicCollider::emptyBars() {
    for (auto& bar : musicProgress)
        if (bar) bar->setSizeWithCurrentAnchors(Axis::Horizontal, 0.0f);
}

void MusicCollider::StartPlayMusic() {
    // Keeps a single step pending, even if this is called directly.
    cancelInvoke(kStepName);
    const int staves = staveCount();
    GameObject& self = gameObject();
    if (count < staves) {
        // A stave's first step moves nothing; every later one goes as far as the cursor's speed
        // takes it in the time since the step before.
        animationCount = speed * pace_.step(engine().clock());
        const Vec2 at = self.localPosition().xy();
        const Vec2 to = endPos.xy();
        const Vec2 way = to - at;
        const float distance = way.length();
        // Stops at the end instead of overshooting, and avoids dividing by a zero distance. With
        // 300 to go and a step of 6, it moves 6/300 of the way.
        const Vec2 next = distance <= animationCount ? to : at + way * (animationCount / distance);
        self.setLocalPosition({next.x, next.y, 0.0f});
        if (GameObject* bar = musicProgress[static_cast<std::size_t>(count)].get())
            bar->setSizeWithCurrentAnchors(Axis::Horizontal, next.x + stickWidth);
        if ((endPos - self.localPosition()).length() >= kArrivedWithin) {
            invoke(kStepName, StepPace::frameDelay(engine().clock()));
            return;
        }
        animationCount = 0;
        // Time spent on the finished stave must not count towards the next one.
        pace_.restart();
        self.setLocalPosition(endPos);
        ++count;
        if (count < staves) {
            enterStave(count);
            invoke(kStepName, StepPace::frameDelay(engine().clock()));
            return;
        }
    }
    // The last stave is done (or there was none): the tune is over.
    count = 0;
    animationCount = 0;
    pace_.restart();
    self.setLocalPosition(endPos);
    emptyBars();
    if (musiccontrol)
        musiccontrol->SetAnimationUnlock();
    else
        logWarning("MusicCollider: no music controller on the root; playback cannot end");
}

void MusicCollider::onTriggerEnter2D(Collider2D& other) {
    GameObject& note = other.gameObject();
    // Only objects tagged as hit zones sound, each through its own audio source.
    if (!note.compareTag(PlayerUtils::kHitZone)) return;
    if (auto* audio = note.getComponent<AudioSource>()) audio->play();
}

}  // namespace bw
