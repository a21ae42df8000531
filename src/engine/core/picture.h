#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace bw {

// RGBA8 pixels, top row first, as PNG and SDL keep them.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    PixelBuffer() = default;
    // A negative size makes an empty buffer.
    PixelBuffer(int w, int h)
        : width(std::max(0, w)),
          height(std::max(0, h)),
          rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0) {}
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // The pixel at (x, y), for coordinates inside the buffer only (see contains): at() does
    // not check them, so callers clip first and the inner loops stay cheap.
    std::uint8_t* at(int x, int y) {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)) *
                     4];
    }
    const std::uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)) *
                     4];
    }
};

// Whole pixels, y down: a part of a pixel picture (top row first) or of the screen.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
};

// A picture: a file (PNG or SVG, decoded by the renderer at the size it is drawn) or pixels
// that the app writes (the drawing canvas, camera frames, a captured photo).
class Picture {
  public:
    static std::shared_ptr<Picture> fromFile(std::filesystem::path file, std::string name,
                                             Vec2 naturalSize);
    static std::shared_ptr<Picture> fromPixels(std::string name, PixelBuffer pixels);

    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }
    bool isVector() const { return file_.extension() == ".svg"; }
    Vec2 size() const { return size_; }  // natural size in canvas units

    // Pixel pictures: read and write, then apply() to have the renderer upload them again, or
    // apply(changed) when only that part changed, so only that part is uploaded.
    // A file picture has none: pixels() then gives an empty 0 x 0 buffer, with one warning.
    bool hasPixels() const { return pixels_ != nullptr; }
    PixelBuffer& pixels();
    const PixelBuffer& pixels() const;
    void apply() {
        ++version_;
        changedAll_ = true;
    }
    void apply(PixelRect changed);
    std::uint64_t version() const { return version_; }
    void resize(int width, int height);
    // What changed since the renderer last uploaded: every apply since then, in one rectangle;
    // the whole picture after apply(), a resize or before the first upload.
    PixelRect changedSinceUpload() const;
    void markUploaded() {
        changedAll_ = false;
        changed_ = {};
    }

  private:
    std::string name_;
    std::filesystem::path file_;
    Vec2 size_;
    void warnNoPixels() const;

    std::unique_ptr<PixelBuffer> pixels_;
    PixelBuffer none_;  // handed out in place of missing pixels, emptied again each time
    mutable bool warnedNoPixels_ = false;
    std::uint64_t version_ = 1;
    bool changedAll_ = true;
    PixelRect changed_;
};

using Sprite = std::shared_ptr<Picture>;

// Natural size of a PNG (its header) or an SVG (width/height, else viewBox); nothing when the
// file is missing or not a picture.
std::optional<Vec2> readPictureSize(const std::filesystem::path& file);

// No picture is decoded or rasterised larger than this a side: a file that declares more is
// scaled down (an SVG) or refused (a PNG), so a bad header cannot ask for gigabytes.
inline constexpr int kMaxPictureSide = 4096;

// size scaled down, keeping its shape, so that neither side exceeds maxSide (whole pixels, at
// least 1); unchanged when it fits.
Vec2 fitWithin(Vec2 size, float maxSide);

}  // namespace bw
