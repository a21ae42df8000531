#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/audio.h"
#include "engine/ui/animator.h"
#include "engine/ui/graphic.h"
#include "pet/activity.h"
#include "pet/dog_clips.h"
#include "pet/pet_control.h"
#include "pet/pet_scene.h"
#include "shell/app.h"
#include "shell/central_control.h"
#include "shell/scenes.h"
#include "shell/shell_fixture.h"

namespace bw::testing {

// The pet scene with the persistent central controller and its music; items are tapped where
// they show, through the real pointer path.
class PetTest : public ShellTest {
  protected:
    void SetUp() override {
        registerActivityScene(engine(), petActivity());
        openScene("Central", [](Scene& s) { buildCentralControl(s); });
        stepFrames(1);
    }

    PetControl& open() {
        engine().loadSceneNow(scenes::kPet);
        stepFrames(1);
        GameObject* screen = engine().find("PetScreen");
        if (!screen || !screen->getComponent<PetControl>()) throw std::logic_error("no pet screen");
        return *screen->getComponent<PetControl>();
    }
    PetControl& ctl() { return *engine().find("PetScreen")->getComponent<PetControl>(); }

    GameObject& button(int n) {
        GameObject* b = ctl().buttonPanel->findDescendant(std::to_string(n));
        if (!b) throw std::logic_error("no item button " + std::to_string(n));
        return *b;
    }
    void tapItem(int n) { tap(centreOf(button(n))); }
    Sprite itemPicture(int n) { return button(n).child(0)->getComponent<Image>()->sprite; }
    // The item buttons that show the selected face, in number order.
    std::vector<int> selectedItems() {
        std::vector<int> out;
        for (int n = 0; n < PetControl::kItemCount; ++n)
            if (ctl().isSelected(button(n))) out.push_back(n);
        return out;
    }
    // Positions in items of the toys that show.
    std::vector<int> shownToys() {
        std::vector<int> out;
        for (int i = 0; i < ctl().items->childCount(); ++i)
            if (ctl().items->child(i)->activeSelf()) out.push_back(i);
        return out;
    }
    static bool worn(const Ref<Image>& accessory) { return accessory->gameObject().activeSelf(); }
    std::string dogState() { return ctl().petDog->currentState(); }
    AudioSource& voice() { return *ctl().dogAudioSource; }
    GameObject& food() { return *ctl().foodObject->child(0); }
    bool bowlShown() { return ctl().foodObject->activeSelf(); }

    double now() { return engine().clock().time(); }
    // Steps whole frames until the clock reads at least t.
    void stepTo(double t) { stepSeconds(t - now()); }
};

}  // namespace bw::testing
