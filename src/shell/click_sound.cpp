#include "shell/click_sound.h"

#include "engine/core/engine.h"

namespace bw {

void ClickSound::start() {
    CentralControl = engine().find("CentralControl");
    if (!CentralControl) return;  // no click without the persistent object
    crossSceneAudio = CentralControl->find("CentralBGM/CrossSceneAudio");
    if (!crossSceneAudio || !sound) return;
    source = crossSceneAudio->getComponent<AudioSource>();
    if (!source) return;
    source->setClip(sound);
    source->playOnAwake = false;
    // The button may outlive this component (it can be removed on its own).
    if (Button* b = button())
        b->addListener([self = Ref<ClickSound>(this)] {
            if (self) self->PlaySound();
        });
}

void ClickSound::PlaySound() {
    if (AudioSource* s = source.get()) s->playOneShot(sound);
}

ClickSound& addClickSound(GameObject& button, std::shared_ptr<AudioClip> sound) {
    auto* click = button.getComponent<ClickSound>();
    if (!click) click = &button.addComponent<ClickSound>();
    click->sound = std::move(sound);
    return *click;
}

}  // namespace bw
