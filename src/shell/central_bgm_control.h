#pragma once

#include <memory>

#include "engine/core/audio.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace bw {

// The one music controller of the run, on the persistent "CentralBGM" object: the opening
// clip once, then the looping main music, unless an activity's clip takes over.
class CentralBGMControl : public ComponentOf<CentralBGMControl> {
  public:
    static constexpr float kClipVolume = 0.4f;
    static constexpr float kMusicOnDecibels = 20.0f;
    static constexpr float kMusicOffDecibels = -80.0f;

    CentralBGMControl();

    std::shared_ptr<AudioClip> splashScreenMusicClip;
    std::shared_ptr<AudioClip> mainMusicClip;

    void start() override;

    void PlaySplashScreenMusic();
    void changetoMainSceneClip();
    void insertClip(std::shared_ptr<AudioClip> audio);
    void volumeDown(float volume);
    void changeSceneClip();

    AudioSource* source() const { return gameAudio.get(); }
    bool isMainMusic() const { return mainMusic; }

    // The objects and components this one refers to, for its copies.
    template <class F>
    void forEachReference(F&& f) {
        f(gameAudio);
    }

  private:
    void registerOps();

    Ref<AudioSource> gameAudio;
    bool mainMusic = true;
};

}  // namespace bw
