/*
 * Stores single-line text and pushes it into a child label. setText filters and cuts the string
 * before storing it, then show copies it to the label and switches the placeholder.
 */
#include "engine/ui/input_field.h"

#include <algorithm>
#include <utility>

namespace bw {

namespace {

bool continuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Cuts UTF-8 text after limit characters, never inside one.
void cutToCharacters(std::string& text, int limit) {
    // Continuation bytes are skipped, so i stops at lead bytes: with limit 2, "aéb" (four bytes)
    // is cut at index 3, after the whole é.
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (continuationByte(text[i])) continue;
        if (count == limit) {
            text.resize(i);
            return;
        }
        ++count;
    }
}

}  // namespace

void InputField::setText(std::string text) {
    std::erase_if(text, [](char c) { return c == '\n' || c == '\r' || c == '\t'; });
    if (characterLimit > 0) cutToCharacters(text, characterLimit);
    text_ = std::move(text);
    show();
}

void InputField::show() {
    if (!textComponent) {
        // The placeholder may itself be a Text, so it is passed over. The label found is kept for
        // later calls.
        for (Text* t : gameObject().getComponentsInChildren<Text>(true))
            if (&t->gameObject() != &gameObject() && t != placeholder.get()) {
                textComponent = t;
                break;
            }
    }
    if (Text* t = textComponent.get()) {
        t->wrap = false;
        t->text = text_;
    }
    if (Graphic* p = placeholder.get(); p && p != textComponent.get()) p->setEnabled(text_.empty());
}

}  // namespace bw
