/*
 * Turns text labels into textures with SDL_ttf and keeps them for as long as they are in use. A
 * request works out the pixel sizes, compares them and the label's look with the stored entry, and
 * renders again only on a difference, with a font from a second cache keyed by name and pixel
 * size. Both caches hand out raw pointers that they still own, so a sweep, a clear or a new
 * rendering ends their use. Sweeps need the same clock as the requests, since age is measured from
 * the last use.
 */
#include "engine/sdl/sdl_render_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/core/asset_catalogue.h"
#include "engine/core/log.h"

namespace bw {

namespace {

// Outline thickness as a share of the glyph size.
constexpr float kOutlineShare = 0.08f;

std::uint8_t channel(float v) {
    return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f));
}

// Leaves alpha out on purpose: the pixels of an outlined label are solid, and a change of the
// fill's alpha alone calls for no new rendering.
SDL_Color opaque(Color c) {
    return {channel(c.r), channel(c.g), channel(c.b), 255};
}

// Compares the control blocks, which works even after the owner has died. The stored weak pointer
// keeps its block allocated, so a new Text at a dead one's address cannot pass for it.
bool sameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

bool sameRgb(Color a, Color b) {
    return channel(a.r) == channel(b.r) && channel(a.g) == channel(b.g) &&
           channel(a.b) == channel(b.b);
}

int wrappedAlign(HorizontalAlign a) {
    switch (a) {
        case HorizontalAlign::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case HorizontalAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        default:
            return TTF_WRAPPED_ALIGN_CENTER;
    }
}

struct FontCloser {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

// The text cut to at most max bytes, on a character boundary, with an ellipsis.
std::string cutLabel(const std::string& text, std::size_t max) {
    if (text.size() <= max) return text;
    // The ellipsis takes three bytes in UTF-8, so max must be at least 3. Bytes of the form
    // 10xxxxxx continue a character: with max 1024, if byte 1021 is the second of a pair, the cut
    // moves to 1020 and the result has 1023 bytes.
    std::size_t end = max - 3;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end) + "\u2026";
}

}  // namespace

struct TextCache::Fonts {
    struct Open {
        std::unique_ptr<TTF_Font, FontCloser> font;
        double lastUsed = 0;
    };
    std::map<std::pair<std::string, int>, Open> open;

    TTF_Font* get(TextCache& cache, const std::string& name, int pixelSize, double now);
    bool render(TextCache& cache, Entry& entry, TTF_Font* font, const std::string& text);
};

TextCache::TextCache(SDL_Renderer* renderer)
    : renderer_(renderer), fonts_(std::make_unique<Fonts>()) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) logError(std::string("Text labels are off: ") + TTF_GetError());
}

// Fonts must be closed while SDL_ttf is still running, so they go before TTF_Quit, which is called
// only to match a TTF_Init that succeeded.
TextCache::~TextCache() {
    labels_.clear();
    fonts_.reset();
    if (ttfReady_) TTF_Quit();
}

void TextCache::setAssetsRoot(const std::filesystem::path& root) {
    if (root == assetsRoot_) return;
    assetsRoot_ = root;
    // Font names are relative to the root, so the same name may now mean another file.
    clear();
}

