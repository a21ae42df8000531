#pragma once

#include <string>

#include "engine/core/engine.h"
#include "support/engine_fixture.h"

namespace bw::testing {

// An engine with real (dummy-driver) sound and one small scene that has something of every
// kind the dump reports, at known places on the 1920 x 1080 canvas:
//   Canvas/Panel          image of pictures/shell/icon_music.svg, tag "Player", 200 x 100 with
//                         its bottom-left corner at 100, 50
//   Canvas/Painted        image of painted pixels "canvas"
//   Canvas/Label          text "Hello world"
//   Canvas/Switch         a switch, on
//   Canvas/Speaker        an audio source playing sounds/ui/click_pop.ogg
//   Canvas/Dancer         an animator in its state "Idle"
//   World                 no rectangle, at 300, 200, a sprite of pictures/shell/icon_pet.svg
//   Canvas/Off/Twin       inactive (its parent is), Canvas/On/Twin active
//   Canvas/Turned         a 100 x 100 square turned 45 degrees about 1500, 500
class AutomationTest : public EngineTest {
  protected:
    AutomationTest();
    void buildFieldScene();
};

}  // namespace bw::testing
