#pragma once

#include "engine/core/object.h"
#include "engine/core/physics.h"
#include "engine/core/ref.h"

namespace bw {

// The trigger relay on the player: passes on the overlaps of the player's trigger with notes
// ("HitZone") and slots ("ActiveZone") to the receiver on the root object, and nothing else.
class PlayerUtils : public ComponentOf<PlayerUtils>, public TriggerHandler {
  public:
    static constexpr const char* kHitZone = "HitZone";
    static constexpr const char* kActiveZone = "ActiveZone";

    Ref<Component> gameControl;  // implements IControlCollidUtils, or none

    void awake() override;
    // The objects and components this one refers to, for its copies.
    template <class F>
    void forEachReference(F&& f) {
        f(gameControl);
    }

    void onTriggerEnter2D(Collider2D& other) override { report(other, true); }
    void onTriggerExit2D(Collider2D& other) override { report(other, false); }

  private:
    void report(Collider2D& other, bool isEnter);
};

}  // namespace bw
