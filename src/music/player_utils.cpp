/*
 * Looks up the receiver on the root object once, in awake, and from then on hands it each trigger
 * overlap according to the other body's tag. With no receiver, overlaps are dropped.
 */
#include "music/player_utils.h"

#include "music/relay_interfaces.h"

namespace bw {

void PlayerUtils::awake() {
    gameControl = receiverOnRoot<IControlCollidUtils>(gameObject());
}

void PlayerUtils::report(Collider2D& other, bool isEnter) {
    GameObject& body = other.gameObject();
    if (body.compareTag(kHitZone))
        if (auto* r = dynamic_cast<IControlCollidUtils*>(gameControl.get()))
            r->updateHitCollider(other, isEnter);
    if (body.compareTag(kActiveZone))
        if (auto* r = dynamic_cast<IControlCollidUtils*>(gameControl.get()))
            r->updateActiveCollider(other, isEnter);
}

}  // namespace bw
