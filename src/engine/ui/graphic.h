#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/picture.h"

namespace bw {

// Something drawn in a UI rectangle. The topmost visible graphic marked as a raycast target
// under a pointer receives it.
class Graphic : public Component {
  public:
    Color color = kWhite;
    bool raycastTarget = true;
};

enum class FillMethod { None, Horizontal };

class Image : public ComponentOf<Image, Graphic> {
  public:
    Sprite sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;  // 0..1 of the width, from the left, when filled
    bool preserveAspect = false;

    // Sizes the rectangle to the picture's own size.
    void setNativeSize() {
        if (sprite) gameObject().setSizeDelta(sprite->size());
    }
};

enum class TextAlign {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

class Text : public ComponentOf<Text, Graphic> {
  public:
    Text() { raycastTarget = false; }

    std::string text;  // UTF-8
    std::string font = "fonts/Quicksand-Bold.ttf";
    int fontSize = 48;
    TextAlign alignment = TextAlign::Center;
    bool wrap = true;
    // Drawn smaller (down to 60 %) where the text would be taller or wider than its rectangle:
    // a longer word or a second line in another language stays in its box.
    bool shrinkToFit = false;
    Color outlineColor = kClear;  // drawn around the glyphs when its alpha is above zero
};

}  // namespace bw
