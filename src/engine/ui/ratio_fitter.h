#pragma once

#include "engine/core/object.h"

namespace bw {

// Keeps its object's rectangle at a width-to-height ratio.
class AspectRatioFitter : public ComponentOf<AspectRatioFitter> {
  public:
    enum class Mode {
        None,
        WidthControlsHeight,  // the height follows the width
        HeightControlsWidth,  // the width follows the height
        FitInParent,          // as large as fits inside the parent, centred
        EnvelopeParent,       // as small as covers the parent, centred
    };
    Mode mode = Mode::None;
    float aspectRatio = 1.0f;  // width / height

    void setMode(Mode m) {
        mode = m;
        apply();
    }
    void setAspectRatio(float ratio) {
        aspectRatio = ratio;
        apply();
    }
    // Sizes the rectangle now; also done every frame after the updates.
    void apply();

    void onEnable() override { apply(); }
    void lateUpdate() override { apply(); }

  private:
    bool warned_ = false;
};

}  // namespace bw
