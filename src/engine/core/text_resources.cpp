/*
 * Fetches a text file by its catalogue path and passes its contents on only if they decode as
 * UTF-8. The loader goes through lookup, size-limited read and text check in turn, and the first
 * that fails ends it with a reason. The check is a small decoder that walks the bytes one
 * character at a time.
 */
#include "engine/core/text_resources.h"

#include "engine/core/file_read.h"

namespace bw {

bool isUtf8Text(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == 0) return false;
        int follow = 0;
        // The smallest code point that needs this many bytes: C0 80 decodes to 0, below 0x80, and
        // is refused.
        unsigned min = 0;
        unsigned cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            follow = 1;
            min = 0x80;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            follow = 2;
            min = 0x800;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            follow = 3;
            min = 0x10000;
            cp = c & 0x07;
        } else {
            return false;
        }
        // Stops a sequence cut off by the end before the loop reads past it.
        if (i + static_cast<std::size_t>(follow) >= bytes.size()) return false;
        for (int k = 1; k <= follow; ++k) {
            const auto d = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if ((d & 0xC0) != 0x80) return false;
            // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not text.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(follow) + 1;
    }
    return true;
}

TextResources::TextResources(const AssetCatalogue& catalogue) : catalogue_(&catalogue) {}

std::optional<std::string> TextResources::load(const std::string& path, std::string* error) const {
    // The reason is written only if the caller asked for one.
    auto fail = [error](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    const auto file = catalogue_->text(path);
    if (!file) return fail("not in the catalogue");
    FileRead read = readRegularFile(*file, kMaxBytes);
    if (read.status == FileRead::Status::Missing) return fail(file->string() + " is missing");
    if (!read.ok()) return fail(file->string() + ": " + read.error);
    if (!isUtf8Text(read.text)) return fail(file->string() + " is not UTF-8 text");
    return std::move(read.text);
}

}  // namespace bw
