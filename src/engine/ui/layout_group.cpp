/*
 * Walks the children in order with a running cursor, the distance from the start edge to the next
 * child, and finally turns that cursor into the object's own length.
 */
#include "engine/ui/layout_group.h"

namespace bw {

void StackLayout::arrange() {
    GameObject& self = gameObject();
    bool vertical = direction == Direction::Vertical;
    float cursor = paddingStart;
    for (const auto& child : self.children()) {
        if (!child->activeSelf() || !child->hasRect()) continue;
        GameObject& c = *child;
        Vec2 size = c.rectSize();
        Vec2 pivot = c.rectTransform().pivot;
        // Anchor each child to the start edge along the stacking axis.
        if (vertical) {
            Vec2 amin = c.rectTransform().anchorMin, amax = c.rectTransform().anchorMax;
            c.setAnchors({amin.x, 1.0f}, {amax.x, 1.0f});
            // The y axis points up, so distances from the top are negative: cursor 10, height 40
            // and pivot 0.5 give -30.
            c.setAnchoredPosition({c.anchoredPosition().x, -cursor - size.y * (1.0f - pivot.y)});
            cursor += size.y + spacing;
        } else {
            Vec2 amin = c.rectTransform().anchorMin, amax = c.rectTransform().anchorMax;
            c.setAnchors({0.0f, amin.y}, {0.0f, amax.y});
            c.setAnchoredPosition({cursor + size.x * pivot.x, c.anchoredPosition().y});
            cursor += size.x + spacing;
        }
    }
    // The last child placed added a spacing that nothing follows.
    if (cursor > paddingStart) cursor -= spacing;
    cursor += paddingEnd;
    if (fitContent)
        self.setSizeWithCurrentAnchors(vertical ? Axis::Vertical : Axis::Horizontal, cursor);
}

}  // namespace bw
