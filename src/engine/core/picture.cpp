/*
 * Keeps pictures as either a file path or a pixel buffer, and reads the natural size of PNG and
 * SVG files from their first bytes without decoding them. Pixel writers change the buffer and then
 * call apply, which raises the version and widens a single changed rectangle until markUploaded()
 * clears it. The size readers return nothing for input they cannot parse, except that an SVG tag
 * without a usable size gets a default.
 */
#include "engine/core/picture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace bw {

// The file is neither opened nor checked here; the caller supplies the natural size. pixels_ stays
// null, which is what marks a file picture.
std::shared_ptr<Picture> Picture::fromFile(std::filesystem::path file, std::string name,
                                           Vec2 naturalSize) {
    auto p = std::make_shared<Picture>();
    p->file_ = std::move(file);
    p->name_ = std::move(name);
    p->size_ = naturalSize;
    return p;
}

std::shared_ptr<Picture> Picture::fromPixels(std::string name, PixelBuffer pixels) {
    auto p = std::make_shared<Picture>();
    p->name_ = std::move(name);
    // One canvas unit per pixel: a 640 x 480 buffer gets the size (640, 480).
    p->size_ = {static_cast<float>(pixels.width), static_cast<float>(pixels.height)};
    p->pixels_ = std::make_unique<PixelBuffer>(std::move(pixels));
    return p;
}

PixelBuffer& Picture::pixels() {
    if (pixels_) [[likely]]
        return *pixels_;
    warnNoPixels();
    none_ = PixelBuffer{};  // whatever a caller wrote into it last time is dropped
    return none_;
}

const PixelBuffer& Picture::pixels() const {
    if (pixels_) [[likely]]
        return *pixels_;
    warnNoPixels();
    // One buffer can serve all pictures here because nobody can write through a const reference.
    static const PixelBuffer kNone;
    return kNone;
}

void Picture::warnNoPixels() const {
    // Warns once per picture, or a caller asking each frame would flood the log. The flag is
    // mutable so the const overload can set it.
    if (warnedNoPixels_) return;
    warnedNoPixels_ = true;
    logWarning("Picture " + name_ + " has no pixels to read or write" +
               (file_.empty() ? std::string() : ": it is the file " + file_.string()));
}

// The old buffer is freed and the new one starts zeroed, so earlier references from pixels()
// dangle. The size is read back from the buffer because a negative side has become 0 there.
void Picture::resize(int width, int height) {
    pixels_ = std::make_unique<PixelBuffer>(width, height);
    size_ = {static_cast<float>(pixels_->width), static_cast<float>(pixels_->height)};
    apply();
}

void Picture::apply(PixelRect changed) {
    if (!pixels_) return;
    // Cut to the pixels: a rectangle hanging over the edge uploads only what is there.
    const int x0 = std::max(changed.x, 0), y0 = std::max(changed.y, 0);
    // On a picture 100 wide, x = -5 with width 20 becomes x = 0 with width 15.
    const int x1 = std::min(changed.x + changed.width, pixels_->width);
    const int y1 = std::min(changed.y + changed.height, pixels_->height);
    // Nothing inside the picture changed, so the version stays and no upload is prompted.
    if (x1 <= x0 || y1 <= y0) return;
    ++version_;
    if (changed_.empty()) {
        changed_ = {x0, y0, x1 - x0, y1 - y0};
        return;
    }
    // Grows to the bounding box of both: {0, 0, 10, 10} and {20, 5, 10, 10} give {0, 0, 30, 15},
    // untouched pixels between them included.
    const int ux0 = std::min(x0, changed_.x), uy0 = std::min(y0, changed_.y);
    const int ux1 = std::max(x1, changed_.x + changed_.width);
    const int uy1 = std::max(y1, changed_.y + changed_.height);
    changed_ = {ux0, uy0, ux1 - ux0, uy1 - uy0};
}

PixelRect Picture::changedSinceUpload() const {
    if (!pixels_) return {};
    if (changedAll_) return {0, 0, pixels_->width, pixels_->height};
    return changed_;
}

