#pragma once

#include <functional>
#include <string>

#include "engine/core/physics.h"
#include "engine/ui/graphic.h"
#include "music/activity.h"
#include "music/music_collider.h"
#include "music/music_control.h"
#include "music/music_scene.h"
#include "shell/app.h"
#include "shell/central_control.h"
#include "shell/scenes.h"
#include "shell/shell_fixture.h"

namespace bw::testing {

// The music composer with the persistent central controller, real (dummy-driver) audio and the
// trigger physics, played with real pointer events.
class MusicTest : public ShellTest {
  protected:
    void SetUp() override {
        engine().addSubsystem(std::make_unique<Physics2D>(engine()));
        openScene("Central", [](Scene& s) { buildCentralControl(s); });
        stepFrames(1);
        registerActivityScene(engine(), musicActivity());
    }

    // Opens the composer; with trim, the builder's scene is changed before it starts.
    MusicControl& open(const std::function<void(Scene&)>& trim = nullptr) {
        if (trim) {
            engine().registerScene(scenes::kMusic, {[trim](Scene& s) {
                                                        buildMusicScene(s);
                                                        trim(s);
                                                    },
                                                    {},
                                                    false});
        }
        engine().loadSceneNow(scenes::kMusic);
        stepFrames(1);
        return ctl();
    }
    MusicControl& ctl() { return *engine().find("MusicCanvas")->getComponent<MusicControl>(); }
    MusicCollider& cursor() { return *ctl().musicStick->getComponent<MusicCollider>(); }

    GameObject& frame(int stave) { return *ctl().musicLines->child(stave)->child(0); }
    GameObject& column(int stave, int c) { return *frame(stave).child(0)->child(c); }
    GameObject& slot(int stave, int c, int s) { return *column(stave, c).child(s); }
    GameObject& paletteNote(int kind) {
        return *engine().activeScene()->roots()[0]->find("MusicScreen/Palette/" +
                                                         std::to_string(kind));
    }
    GameObject& playButton() { return *engine().find("PlayButton"); }

    // The live placed note in a slot, or null.
    static GameObject* noteIn(const GameObject& slot) {
        for (const auto& c : slot.children())
            if (c->name() == MusicControl::kPlacedNote && c->activeSelf() && !c->destroyPending())
                return c.get();
        return nullptr;
    }
    int placedCount() {
        int n = 0;
        for (int s = 0; s < 3; ++s)
            for (const auto& col : frame(s).child(0)->children())
                for (const auto& sl : col->children())
                    n += noteIn(*sl) ? 1 : 0;
        return n;
    }
    static bool columnFree(const GameObject& column) {
        for (const auto& s : column.children())
            if (!s->getComponent<BoxCollider2D>()->enabled()) return false;
        return true;
    }
    static Sprite pictureOf(const GameObject& o) { return o.getComponent<Image>()->sprite; }
    AudioSource& playerAudio() { return *ctl().playerAudio; }

    // A finger drags from one point to another and lets go; then one frame, so what the
    // release destroyed is gone.
    void carry(Vec2 from, Vec2 to, int finger = 0) {
        drag(from, to, 0.2, finger);
        stepFrames(1);
    }
    void carry(GameObject& from, GameObject& to, int finger = 0) {
        carry(centreOf(from), centreOf(to), finger);
    }
    // A point of the screen away from the staves, the palette and the buttons.
    static constexpr Vec2 kNowhere{1840.0f, 600.0f};
};

}  // namespace bw::testing
