/*
 * Sets up an engine with sound and fills one scene with objects of different kinds at fixed
 * places. The constructor adds the audio system first, because building the scene asks it for a
 * clip. The scene runs for one frame before the speaker starts, and for one more before the test
 * looks at it.
 */
#include "engine/automation/automation_scene.h"

#include "engine/core/assets.h"
#include "engine/core/audio.h"
#include "engine/core/canvas.h"
#include "engine/core/sprite_renderer.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/ui/animator.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle.h"

namespace bw::testing {

namespace {

// Anchors and pivot all sit at the bottom-left, so the rectangle's x and y are its corner within
// the parent and the size delta is its full size. Panel thus covers 100 to 300 across and 50 to
// 150 up.
GameObject& box(GameObject& parent, const std::string& name, Rect r) {
    GameObject& o = parent.addChild(name);
    o.makeRect();
    o.setAnchors({0, 0}, {0, 0});
    o.setPivot({0, 0});
    o.setAnchoredPosition({r.x, r.y});
    o.setSizeDelta({r.width, r.height});
    return o;
}

}  // namespace

AutomationTest::AutomationTest() {
    engine().addSubsystem(std::make_unique<AudioSystem>(engine(), makeSdlAudioBackend()));
}

void AutomationTest::buildFieldScene() {
    openScene("Fields", [this](Scene& s) {
        GameObject& canvas = s.createObject("Canvas");
        canvas.makeRect();
        canvas.setAnchors({0, 0}, {1, 1});
        // With the anchors stretched over the whole parent, a zero size delta means exactly the
        // parent's size.
        canvas.setSizeDelta({});
        canvas.addComponent<Canvas>();

        GameObject& panel = box(canvas, "Panel", {100, 50, 200, 100});
        panel.setTag("Player");
        panel.addComponent<Image>().sprite =
            engine().assets().picture("pictures/shell/icon_music.svg");

        box(canvas, "Painted", {400, 50, 64, 64}).addComponent<Image>().sprite =
            Picture::fromPixels("canvas", PixelBuffer(4, 4));
        box(canvas, "Label", {600, 50, 300, 80}).addComponent<Text>().text = "Hello world";
        box(canvas, "Switch", {1000, 50, 120, 60})
            .addComponent<Toggle>()
            .setIsOnWithoutNotify(true);

        GameObject& speaker = canvas.addChild("Speaker");
        auto& source = speaker.addComponent<AudioSource>();
        source.setClip(engine().subsystem<AudioSystem>()->loadClip(
            findAssetsDir() / "sounds/ui/click_pop.ogg", "click_pop"));
        // Looping keeps the source playing however many frames a test steps.
        source.loop = true;

        auto& dancer = canvas.addChild("Dancer").addComponent<Animator>();
        dancer.addState("Idle", {1.0f, true, {}});
        dancer.setDefaultState("Idle");

        // Two objects share the name Twin, and neither is switched off itself; only the parent's
        // state tells them apart.
        GameObject& off = canvas.addChild("Off");
        box(off, "Twin", {0, 0, 10, 10});
        off.setActive(false);
        box(canvas.addChild("On"), "Twin", {0, 0, 10, 10});

        GameObject& turned = box(canvas, "Turned", {1450, 450, 100, 100});
        // Moving the pivot to the centre needs the position moved by half the size, from 1450, 450
        // to 1500, 500. The square stays where it was and turns about its middle.
        turned.setPivot({0.5f, 0.5f});
        turned.setAnchoredPosition({1500, 500});
        turned.setLocalEulerAngles({0, 0, 45});

        GameObject& world = s.createObject("World");
        world.setPosition({300, 200, 0});
        world.addComponent<SpriteRenderer>().sprite =
            engine().assets().picture("pictures/shell/icon_pet.svg");
    });
    stepFrames(1);
    engine().find("Speaker")->getComponent<AudioSource>()->play();
    stepFrames(1);
}

}  // namespace bw::testing
