/*
 * Decodes a picture file into a PixelBuffer of four bytes a pixel, at the picture's own size or at
 * one asked for. decode settles the size before loading, then loads, converts, scales if the
 * result differs from the request, and copies the rows out. Its failure returns give nullopt with
 * the reason in error. The list of files already warned about is shared between threads under a
 * mutex.
 */
#include "engine/sdl/sdl_picture_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <mutex>
#include <set>

#include "engine/core/log.h"
#include "engine/sdl/sdl_render_textures.h"

namespace bw {

namespace {

constexpr int kMaxSide = kMaxPictureSide;

std::string sizeText(Vec2 size) {
    return std::to_string(static_cast<long long>(size.x)) + " x " +
           std::to_string(static_cast<long long>(size.y));
}

// One line a file, from whichever thread decodes it first.
void reportCapOnce(const std::filesystem::path& file, Vec2 declared, Vec2 used) {
    static std::mutex mutex;
    static std::set<std::filesystem::path> reported;
    std::lock_guard lock(mutex);
    // insert reports false in second for a path already in the set, which keeps later decodes
    // quiet.
    if (reported.insert(file).second)
        logWarning("Picture " + file.string() + " declares " + sizeText(declared) +
                   " pixels; decoded at " + sizeText(used) + ", " + std::to_string(kMaxSide) +
                   " a side at most");
}

}  // namespace

std::optional<PixelBuffer> SdlPictureDecoder::decode(const std::filesystem::path& file, int width,
                                                     int height, std::string& error) {
    // Zero passes as "not given", and a side of exactly kMaxSide is allowed.
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
        error =
            "size " + std::to_string(width) + " x " + std::to_string(height) + " is out of range";
        return std::nullopt;
    }
    // The picture's own size is what its header says, and a header can say anything.
    if (width == 0 || height == 0) {
        // When no size can be read the check is skipped and the loader below decides.
        if (auto declared = readPictureSize(file);
            declared && (declared->x > kMaxSide || declared->y > kMaxSide)) {
            // An SVG can be drawn at any size, so it is capped; other formats would have to be
            // decoded in full first, so they are refused.
            if (file.extension() != ".svg") {
                error = file.string() + " declares " + sizeText(*declared) + " pixels, more than " +
                        std::to_string(kMaxSide) + " a side; not decoded";
                return std::nullopt;
            }
            Vec2 used = fitWithin(*declared, static_cast<float>(kMaxSide));
            reportCapOnce(file, *declared, used);
            width = static_cast<int>(used.x);
            height = static_cast<int>(used.y);
        }
    }
    SdlSurfacePtr loaded;
    if (file.extension() == ".svg") {
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        if (rw) {
            loaded.reset(IMG_LoadSizedSVG_RW(rw, width, height));
            // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here whether or not
            // loading worked.
            SDL_RWclose(rw);
        }
    } else {
        loaded.reset(IMG_Load(file.c_str()));
    }
    if (!loaded) {
        error = "cannot load " + file.string() + ": " + IMG_GetError();
        return std::nullopt;
    }
    // RGBA32 means the byte order R, G, B, A on any platform, which the row copy relies on.
    SdlSurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        error = std::string("cannot convert ") + file.string() + ": " + SDL_GetError();
        return std::nullopt;
    }
    // Needs both sides: with one at 0 the loader's size stands.
    if (width > 0 && height > 0 && (rgba->w != width || rgba->h != height)) {
        SdlSurfacePtr scaled(
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
        if (!scaled) {
            error = std::string("cannot scale ") + file.string() + ": " + SDL_GetError();
            return std::nullopt;
        }
        // With blending on, the pixels would be mixed into the empty target: a red of 200 at alpha
        // 128 would come out near 100.
        SDL_SetSurfaceBlendMode(rgba.get(), SDL_BLENDMODE_NONE);
        SDL_BlitScaled(rgba.get(), nullptr, scaled.get(), nullptr);
        rgba = std::move(scaled);
    }
    PixelBuffer out(rgba->w, rgba->h);
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    SDL_LockSurface(rgba.get());
    // Copied row by row because a surface's pitch may be larger than rowBytes, while the buffer is
    // filled without gaps.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(out.rgba.data() + rowBytes * static_cast<std::size_t>(y),
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(y),
                    rowBytes);
    }
    SDL_UnlockSurface(rgba.get());
    return out;
}

}  // namespace bw
