#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/picture.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"

namespace bw {

class Engine;

// The phone status bar's signal and battery: every 3 to 5 s a random look of each. The Wi-Fi
// image is the bar object's child 1, the battery image its child 2 (child 0 is free, the
// clock in buildStatusBar).
class TopPanelControl : public ComponentOf<TopPanelControl> {
  public:
    TopPanelControl();

    std::vector<Sprite> wifiSprite;
    std::vector<Sprite> batterySprite;

    void start() override;
    void ChangeStatus();

    int wifiLook() const { return randomSpriteWifi; }
    int batteryLook() const { return randomSpriteBattery; }

    // The objects and components this one refers to, for its copies.
    template <class F>
    void forEachReference(F&& f) {
        f(wifi);
        f(battery);
    }

  private:
    void registerOps();

    Ref<Image> wifi;
    Ref<Image> battery;
    int randomSpriteWifi = 0;
    int randomSpriteBattery = 0;
};

// The status bar: anchored to the top edge of parent, full width, with the clock (child 0),
// the Wi-Fi image (child 1) and the battery image (child 2).
GameObject& buildStatusBar(GameObject& parent, Engine& engine);

}  // namespace bw
