#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/picture.h"

// SDL types by name only, so engine code and tests need no SDL headers.
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace bw {

struct SdlTextureDeleter {
    void operator()(SDL_Texture* t) const;
};
using SdlTexturePtr = std::unique_ptr<SDL_Texture, SdlTextureDeleter>;

struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* s) const;
};
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

// A texture with blending and smooth scaling, as every picture is drawn; null (and one log
// line) when the renderer refuses it.
SdlTexturePtr makeDrawableTexture(SDL_Renderer* renderer, SDL_Surface* surface);

struct TextureView {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool opaque = false;       // every pixel fully opaque
    std::uint64_t serial = 0;  // changes whenever the texture is made or filled again
    PixelRect painted;         // the pixels that are not fully transparent; empty: all of them
};

// A new number each call, for TextureView::serial.
std::uint64_t nextTextureSerial();

// Textures of pictures, made on first use and released with their last user: file pictures
// shared by file (SVGs once per drawn size), pixel pictures per picture and uploaded again
// whenever their version changes.
class TextureCache {
  public:
    // Entries nobody drew for this long are released, except rasters of files whose users
    // are all gone (a scene left): those smaller than a quarter of the screen are kept for
    // the next scene that draws them, within kSpareBytes, the least recently drawn going first.
    static constexpr double kKeepSeconds = 3.0;
    static constexpr std::size_t kSpareBytes = 32u << 20;

    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture to draw picture with when it covers drawnPixels on screen; nothing when the
    // picture cannot be decoded (logged once per file).
    std::optional<TextureView> get(const Sprite& picture, Vec2 drawnPixels, double now);

    // Between these, pictures without a texture are only noted (get gives nothing for them);
    // endBatch rasterises them side by side and is true when there were any.
    void beginBatch();
    bool endBatch(double now);

    // Rasters may reach this side whatever the renderer's target (a part of the screen drawn
    // into a small target still has the screen's pictures); 0: as the target allows.
    void setRasterSideFloor(int side) { sideFloor_ = side; }

    void sweep(double now);
    void clear();
    std::size_t size() const;
    // Rasterisations of one file held right now, and every file rasterised so far (tests).
    std::size_t rasterCount(const std::filesystem::path& file) const;
    std::size_t rasterisations() const { return rasterisations_; }

  private:
    struct Raster {
        SdlTexturePtr texture;
        int width = 0, height = 0;
        Vec2 requested;  // the size asked of the SVG rasteriser
        bool opaque = false;
        PixelRect painted;
        std::uint64_t serial = 0;
        double lastUsed = 0;
        bool offScreen = false;  // drawn for a part of the screen drawn apart (a photo)
        std::vector<std::weak_ptr<Picture>> users;
    };
    struct PixelTexture {
        std::weak_ptr<Picture> picture;
        SdlTexturePtr texture;
        int width = 0, height = 0;
        std::uint64_t version = 0;
        std::uint64_t serial = 0;
        double lastUsed = 0;
    };

    struct Pending {
        std::string key;
        bool vector = false;
        Vec2 want;
        std::weak_ptr<Picture> picture;
    };
    static constexpr std::size_t kRasterThreads = 4;

    std::optional<TextureView> fileTexture(const Sprite& picture, Vec2 drawnPixels, double now);
    std::optional<TextureView> pixelTexture(const Sprite& picture, double now);
    // Safe on any thread: decodes a file without touching the cache.
    static SdlSurfacePtr rasterise(const std::string& file, bool vector, Vec2 rasterPixels,
                                   std::string& error);
    Raster* addRaster(const std::string& key, Vec2 want, SdlSurfacePtr surface);
    void failOnce(const std::string& key, const std::string& why);

    SDL_Renderer* renderer_;
    std::unordered_map<std::string, std::vector<Raster>> files_;
    std::unordered_map<const Picture*, PixelTexture> pixels_;
    std::set<std::string> failed_;
    std::vector<Pending> pending_;
    bool batching_ = false;
    std::set<std::string> capped_;  // files already reported as drawn larger than the screen
    std::size_t rasterisations_ = 0;
    int sideFloor_ = 0;
};

}  // namespace bw