std::optional<TextCache::Label> TextCache::get(Text& text, float pixelsPerUnit, Vec2 box,
                                               double now) {
    const float wrapWidthUnits = box.x;
    if (!ttfReady_ || text.text.empty() || text.fontSize <= 0) return std::nullopt;
    // Rendered at the size on screen, so a font size of 24 at 1.5 pixels per unit opens the font
    // at 36 pixels.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * pixelsPerUnit)));
    const int wrapPixels =
        text.wrap && wrapWidthUnits > 0
            ? std::max(1, static_cast<int>(std::lround(wrapWidthUnits * pixelsPerUnit)))
            : 0;
    const HorizontalAlign align = horizontalPart(text.alignment);
    const bool outlined = text.outlineColor.a > 0;
    auto owner = text.lifetime().watch();

    Entry& e = labels_[&text];
    if (!sameOwner(e.owner, owner)) {
        e = Entry{};
        e.owner = owner;
    }
    e.lastUsed = now;
    const int fitPixels = text.shrinkToFit && box.y > 0
                              ? std::max(1, static_cast<int>(std::lround(box.y * pixelsPerUnit)))
                              : 0;
    // The text colour counts only for outlined labels, which have it in their pixels. A plain
    // label can change colour every frame without being rendered again.
    bool fresh = e.rendered && e.text == text.text && e.font == text.font &&
                 e.pixelSize == pixelSize && e.wrapPixels == wrapPixels &&
                 e.fitPixels == fitPixels && e.align == align && e.tintable == !outlined &&
                 (!outlined || (e.outline == text.outlineColor && sameRgb(e.fill, text.color)));
    if (!fresh) {
        TTF_Font* f = fonts_->get(*this, text.font, pixelSize, now);
        // Leaves before the new values are stored, so the entry stays out of date and the next
        // request tries again.
        if (!f) return std::nullopt;
        e.text = text.text;
        e.font = text.font;
        e.pixelSize = pixelSize;
        e.wrapPixels = wrapPixels;
        e.fitPixels = fitPixels;
        e.align = align;
        e.outline = text.outlineColor;
        e.fill = text.color;
        e.tintable = !outlined;
        // A label that cannot be drawn (only spaces, say) is not tried again until it changes.
        e.rendered = true;
        if (text.text.size() > kMaxLabelBytes)
            reportOnce("long:" + text.gameObject().name(), LogLevel::Warning,
                       "Label " + text.gameObject().name() + " holds " +
                           std::to_string(text.text.size()) + " bytes; drawn cut to " +
                           std::to_string(kMaxLabelBytes));
        const std::string shown = cutLabel(e.text, kMaxLabelBytes);
        fonts_->render(*this, e, f, shown);
        e.drawnPixels = pixelSize;
        // Smaller steps until it fits its box, or the smallest size allowed.
        // An outline pads the glyphs above and below too: only the glyphs must fit the height.
        const auto outlinePad = [&](int size) {
            return outlined ? 2 * std::max(1, static_cast<int>(std::lround(size * kOutlineShare)))
                            : 0;
        };
        // Each step is taken from the full size, not from the step before: 40 pixels goes to 36,
        // 32, 28 and 24. The last one is kept even if it still does not fit, and a failed
        // rendering ends the loop because the texture is gone.
        for (int step = 1; fitPixels > 0 && e.texture && step <= kShrinkSteps; ++step) {
            const bool fits = e.height <= fitPixels + outlinePad(e.drawnPixels) &&
                              (wrapPixels == 0 || e.width <= wrapPixels);
            if (fits) break;
            const int smaller =
                std::max(1, static_cast<int>(std::lround(pixelSize * (1.0f - kShrinkStep * step))));
            TTF_Font* small = fonts_->get(*this, text.font, smaller, now);
            // The rendering from the step before is still in the entry, so the label shows too
            // large instead of not at all.
            if (!small) break;
            fonts_->render(*this, e, small, shown);
            e.drawnPixels = smaller;
        }
    }
    if (!e.texture) return std::nullopt;
    return Label{e.texture.get(), e.width, e.height, e.tintable, e.serial, e.drawnPixels};
}

// Drops the old texture first, so a failure leaves the entry empty; get() goes by that and not by
// the returned bool.
bool TextCache::Fonts::render(TextCache& cache, Entry& e, TTF_Font* f, const std::string& text) {
    ++cache.renders_;
    e.texture.reset();
    // The font is shared by all labels of its name and size, so the alignment has to be set before
    // each rendering.
    TTF_SetFontWrappedAlign(f, wrappedAlign(e.align));
    auto draw = [&](SDL_Color c, int wrap) {
        return SdlSurfacePtr(
            TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), c, static_cast<Uint32>(wrap)));
    };
    SdlSurfacePtr surface;
    if (e.tintable) {
        // White, because a tint multiplies the pixels and so gives exactly the colour asked for at
        // drawing time.
        surface = draw({255, 255, 255, 255}, e.wrapPixels);
    } else {
        const int outline = std::max(1, static_cast<int>(std::lround(e.pixelSize * kOutlineShare)));
        // The outlined lines wrap inside the box, rim included.
        const int wrap = e.wrapPixels > 0 ? std::max(1, e.wrapPixels - 2 * outline) : 0;
        TTF_SetFontOutline(f, outline);
        // The rim pass gets two outlines more than the glyph pass, leaving both the same room for
        // letters: in a box of 200 pixels with an outline of 3, the glyphs wrap at 194 and the rim
        // at 200.
        surface = draw(opaque(e.outline), wrap > 0 ? wrap + 2 * outline : 0);
        // Back to none, both for the fill pass below and for the next plain label that shares this
        // font.
        TTF_SetFontOutline(f, 0);
        SdlSurfacePtr glyphs = draw(opaque(e.fill), wrap);
        if (surface && glyphs) {
            SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_BLEND);
            // The rim's surface starts one outline further left and up than the glyphs, so this
            // offset centres the fill in it.
            SDL_Rect at{outline, outline, glyphs->w, glyphs->h};
            SDL_BlitSurface(glyphs.get(), nullptr, surface.get(), &at);
        } else {
            // A rim without its fill, or the reverse, is not shown.
            surface.reset();
        }
    }
    if (!surface) {
        std::string why = TTF_GetError();
        // Keyed by the reason, so many labels failing the same way log a single line.
        cache.reportOnce("render:" + why, LogLevel::Warning,
                         "Cannot render text \"" + text + "\": " + why);
        return false;
    }
    e.texture = makeDrawableTexture(cache.renderer_, surface.get());
    if (!e.texture) return false;
    e.width = surface->w;
    e.height = surface->h;
    // A new texture may get the address of a freed one, so the pointer alone does not show that
    // the picture changed.
    e.serial = nextTextureSerial();
    return true;
}

