/*
 * Recomputes the rectangle from the mode and ratio on each apply call. Two modes derive one side
 * from the other; the parent modes stretch over the parent and correct one axis through the size
 * delta.
 */
#include "engine/ui/ratio_fitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace bw {

void AspectRatioFitter::apply() {
    if (mode == Mode::None) return;
    GameObject& o = gameObject();
    if (!o.hasRect()) {
        // This flag is shared with the ratio warning below, so one component logs at most one of
        // the two.
        if (!warned_) logWarning("AspectRatioFitter on " + o.name() + " has no rectangle to size");
        warned_ = true;
        return;
    }
    float ratio = aspectRatio;
    if (!std::isfinite(ratio) || ratio <= 0.0f) {
        if (!warned_)
            logWarning("AspectRatioFitter on " + o.name() + " has a bad aspect ratio; 1 is used");
        warned_ = true;
        ratio = 1.0f;
    }
    ratio = std::clamp(ratio, 0.001f, 1000.0f);

    switch (mode) {
        case Mode::WidthControlsHeight:
            o.setSizeWithCurrentAnchors(Axis::Vertical, o.rectSize().x / ratio);
            return;
        case Mode::HeightControlsWidth:
            o.setSizeWithCurrentAnchors(Axis::Horizontal, o.rectSize().y * ratio);
            return;
        case Mode::FitInParent:
        case Mode::EnvelopeParent: {
            GameObject* parent = o.parent();
            Vec2 area =
                parent ? (parent->hasRect() ? parent->rectSize() : Vec2{})
                       : (o.engine() ? o.engine()->canvasSize() : Engine::kReferenceResolution);
            if (area.x <= 0.0f || area.y <= 0.0f) return;
            // Stretch over the parent, then take back what the ratio does not allow.
            o.setAnchors({0, 0}, {1, 1});
            o.setAnchoredPosition({});
            // Asks whether the parent has width left over at full height. For a 200 by 100 parent
            // and ratio 1 it has: fitting takes 100 off the width, giving 100 by 100, while
            // enveloping adds 100 to the height, giving 200 by 200.
            bool parentWider = area.y * ratio < area.x;
            if (parentWider == (mode == Mode::FitInParent))
                o.setSizeDelta({area.y * ratio - area.x, 0.0f});
            else
                o.setSizeDelta({0.0f, area.x / ratio - area.y});
            return;
        }
        case Mode::None:
            return;
    }
}

}  // namespace bw
