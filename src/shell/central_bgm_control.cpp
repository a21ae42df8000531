/*
 * Decides what the one music source plays. start applies the stored levels to the mixer, plays the
 * opening clip and schedules the main music for the moment it ends. The mainMusic flag is set
 * while the central music is in charge and cleared by insertClip when a scene's clip takes over.
 * Both changetoMainSceneClip and insertClip cancel the scheduled change, so a late timer cannot
 * replace what has started since.
 */
#include "shell/central_bgm_control.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "shell/sound_levels.h"

namespace bw {

CentralBGMControl::CentralBGMControl() {
    registerOps();
}

void CentralBGMControl::registerOps() {
    // The name must match the one given to invoke and cancelInvoke below.
    registerOp("changetoMainSceneClip", &CentralBGMControl::changetoMainSceneClip);
}

void CentralBGMControl::start() {
    // A missing setting counts as on; a value other than 1 counts as off.
    int music = engine().services().settings->getInt("Music", 1);
    auto* source = gameObject().getComponent<AudioSource>();
    if (auto* audio = engine().subsystem<AudioSystem>()) {
        // The group is read from the source itself, so the music level lands on the group the
        // music plays through.
        std::string group = source ? source->outputGroup : std::string();
        audio->mixer().group(group).setFloat(
            "Volume", musicDecibels(music == 1, storedLevel(engine(), sound_levels::kMusicKey)));
        audio->mixer()
            .group(sound_levels::kEffectsGroup)
            .setFloat("Volume", levelDecibels(storedLevel(engine(), sound_levels::kEffectsKey)));
    } else {
        logWarning("CentralBGMControl: no audio system, the music setting is not applied");
    }
    gameAudio = source;
    PlaySplashScreenMusic();
}

void CentralBGMControl::PlaySplashScreenMusic() {
    AudioSource* source = gameAudio.get();
    if (!source) return;
    source->loop = false;
    source->stop();
    source->setClip(splashScreenMusicClip);
    source->setVolume(kClipVolume);
    if (!source->clip()) return;  // without the opening clip nothing leads to the main music
    source->play();
    // The delay is the clip's own length: after a clip of 4 seconds the main music starts 4
    // seconds from now.
    invoke("changetoMainSceneClip", static_cast<float>(source->clip()->length()));
}

void CentralBGMControl::changetoMainSceneClip() {
    // Going home during the opening clip gets here early; the timer still pending would start the
    // main music over from its beginning.
    cancelInvoke("changetoMainSceneClip");
    mainMusic = true;
    AudioSource* source = gameAudio.get();
    if (!source) return;
    source->loop = true;
    source->stop();
    source->setClip(mainMusicClip);
    source->setVolume(kClipVolume);
    if (source->clip()) source->play();
}

void CentralBGMControl::insertClip(std::shared_ptr<AudioClip> audio) {
    if (!mainMusic) return;  // a scene clip has taken over already
    cancelInvoke("changetoMainSceneClip");
    mainMusic = false;
    AudioSource* source = gameAudio.get();
    if (!source) return;
    source->stop();
    // A null clip leaves silence, with the scene already in charge.
    // ActivityControl::insertSceneClip returns before this call when it has no clip.
    if (!audio) return;
    source->loop = true;
    source->setClip(std::move(audio));
    source->setVolume(kClipVolume);
    source->play();
}

void CentralBGMControl::volumeDown(float volume) {
    AudioSource* source = gameAudio.get();
    if (!source) return;
    cancelInvoke("volumeDown");
    source->setVolume(volume);
}

// Stops and mutes the source, yet sets the flag again so that the next insertClip is accepted.
void CentralBGMControl::changeSceneClip() {
    mainMusic = true;
    AudioSource* source = gameAudio.get();
    if (!source) return;
    source->stop();
    source->loop = false;
    source->setVolume(0.0f);
}

}  // namespace bw
