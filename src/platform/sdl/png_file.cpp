/*
 * Converts between PNG files and tightly packed RGBA pixels through SDL surfaces, and saves
 * pictures into albums. savePngToAlbum checks the names, makes the folder and picks a name not yet
 * used, then leaves the encoding to writePngFile. That function encodes into a temporary file
 * beside the target and commits it only when it is complete. Failures come back as false with a
 * text, or as an empty optional.
 */
#include "platform/sdl/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/log.h"

namespace bw {
namespace {

// One path component: no separators, nothing that walks out of the album.
bool isPlainName(const std::string& name) {
    // The length of 2 is needed for the zero byte to be part of the set. It is refused because a C
    // file call would cut the name off there.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

bool writePngFile(const std::filesystem::path& file, int width, int height,
                  const std::vector<std::uint8_t>& rgba, std::string& error) {
    // Both sides are widened before multiplying, so large sizes do not overflow int. A 2 x 3 image
    // needs exactly 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "pixel buffer does not match " + std::to_string(width) + " x " +
                std::to_string(height) + " RGBA";
        return false;
    }
    // SDL wants a mutable pointer but only reads the pixels to encode them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height,
                                           32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = std::string("cannot wrap pixels: ") + SDL_GetError();
        return false;
    }
    // Encoding into a sibling means a failed save leaves an existing target as it was.
    const std::filesystem::path tmp = temporarySibling(file);
    const int rc = IMG_SavePNG(surface, tmp.c_str());
    // Frees only the wrapper; the pixels still belong to the rgba vector.
    SDL_FreeSurface(surface);
    if (rc != 0) {
        error = std::string("cannot encode PNG: ") + IMG_GetError();
        // A separate error code keeps a failed removal from throwing or replacing the encoding
        // error.
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return commitFileAtomically(tmp, file, error);
}

std::optional<RgbaImage> readPngFile(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) return std::nullopt;
    // Whatever format was loaded, the bytes now lie in the order R, G, B, A. The conversion makes
    // a new surface, so the loaded one can go at once.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (converted == nullptr) return std::nullopt;
    RgbaImage image;
    image.width = converted->w;
    image.height = converted->h;
    const std::size_t rowBytes = static_cast<std::size_t>(converted->w) * 4;
    image.rgba.resize(rowBytes * static_cast<std::size_t>(converted->h));
    SDL_LockSurface(converted);
    // Copied row by row because pitch, the distance between rows in the surface, may exceed width
    // * 4. The result has no such padding.
    for (int y = 0; y < converted->h; ++y) {
        std::memcpy(image.rgba.data() + rowBytes * static_cast<std::size_t>(y),
                    static_cast<const std::uint8_t*>(converted->pixels) +
                        static_cast<std::size_t>(converted->pitch) * static_cast<std::size_t>(y),
                    rowBytes);
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return image;
}

std::optional<std::filesystem::path> savePngToAlbum(const std::filesystem::path& picturesRoot,
                                                    const std::string& album,
                                                    const std::string& fileName, int width,
                                                    int height,
                                                    const std::vector<std::uint8_t>& rgba) {
    if (!isPlainName(album) || !isPlainName(fileName)) {
        logError("Gallery: refusing album \"" + album + "\" / file \"" + fileName + "\"");
        return std::nullopt;
    }
    std::filesystem::path name(fileName);
    // Appended, not substituted: "v1.2" becomes "v1.2.png", while "Cat.PNG" keeps its own ending.
    if (lower(name.extension().string()) != ".png") name += ".png";
    const std::filesystem::path folder = picturesRoot / album;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        logError("Gallery: cannot create " + folder.string() + ": " + ec.message());
        return std::nullopt;
    }
    std::filesystem::path target = folder / name;
    // Numbering starts at 2: with "cat.png" taken, "cat (2).png" is tried, then "cat (3).png". The
    // stem comes from the original name, so suffixes do not pile up.
    for (int n = 2; std::filesystem::exists(target, ec); ++n) {
        target = folder / (name.stem().string() + " (" + std::to_string(n) + ")" +
                           name.extension().string());
    }
    std::string error;
    if (!writePngFile(target, width, height, rgba, error)) {
        logError("Gallery: cannot save " + target.string() + ": " + error);
        return std::nullopt;
    }
    return target;
}

}  // namespace bw
