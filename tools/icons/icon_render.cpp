// Renders the app icon's SVG into the PNG sizes of the desktop's icon theme, with the app's own
// picture decoder, so the launcher shows what the app would draw.
// Usage: icon_render ICON.svg OUT_DIR NAME SIZE...  writes OUT_DIR/<S>x<S>/apps/NAME.png
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/imaging.h"
#include "engine/sdl/sdl_picture_decoder.h"

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: icon_render ICON.svg OUT_DIR NAME SIZE...\n");
        return 2;
    }
    const std::filesystem::path svg = argv[1];
    const std::filesystem::path out = argv[2];
    const std::string name = argv[3];
    bw::SdlPictureDecoder decoder;
    for (int i = 4; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0) {
            std::fprintf(stderr, "icon_render: %s is not a size\n", argv[i]);
            return 2;
        }
        std::string error;
        auto pixels = decoder.decode(svg, size, size, error);
        if (!pixels) {
            std::fprintf(stderr, "icon_render: %s\n", error.c_str());
            return 1;
        }
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path file = out / folder / "apps" / (name + ".png");
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (!bw::writePng(*pixels, file, error)) {
            std::fprintf(stderr, "icon_render: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
