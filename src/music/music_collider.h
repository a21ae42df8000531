#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/physics.h"
#include "engine/core/ref.h"
#include "engine/core/step_pace.h"

namespace bw {

class MusicControl;

// The playback cursor: crosses the staves one after another at a steady speed, one step a
// frame as a chain of timed calls, widening each stave's progress bar behind it, and sounds
// every placed note its trigger reaches.
class MusicCollider : public ComponentOf<MusicCollider>, public TriggerHandler {
  public:
    static constexpr const char* kStepName = "StartPlayMusic";
    static constexpr float kFirstStepDelay = 0.5f;
    static constexpr float kArrivedWithin = 10.0f;
    static constexpr int kMaxStaves = 3;

    MusicCollider() { registerOp(kStepName, &MusicCollider::StartPlayMusic); }
    // The objects and components this one refers to, for its copies.
    template <class F>
    void forEachReference(F&& f) {
        f(musiccontrol);
        for (auto& s : stickParent)
            f(s);
        for (auto& p : musicProgress)
            f(p);
    }

    Vec3 endPos;               // the target on the current stave, in its cursor holder
    float animationCount = 0;  // how far the step under way may go
    float speed = 200.0f;      // holder units a second
    int count = 0;             // the stave being crossed
    std::vector<float> frameWidth;
    std::vector<Ref<GameObject>> stickParent;
    std::vector<Ref<GameObject>> musicProgress;
    Ref<MusicControl> musiccontrol;
    float stickWidth = 0;

    void awake() override;

    // Rewinds the cursor and empties the bars; starts the steps when isPlaying, else cancels
    // them.
    void PreparePlayMusic(const std::vector<Ref<GameObject>>& stick,
                          const std::vector<float>& width,
                          const std::vector<Ref<GameObject>>& progress, bool isPlaying);
    void StartPlayMusic();

    void onTriggerEnter2D(Collider2D& other) override;

    // The staves the tune crosses: those handed over, at most three.
    int staveCount() const;

  private:
    void enterStave(int stave);
    StepPace pace_;
    void emptyBars();
};

}  // namespace bw
