// The pen's colour table (drawing_colors.json) against any file: at least two colours and a
// speed, all finite, so the colour cycle never blends into a number that is no colour.
#include <cmath>

#include "drawing/pen_colours.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bw::fuzz::checkJsonLimits(bw::fuzz::bytes(data, size));
    const bw::fuzz::LogLinesChecked logLines;
    static bw::fuzz::Scratch scratch;
    bw::fuzz::quietLog().clear();
    bw::PenColours got =
        bw::readPenColours(scratch.write("colours.json", bw::fuzz::bytes(data, size)));
    if (got.colours.size() < 2) bw::fuzz::fail("fewer than two colours");
    if (!std::isfinite(got.speed)) bw::fuzz::fail("speed " + std::to_string(got.speed));
    for (const bw::Color& c : got.colours)
        if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b) ||
            !std::isfinite(c.a))
            bw::fuzz::fail("a colour that is no number");
    return 0;
}
