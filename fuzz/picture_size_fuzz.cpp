// The picture size reader against any file bytes, as a PNG and as an SVG: a size it gives is
// one a picture can be laid out and rasterised at.
#include <cmath>

#include "engine/core/picture.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bw::fuzz::Scratch scratch;
    for (const char* name : {"picture.png", "picture.svg"}) {
        auto file = scratch.write(name, bw::fuzz::bytes(data, size));
        if (auto s = bw::readPictureSize(file)) {
            if (!std::isfinite(s->x) || !std::isfinite(s->y) || s->x <= 0.0f || s->y <= 0.0f)
                bw::fuzz::fail(std::string(name) + ": size " + std::to_string(s->x) + " x " +
                               std::to_string(s->y));
        }
    }
    return 0;
}