namespace {

// 24 bytes reach just far enough: an 8-byte signature, the first chunk's length and type, then
// width at 16 and height at 20. A shorter file gives nothing.
std::optional<Vec2> pngSize(std::ifstream& in) {
    unsigned char header[24];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (int i = 0; i < 8; ++i)
        if (header[i] != sig[i]) return std::nullopt;
    // Big-endian: bytes 00 00 02 80 give 640. Widening to unsigned first keeps a high top byte out
    // of the sign bit.
    auto be32 = [&](int o) {
        return (static_cast<unsigned>(header[o]) << 24) |
               (static_cast<unsigned>(header[o + 1]) << 16) |
               (static_cast<unsigned>(header[o + 2]) << 8) | static_cast<unsigned>(header[o + 3]);
    };
    // PNG allows 1 to 2^31 - 1 pixels a side; anything else is a broken header.
    const unsigned w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return std::nullopt;
    return Vec2{static_cast<float>(w), static_cast<float>(h)};
}

// The value of attr="..." inside an <svg ...> tag, without units.
std::optional<std::string> attribute(const std::string& tag, const std::string& attr) {
    std::size_t at = 0;
    while ((at = tag.find(attr, at)) != std::string::npos) {
        // The name must follow white space, so a search for width passes over stroke-width.
        bool startsWord = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        std::size_t p = at + attr.size();
        // Moved on before the checks, so each continue resumes past this match and the loop ends.
        at = p;
        if (!startsWord) continue;
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p])))
            ++p;
        if (p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p])))
            ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
        // Only the same kind of quote closes the value, so the other kind may appear inside it.
        char quote = tag[p];
        std::size_t close = tag.find(quote, p + 1);
        if (close == std::string::npos) return std::nullopt;
        return tag.substr(p + 1, close - p - 1);
    }
    return std::nullopt;
}

// "120px" and "120" give 120; "50%", "10mm", "0" and an empty string give nothing, which sends
// svgSize() on to the viewBox.
std::optional<float> number(const std::string& text) {
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    // "nan", "inf" and numbers past float's range are no size to lay out or rasterise at.
    if (end == text.c_str() || !std::isfinite(v) || v <= 0.0f) return std::nullopt;
    std::string unit(end);
    if (!unit.empty() && unit != "px") return std::nullopt;  // percentages and the like
    return v;
}

std::optional<Vec2> svgSize(std::ifstream& in) {
    // The root tag sits at the start; 8 KiB covers any header comments.
    std::string text(8192, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than 8 KiB fails the read but still fills part of the buffer; gcount() tells
    // how much is real.
    text.resize(static_cast<std::size_t>(in.gcount()));
    auto start = text.find("<svg");
    if (start == std::string::npos) return std::nullopt;
    auto end = text.find('>', start);
    std::string tag =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    auto w = attribute(tag, "width");
    auto h = attribute(tag, "height");
    if (w && h) {
        auto wv = number(*w), hv = number(*h);
        if (wv && hv) return Vec2{*wv, *hv};
    }
    if (auto vb = attribute(tag, "viewBox")) {
        float x, y, vw, vh;
        // The four numbers may be split by commas or spaces: "0,0,24,24" gives 24 x 24. The origin
        // is read only to get past it.
        std::string cleaned = *vb;
        for (auto& c : cleaned)
            if (c == ',') c = ' ';
        std::istringstream nums(cleaned);
        if (nums >> x >> y >> vw >> vh && std::isfinite(vw) && std::isfinite(vh) && vw > 0 &&
            vh > 0)
            return Vec2{vw, vh};
    }
    // An SVG without a usable size is still a picture, so it gets a default instead of being
    // refused.
    return Vec2{100.0f, 100.0f};
}

}  // namespace

// With maxSide 4096, 8192 x 2048 is halved to 4096 x 1024. A very thin side would floor to 0 and
// is held at 1. maxSide must be at least 1, or the clamp bounds cross.
Vec2 fitWithin(Vec2 size, float maxSide) {
    if (size.x <= maxSide && size.y <= maxSide) return size;
    float scale = maxSide / std::max(size.x, size.y);
    return {std::clamp(std::floor(size.x * scale), 1.0f, maxSide),
            std::clamp(std::floor(size.y * scale), 1.0f, maxSide)};
}

std::optional<Vec2> readPictureSize(const std::filesystem::path& file) {
    // Binary, because text mode on Windows would alter the line-end bytes in the PNG signature.
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    if (file.extension() == ".svg") return svgSize(in);
    return pngSize(in);
}

}  // namespace bw
