#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"

#include "engine/sdl/sdl_render_layout.h"
#include "engine/sdl/sdl_render_textures.h"
#include "engine/ui/graphic.h"

namespace bw {

// The fonts labels fall back to when theirs is missing or broken, in order, under the assets
// root: the app's own, then a plain one that SDL_ttf opens anywhere, so that no label (the
// gate's number words least of all) is ever left blank.
inline constexpr const char* kFallbackFontFile = "fonts/Quicksand-Bold.ttf";
inline constexpr const char* kLastResortFontFile = "fonts/DejaVuSans-Bold.ttf";

// Text labels rendered once into textures at their on-screen pixel size and kept until their
// text, font, size, wrap width, alignment or outline changes.
class TextCache {
  public:
    static constexpr double kKeepSeconds = 3.0;
    // Longer labels are drawn cut to this many bytes: wrapping a megabyte of text takes SDL_ttf
    // minutes, and no label of the app comes near it.
    static constexpr std::size_t kMaxLabelBytes = 1024;
    // A label that shrinks to fit gives up a tenth of its size a step, down to 60 %.
    static constexpr int kShrinkSteps = 4;
    static constexpr float kShrinkStep = 0.1f;

    // The glyphs of a label. A plain label is white and takes its colour when drawn; an
    // outlined one carries both colours in its pixels.
    struct Label {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool tintable = true;
        std::uint64_t serial = 0;  // as TextureView::serial
        int pixelSize = 0;         // of the font drawn, after any shrinking
    };

    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // pixelsPerUnit is the canvas scale factor; box the rectangle's size (its width wraps).
    std::optional<Label> get(Text& text, float pixelsPerUnit, Vec2 box, double now);

    // Font names are paths under this folder (the assets folder).
    void setAssetsRoot(const std::filesystem::path& root);

    void sweep(double now);
    void clear();
    std::size_t size() const { return labels_.size(); }
    // How many times glyphs were rendered, and font files opened (tests check that the cache
    // holds, and that a broken font is not tried again).
    long renders() const { return renders_; }
    long fontOpens() const { return fontOpens_; }

  private:
    struct Entry {
        std::weak_ptr<const void> owner;
        std::string text;
        std::string font;
        int pixelSize = 0;
        int wrapPixels = 0;
        int fitPixels = 0;    // the height to shrink into, 0 for none
        int drawnPixels = 0;  // the size it was drawn at, after any shrinking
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

    // The files to try for a font name, best first.
    std::vector<std::filesystem::path> fontCandidates(const std::string& name) const;
    // Logs the line once a run.
    void reportOnce(const std::string& key, LogLevel level, const std::string& line);

    SDL_Renderer* renderer_;
    std::filesystem::path assetsRoot_;
    bool ttfReady_ = false;
    std::unique_ptr<Fonts> fonts_;
    std::unordered_map<const Text*, Entry> labels_;
    std::set<std::string> reported_;
    std::set<std::filesystem::path> brokenFonts_;
    long renders_ = 0;
    long fontOpens_ = 0;
};

}  // namespace bw
