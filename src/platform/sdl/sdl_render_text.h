#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/sdl/sdl_render_layout.h"
#include "platform/sdl/sdl_render_textures.h"
#include "platform/ui/graphic.h"

namespace bw {

// The font labels fall back to when theirs is missing: the bundled one, under the assets root.
inline constexpr const char* kFallbackFontFile = "fonts/Quicksand-Bold.ttf";

// Text labels rendered once into textures at their on-screen pixel size and kept until their
// text, font, size, wrap width, alignment or outline changes.
class TextCache {
  public:
    static constexpr double kKeepSeconds = 3.0;

    // The glyphs of a label. A plain label is white and takes its colour when drawn; an
    // outlined one carries both colours in its pixels.
    struct Label {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool tintable = true;
        std::uint64_t serial = 0;  // as TextureView::serial
    };

    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // pixelsPerUnit is the canvas scale factor; wrapWidthUnits the rectangle's width.
    std::optional<Label> get(Text& text, float pixelsPerUnit, float wrapWidthUnits, double now);

    // Font names are paths under this folder (the assets folder).
    void setAssetsRoot(const std::filesystem::path& root);

    void sweep(double now);
    void clear();
    std::size_t size() const { return labels_.size(); }
    // How many times glyphs were rendered (tests check that the cache holds).
    long renders() const { return renders_; }

  private:
    struct Entry {
        std::weak_ptr<const void> owner;
        std::string text;
        std::string font;
        int pixelSize = 0;
        int wrapPixels = 0;
        HorizontalAlign align = HorizontalAlign::Center;
        Color outline = kClear;
        Color fill = kWhite;  // only kept for outlined labels
        SdlTexturePtr texture;
        int width = 0, height = 0;
        bool tintable = true;
        std::uint64_t serial = 0;
        bool rendered = false;
        double lastUsed = 0;
    };

    // The open fonts and the SDL_ttf calls.
    struct Fonts;

    std::optional<std::filesystem::path> resolveFont(const std::string& name);
    std::optional<std::filesystem::path> fallbackFont() const;

    SDL_Renderer* renderer_;
    std::filesystem::path assetsRoot_;
    bool ttfReady_ = false;
    std::unique_ptr<Fonts> fonts_;
    std::unordered_map<const Text*, Entry> labels_;
    std::set<std::string> reported_;
    long renders_ = 0;
};

}  // namespace bw
