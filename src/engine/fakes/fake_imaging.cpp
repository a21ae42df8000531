/*
 * Serves picture data without a drawing backend or a real decoder. The frame reader copies or
 * samples pixels from one screen buffer that a test supplies, turning canvas units into pixels
 * through the engine's scale factor. The decoder fills a buffer of the settled size with one
 * colour. Rectangle reads and decodes are recorded before any check, so refused calls show in the
 * records too.
 */
#include "engine/fakes/fake_imaging.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace bw {

namespace {

// Clamped before scaling, so that the cast to a byte cannot wrap; 0.5 gives 127.5, which lround
// takes to 128.
std::uint8_t channel(float v) {
    return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f));
}

}  // namespace

PixelBuffer FakeFrameReader::readCanvasRect(Rect r) {
    requests_.push_back(r);
    if (screen_.width <= 0) {
        logWarning("Screen capture: nothing has been drawn");
        return {};
    }
    // Canvas units (y up) to the screen's pixels (y down), cut to the screen.
    const float scale = engine_.scaleFactor();
    const float screenHeight = static_cast<float>(screen_.height);
    // Floor on the low edge and ceil on the high one take in pixels the rectangle covers just
    // partly. At scale 2, x 1.25 and width 1 span 2.5 to 4.5, so x0 is 2 and x1, which is
    // exclusive, is 5.
    const int x0 = std::max(0, static_cast<int>(std::floor(r.x * scale)));
    const int x1 = std::min(screen_.width, static_cast<int>(std::ceil((r.x + r.width) * scale)));
    // The rectangle's upper edge gives the first row: on a screen 100 high at scale 1, y 10 and
    // height 20 give rows 70 up to, but not including, 90.
    const int y0 =
        std::max(0, static_cast<int>(std::floor(screenHeight - (r.y + r.height) * scale)));
    const int y1 =
        std::min(screen_.height, static_cast<int>(std::ceil(screenHeight - r.y * scale)));
    // A rectangle wholly off the screen leaves the clamped range empty or reversed, and a reversed
    // one would ask for a buffer of negative size.
    if (x1 <= x0 || y1 <= y0) {
        logWarning("Screen capture: the rectangle is not on screen");
        return {};
    }
    PixelBuffer out(x1 - x0, y1 - y0);
    for (int y = y0; y < y1; ++y)
        std::copy_n(screen_.at(x0, y), static_cast<std::size_t>(x1 - x0) * 4, out.at(0, y - y0));
    return out;
}

PixelBuffer FakeFrameReader::renderCanvasRect(Rect r, float pixelsPerUnit) {
    requests_.push_back(r);
    const int w = static_cast<int>(std::lround(r.width * pixelsPerUnit));
    const int h = static_cast<int>(std::lround(r.height * pixelsPerUnit));
    if (screen_.width <= 0 || w <= 0 || h <= 0) {
        logWarning("Canvas render: nothing to draw");
        return {};
    }
    const float scale = engine_.scaleFactor();
    PixelBuffer out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The middle of the target pixel, in canvas units, then on the painted screen.
            const float cx = r.x + (static_cast<float>(x) + 0.5f) / pixelsPerUnit;
            const float cy = r.y + r.height - (static_cast<float>(y) + 0.5f) / pixelsPerUnit;
            const int sx = static_cast<int>(std::floor(cx * scale));
            const int sy =
                static_cast<int>(std::floor(static_cast<float>(screen_.height) - cy * scale));
            // Skipped pixels keep what the new buffer started with, so the result has its full
            // size even when part of it lies off the screen; readCanvasRect cuts its result down
            // instead.
            if (sx < 0 || sy < 0 || sx >= screen_.width || sy >= screen_.height) continue;
            std::copy_n(screen_.at(sx, sy), 4, out.at(x, y));
        }
    return out;
}

PixelBuffer FakeFrameReader::readScreen() {
    if (screen_.width <= 0) logWarning("Screen capture: nothing has been drawn");
    return screen_;
}

std::optional<PixelBuffer> FakePictureDecoder::decode(const std::filesystem::path& file, int width,
                                                      int height, std::string& error) {
    requests_.push_back({file, width, height});
    if (failing_) {
        error = "decoding switched off";
        return std::nullopt;
    }
    // One side at zero or below is enough to drop both and take the picture's own size. The
    // minimum of 1 keeps a size that rounds to 0 from giving an empty buffer.
    if (width <= 0 || height <= 0) {
        auto size = readPictureSize(file);
        if (!size) {
            error = "cannot read " + file.string();
            return std::nullopt;
        }
        width = std::max(1, static_cast<int>(std::lround(size->x)));
        height = std::max(1, static_cast<int>(std::lround(size->y)));
    } else if (!std::filesystem::exists(file)) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    // Checked once the size is settled, so it covers sizes asked for and sizes read from the file;
    // 4096 passes and 4097 fails.
    constexpr int kMaxSide = 4096;
    if (width > kMaxSide || height > kMaxSide) {
        error = file.string() + " is larger than " + std::to_string(kMaxSide) + " pixels a side";
        return std::nullopt;
    }
    PixelBuffer out(width, height);
    const std::uint8_t px[4] = {channel(color_.r), channel(color_.g), channel(color_.b),
                                channel(color_.a)};
    for (std::size_t i = 0; i < out.rgba.size(); i += 4)
        std::copy_n(px, 4, &out.rgba[i]);
    return out;
}

}  // namespace bw
