#pragma once

#include <memory>

#include "engine/core/audio.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace bw {

// A button's click, played on the shared "CrossSceneAudio" source of the persistent central
// object, so it goes on sounding across a scene change.
class ClickSound : public ComponentOf<ClickSound> {
  public:
    std::shared_ptr<AudioClip> sound;

    void start() override;
    void PlaySound();

    Button* button() const { return gameObject().getComponent<Button>(); }
    AudioSource* sharedSource() const { return source.get(); }

  private:
    Ref<AudioSource> source;
    Ref<GameObject> CentralControl;
    Ref<GameObject> crossSceneAudio;
};

// Puts a ClickSound with that sound on button.
ClickSound& addClickSound(GameObject& button, std::shared_ptr<AudioClip> sound);

}  // namespace bw
