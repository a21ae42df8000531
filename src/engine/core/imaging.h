#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/picture.h"

namespace bw {

// The finished frame, read back: what the camera's photo and the drawing's save take from the
// screen. The backend that draws implements it; Engine::frameReader() finds it.
class FrameReader {
  public:
    virtual ~FrameReader() = default;
    // The last finished frame inside a canvas rectangle (origin bottom left), at screen
    // resolution and cut to the screen. Empty, with one log line, when none of it is on screen
    // or nothing has been drawn yet.
    virtual PixelBuffer readCanvasRect(Rect canvasRect) = 0;
    // The whole last frame.
    virtual PixelBuffer readScreen() = 0;
    // The scenes as they are now, inside a canvas rectangle, drawn afresh off screen at
    // pixelsPerUnit pixels a canvas unit, whatever the window's size: round(width x scale) by
    // round(height x scale) pixels, with what lies off screen too. Empty, with one log line,
    // when it cannot be drawn.
    virtual PixelBuffer renderCanvasRect(Rect canvasRect, float pixelsPerUnit) = 0;
};

// Turns a picture file (PNG or SVG) into pixels.
class PictureDecoder {
  public:
    virtual ~PictureDecoder() = default;
    // SVGs are rasterised at width x height, PNGs scaled to it; 0 for both means the picture's
    // own size. Nothing, with the reason in error, when the file cannot be read.
    virtual std::optional<PixelBuffer> decode(const std::filesystem::path& file, int width,
                                              int height, std::string& error) = 0;
};

// Writes pixels as a PNG file, atomically (a crash leaves the old file or the new one). False,
// with the reason in error, when it cannot.
bool writePng(const PixelBuffer& pixels, const std::filesystem::path& file, std::string& error);

// Saves pixels as <picturesRoot>/<album>/<fileName>.png without ever overwriting: a taken name
// gets " (2)", " (3)", ... before its extension. Album and file name must be plain names (no
// separators, nothing that leaves the album). The written file, or nothing with one log line.
// Abandoned temporaries in the album are removed first (see tidyAlbum).
std::optional<std::filesystem::path> savePngToAlbum(const std::filesystem::path& picturesRoot,
                                                    const std::string& album,
                                                    const std::string& fileName,
                                                    const PixelBuffer& pixels);

// Removes the album's "*.png.tmp-<pid>-<n>" files left by saves that were killed midway; those
// of a live process stay. Returns how many went (each is logged once, as one line).
int tidyAlbum(const std::filesystem::path& albumFolder);

}  // namespace bw
