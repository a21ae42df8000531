#include "music/movement_utils.h"

#include "engine/core/engine.h"
#include "music/relay_interfaces.h"

namespace bw {

void MovementUtils::awake() {
    gameControl = receiverOnRoot<IControlMoveUtils>(gameObject());
}

IControlMoveUtils* MovementUtils::receiver() const {
    return dynamic_cast<IControlMoveUtils*>(gameControl.get());
}

Vec2 MovementUtils::toWorld(Vec2 screen) const {
    return engine().screenToWorld(screen);
}

void MovementUtils::movePlayer(Vec2 world) {
    if (!playerCollid) return;
    GameObject& player = playerCollid->gameObject();
    player.setPosition({world.x, world.y, player.position().z});
}

void MovementUtils::switchPlayer(bool on) {
    if (playerCollid) playerCollid->setEnabled(on);
}

void MovementUtils::onPointerDown(const PointerEvent& event) {
    const Vec2 w = toWorld(event.position);
    if (isClick) return;  // one finger at a time
    isClick = true;
    isFirst = true;
    firstTouch = event.pointerId;
    movePlayer(w);
    switchPlayer(true);
    if (auto* r = receiver()) r->updateStartMove(w);
}

void MovementUtils::onDrag(const PointerEvent& event) {
    const Vec2 w = toWorld(event.position);
    // Any finger's movement makes the gesture a drag, even one that is not followed.
    isFirst = false;
    if (event.pointerId != firstTouch) return;
    movePlayer(w);
    if (auto* r = receiver()) r->updateStayMove(w);
}

void MovementUtils::onPointerUp(const PointerEvent& event) {
    release(event);
}

void MovementUtils::onEndDrag(const PointerEvent& event) {
    release(event);  // after the pointer's release this finds nothing tracked
}

void MovementUtils::release(const PointerEvent& event) {
    const Vec2 w = toWorld(event.position);
    if (!isClick || event.pointerId != firstTouch) return;
    isClick = false;
    firstTouch = kNoTouch;
    movePlayer(w);
    if (auto* r = receiver()) r->updateEndMove(w, !isFirst);
    // Last, so the overlaps that end with it reach the receiver after the release.
    switchPlayer(false);
}

}  // namespace bw
