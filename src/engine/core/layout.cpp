/*
 * Computes where objects land on the canvas in one pass from the roots down. Each object's
 * rectangle and world matrix come from its parent's LayoutInfo, handed down through the recursion,
 * so no chain of ancestors is walked again. The rectangle arithmetic matches rectSize and
 * anchorReference in object.cpp, and the two must stay in step.
 */
#include "engine/core/layout.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace bw {

namespace {

void walk(GameObject& o, const LayoutInfo& parent, bool parentHasRect,
          const std::function<bool(GameObject&, const LayoutInfo&)>& visit) {
    if (!o.activeSelf()) return;
    LayoutInfo info;
    Vec3 local;
    if (o.hasRect()) {
        const RectTransform& rt = o.rectTransform();
        Vec2 parentSize = parentHasRect ? Vec2{parent.rect.width, parent.rect.height} : Vec2{};
        Vec2 parentMin = parentHasRect ? parent.rect.min() : Vec2{};
        Vec2 size = scaled(parentSize, rt.anchorMax - rt.anchorMin) + rt.sizeDelta;
        Vec2 anchor{lerp(rt.anchorMin.x, rt.anchorMax.x, rt.pivot.x),
                    lerp(rt.anchorMin.y, rt.anchorMax.y, rt.pivot.y)};
        // A parent rectangle of {-50, -20, 100, 40}, both anchors at 0.5 and anchoredPosition {10,
        // 0} give p = {-50 + 50 + 10, -20 + 20 + 0} = {10, 0}.
        Vec2 p = parentMin + scaled(parentSize, anchor) + rt.anchoredPosition;
        local = {p.x, p.y, 0};
        info.rect = {-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y};
    } else {
        local = o.localPosition();
    }
    info.world =
        parent.world * Affine::trs(local.xy(), o.localEulerAngles().z, o.localScale().xy());
    if (!visit(o, info)) return;
    for (std::size_t i = 0; i < o.children().size(); ++i)
        walk(*o.children()[i], info, o.hasRect(), visit);
}

}  // namespace

void walkLayout(const Engine& engine,
                const std::function<bool(GameObject&, const LayoutInfo&)>& visit) {
    LayoutInfo canvas;
    Vec2 size = engine.canvasSize();
    canvas.rect = {0, 0, size.x, size.y};
    for (GameObject* root : engine.roots())
        walk(*root, canvas, true, visit);
}

Rect worldBounds(const Affine& world, const Rect& r) {
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    // Under rotation a different corner can be the outermost one, so all four are placed before
    // the extremes are taken.
    for (Vec2 corner : {r.min(), Vec2{r.x, r.y + r.height}, r.max(), Vec2{r.x + r.width, r.y}}) {
        Vec2 p = world.apply(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace bw
