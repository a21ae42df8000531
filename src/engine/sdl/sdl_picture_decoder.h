#pragma once

#include "engine/core/imaging.h"

namespace bw {

// PNG and SVG files through SDL_image. Safe on any thread: it touches no renderer.
class SdlPictureDecoder : public PictureDecoder {
  public:
    std::optional<PixelBuffer> decode(const std::filesystem::path& file, int width, int height,
                                      std::string& error) override;
};

}  // namespace bw
