#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Plain declarations: the SDL_image calls stay in png_file.cpp.
namespace bw {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Writes width * height RGBA8 pixels (rows from the top) as a PNG file, atomically.
bool writePngFile(const std::filesystem::path& file, int width, int height,
                  const std::vector<std::uint8_t>& rgba, std::string& error);

std::optional<RgbaImage> readPngFile(const std::filesystem::path& file);

// The gallery save shared by the desktop and the recording gallery: checks the names and the
// pixels, picks a free name in <picturesRoot>/<album>/ and writes the PNG. Logs on failure.
std::optional<std::filesystem::path> savePngToAlbum(const std::filesystem::path& picturesRoot,
                                                    const std::string& album,
                                                    const std::string& fileName, int width,
                                                    int height,
                                                    const std::vector<std::uint8_t>& rgba);

}  // namespace bw
