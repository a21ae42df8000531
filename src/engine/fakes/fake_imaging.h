#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/imaging.h"

namespace bw {

// A screen that a test paints itself: the frame is whatever setScreen gave, at the engine's
// screen size. Add it as a subsystem where no drawing backend runs.
class FakeFrameReader : public Subsystem, public FrameReader {
  public:
    explicit FakeFrameReader(Engine& engine) : engine_(engine) {}

    // Without a screen set, reads are empty with a log line, as before the first frame.
    void setScreen(PixelBuffer screen) { screen_ = std::move(screen); }
    PixelBuffer readCanvasRect(Rect canvasRect) override;
    PixelBuffer readScreen() override;
    // The painted screen taken for the canvas at the engine's scale, sampled (nearest pixel)
    // at the scale asked for; what lies off it is transparent.
    PixelBuffer renderCanvasRect(Rect canvasRect, float pixelsPerUnit) override;
    // Every rectangle asked for, in canvas units.
    const std::vector<Rect>& requests() const { return requests_; }

  private:
    Engine& engine_;
    PixelBuffer screen_;
    std::vector<Rect> requests_;
};

// Decodes nothing: every existing picture file becomes a plain picture of one colour at the
// size asked for, or its own size (read from the file's header). Records what was asked.
class FakePictureDecoder : public PictureDecoder {
  public:
    struct Request {
        std::filesystem::path file;
        int width = 0;
        int height = 0;
    };
    std::optional<PixelBuffer> decode(const std::filesystem::path& file, int width, int height,
                                      std::string& error) override;

    void setColor(Color color) { color_ = color; }
    void setFailing(bool failing) { failing_ = failing; }
    const std::vector<Request>& requests() const { return requests_; }

  private:
    Color color_ = kWhite;
    bool failing_ = false;
    std::vector<Request> requests_;
};

}  // namespace bw
