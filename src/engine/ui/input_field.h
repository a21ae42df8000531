#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace bw {

// A single-line text field whose text the app sets; it shows the text in its child label.
// There is no typing on this app, so a tap does nothing.
class InputField : public ComponentOf<InputField> {
  public:
    Ref<Text> textComponent;   // when empty, the first Text among the children
    Ref<Graphic> placeholder;  // shown while the text is empty, if set
    int characterLimit = 0;    // in characters; 0 means no limit

    const std::string& text() const { return text_; }
    // Line breaks and tabs are dropped and the text is cut to the limit.
    void setText(std::string text);

    void awake() override { show(); }
    // The objects and components this one refers to, for its copies.
    template <class F>
    void forEachReference(F&& f) {
        f(textComponent);
        f(placeholder);
    }

  private:
    void show();

    std::string text_;
};

}  // namespace bw