void TextCache::reportOnce(const std::string& key, LogLevel level, const std::string& line) {
    if (reported_.insert(key).second) log(level, line);
}

std::vector<std::filesystem::path> TextCache::fontCandidates(const std::string& name) const {
    std::vector<std::filesystem::path> out;
    auto add = [&out](const std::filesystem::path& p) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec) &&
            std::find(out.begin(), out.end(), p) == out.end())
            out.push_back(p);
    };
    if (!name.empty()) add(assetsRoot_ / name);
    // The font outranks the folder: the fallback is looked for under both roots before the last
    // resort is. When both roots are the same folder, the check in add drops the repeats.
    for (const char* bundled : {kFallbackFontFile, kLastResortFontFile})
        for (const auto& root : {assetsRoot_, findAssetsDir()})
            if (!root.empty()) add(root / bundled);
    return out;
}

TTF_Font* TextCache::Fonts::get(TextCache& cache, const std::string& name, int pixelSize,
                                double now) {
    auto key = std::make_pair(name, pixelSize);
    auto it = open.find(key);
    if (it != open.end()) {
        it->second.lastUsed = now;
        return it->second.font.get();
    }
    // A file that would not open once is not tried again: it would be, for every label of
    // every frame.
    const std::filesystem::path wanted = cache.assetsRoot_ / name;
    for (const auto& path : cache.fontCandidates(name)) {
        if (cache.brokenFonts_.count(path)) continue;
        ++cache.fontOpens_;
        std::unique_ptr<TTF_Font, FontCloser> f(TTF_OpenFont(path.c_str(), pixelSize));
        if (!f) {
            // Remembered by path, so a file that fails at one pixel size is skipped at every other
            // size too.
            cache.brokenFonts_.insert(path);
            cache.reportOnce("open:" + path.string(), LogLevel::Warning,
                             "Cannot open font " + path.string() + ": " + TTF_GetError());
            continue;
        }
        if (path != wanted)
            cache.reportOnce("instead:" + name, LogLevel::Warning,
                             "Labels in " + name + " are drawn in " + path.string() + " instead");
        TTF_Font* raw = f.get();
        open[key] = Open{std::move(f), now};
        return raw;
    }
    cache.reportOnce("nofont", LogLevel::Error,
                     "No font for text labels: neither " + wanted.string() + " nor the bundled " +
                         kFallbackFontFile + " or " + kLastResortFontFile + " opens");
    return nullptr;
}

// A font's last use is its last rendering, not the last time a label was drawn. The font of a
// label that stays the same is therefore closed after kKeepSeconds while its texture lives on, and
// is opened again when the label changes.
void TextCache::sweep(double now) {
    std::erase_if(labels_, [now](const auto& kv) {
        return kv.second.owner.expired() || now - kv.second.lastUsed > kKeepSeconds;
    });
    std::erase_if(fonts_->open,
                  [now](const auto& kv) { return now - kv.second.lastUsed > kKeepSeconds; });
}

// The lists of broken fonts and of lines already logged survive this, so a bad file is neither
// retried nor reported again.
void TextCache::clear() {
    labels_.clear();
    fonts_->open.clear();
}

}  // namespace bw
