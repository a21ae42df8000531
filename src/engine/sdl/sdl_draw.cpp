#include "engine/sdl/sdl_draw.h"

#include <SDL.h>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/asset_catalogue.h"
#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/sprite_renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"

namespace bw {

namespace {

Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f));
}

}  // namespace

struct SdlDraw::Frame {
    Affine toScreen;
    float scale = 1;
    double now = 0;
    TextCache* texts = nullptr;  // none: the screen's own
};

SdlDraw::SdlDraw(SDL_Renderer* renderer)
    : renderer_(renderer), defaultAssets_(findAssetsDir()), textures_(renderer), texts_(renderer) {}

void SdlDraw::releaseAll() {
    // The recorded calls name the textures: they go too, and the next frame is drawn whole.
    commands_.clear();
    previous_.clear();
    textures_.clear();
    texts_.clear();
    if (regionTexts_) regionTexts_->clear();
}

SdlDraw::Change SdlDraw::record(Engine& engine, int outputWidth, int outputHeight) {
    std::swap(previous_, commands_);
    const int oldWidth = outputWidth_, oldHeight = outputHeight_;
    outputWidth_ = outputWidth;
    outputHeight_ = outputHeight;
    auto catalogue = engine.assets().catalogue();
    texts_.setAssetsRoot(catalogue ? catalogue->root() : defaultAssets_);
    const Frame frame{canvasToScreen(engine.screenSize(), engine.scaleFactor()),
                      engine.scaleFactor(), engine.clock().time()};

    // Pictures this frame is the first to show are rasterised side by side (a new screen
    // brings dozens), then the frame is walked again with all of them at hand.
    textures_.beginBatch();
    walkScenes(engine, frame);
    if (textures_.endBatch(frame.now)) walkScenes(engine, frame);

    textures_.sweep(frame.now);
    texts_.sweep(frame.now);

    // Everything under the last unclipped opaque draw over the whole output is hidden: the
    // frame starts there, and needs no clear when there is one.
    coversOutput_ = false;
    std::size_t first = 0;
    bool clipped = false;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        const DrawCommand& c = commands_[i];
        if (c.kind == DrawCommand::Kind::Clip) {
            clipped = c.hasClip;
        } else if (!clipped && covers(c)) {
            first = i;
            coversOutput_ = true;
        }
    }
    if (first > 0) commands_.erase(commands_.begin(), commands_.begin() + static_cast<long>(first));

    return compare(oldWidth, oldHeight);
}

void SdlDraw::walkScenes(Engine& engine, const Frame& frame) {
    commands_.clear();
    // The chain of objects down to the one being visited, each with the clip its children get.
    struct Step {
        const GameObject* object;
        std::optional<PixelRect> clip;
    };
    std::vector<Step> path;
    std::optional<PixelRect> applied;
    auto applyClip = [&](const std::optional<PixelRect>& clip) {
        if (clip == applied) return;
        applied = clip;
        DrawCommand c;
        c.kind = DrawCommand::Kind::Clip;
        c.hasClip = clip.has_value();
        if (clip) c.bounds = *clip;
        commands_.push_back(c);
    };

    // What one object draws, one of the three set.
    struct Drawn {
        Image* image;
        Text* text;
        SpriteRenderer* sprite;
    };
    std::vector<Drawn> drawn;

    drawnLabels_.clear();
    walkLayout(engine, [&](GameObject& o, const LayoutInfo& info) {
        if (o.destroyPending()) return false;
        while (!path.empty() && path.back().object != o.parent())
            path.pop_back();
        std::optional<PixelRect> clip = path.empty() ? std::nullopt : path.back().clip;
        if (clip && clip->empty()) return false;
        applyClip(clip);

        // The drawn kinds come from the object's typed look-up, merged in the order the
        // components were added (a button's label over its picture). A type looked up for the
        // first time can move the lists of the others, so all three are asked for before any
        // is held, and copied before drawing looks up more.
        drawn.clear();
        o.componentsOfType<Image>();
        o.componentsOfType<Text>();
        const auto& sprites = o.componentsOfType<SpriteRenderer>();
        const auto& images = o.componentsOfType<Image>();
        const auto& texts = o.componentsOfType<Text>();
        if (!images.empty() || !texts.empty() || !sprites.empty()) {
            std::size_t i = 0, t = 0, s = 0;
            for (const auto& c : o.components()) {
                const Component* component = c.get();
                if (i < images.size() && images[i].component == component)
                    drawn.push_back({GameObject::typed<Image>(images[i++]), nullptr, nullptr});
                else if (t < texts.size() && texts[t].component == component)
                    drawn.push_back({nullptr, GameObject::typed<Text>(texts[t++]), nullptr});
                else if (s < sprites.size() && sprites[s].component == component)
                    drawn.push_back(
                        {nullptr, nullptr, GameObject::typed<SpriteRenderer>(sprites[s++])});
            }
        }
        for (const Drawn& d : drawn) {
            if (d.image && d.image->enabled())
                drawImage(*d.image, info, frame);
            else if (d.text && d.text->enabled())
                drawText(*d.text, info, frame);
            else if (d.sprite && d.sprite->enabled())
                drawSprite(*d.sprite, info, frame);
        }

        if (o.childCount() == 0) return true;
        if (auto* mask = o.getComponent<RectMask>(); mask && mask->enabled()) {
            PixelRect bounds = pixelBounds(screenQuad(frame.toScreen * info.world, info.rect));
            clip = clip ? intersect(*clip, bounds) : bounds;
        }
        path.push_back({&o, clip});
        return true;
    });
    applyClip(std::nullopt);
}

SdlDraw::Change SdlDraw::compare(int oldWidth, int oldHeight) const {
    const PixelRect whole{0, 0, outputWidth_, outputHeight_};
    if (oldWidth != outputWidth_ || oldHeight != outputHeight_) return {true, {whole}};
    // What differs lies between the calls both frames begin with and those they end with.
    const std::size_t n = commands_.size(), m = previous_.size();
    std::size_t head = 0;
    while (head < n && head < m && commands_[head] == previous_[head])
        ++head;
    if (head == n && head == m) return {};
    std::size_t tail = 0;
    while (tail < n - head && tail < m - head && commands_[n - 1 - tail] == previous_[m - 1 - tail])
        ++tail;
    // A clip that changes in between moves the calls after it, unless both frames are back
    // to the same clip by then.
    auto clipBefore = [](const std::vector<DrawCommand>& list, std::size_t end) {
        for (std::size_t i = end; i-- > 0;)
            if (list[i].kind == DrawCommand::Kind::Clip)
                return list[i].hasClip ? std::optional<PixelRect>(list[i].bounds) : std::nullopt;
        return std::optional<PixelRect>();
    };
    if (clipBefore(commands_, n - tail) != clipBefore(previous_, m - tail)) return {true, {whole}};
    std::vector<PixelRect> areas;
    auto add = [&](const DrawCommand& c) {
        if (c.kind != DrawCommand::Kind::Clip && !c.bounds.empty()) areas.push_back(c.bounds);
    };
    if (n == m) {
        // The same calls with other values: only the pairs that differ count.
        for (std::size_t i = head; i < n - tail; ++i) {
            if (commands_[i] == previous_[i]) continue;
            if (commands_[i].kind == DrawCommand::Kind::Clip ||
                previous_[i].kind == DrawCommand::Kind::Clip)
                return {true, {whole}};
            add(commands_[i]);
            add(previous_[i]);
        }
    } else {
        for (std::size_t i = head; i < n - tail; ++i)
            add(commands_[i]);
        for (std::size_t i = head; i < m - tail; ++i)
            add(previous_[i]);
    }
    if (areas.empty()) return {};
    // A scaled or turned copy cut by an area samples its picture a little differently from
    // one drawn whole: an area takes in every such draw it touches. Areas that meet become one.
    for (bool changed = true; changed;) {
        changed = false;
        for (PixelRect& area : areas)
            for (const DrawCommand& c : commands_) {
                if (c.kind == DrawCommand::Kind::Clip || exactWhenCut(c)) continue;
                if (intersect(c.bounds, area).empty()) continue;
                PixelRect both = unite(area, c.bounds);
                if (both != area) {
                    area = both;
                    changed = true;
                }
            }
        for (std::size_t i = 0; i < areas.size(); ++i)
            for (std::size_t j = i + 1; j < areas.size();) {
                if (intersect(areas[i], areas[j]).empty()) {
                    ++j;
                    continue;
                }
                areas[i] = unite(areas[i], areas[j]);
                areas.erase(areas.begin() + static_cast<long>(j));
                changed = true;
            }
    }
    if (areas.size() > kMaxAreas) {
        PixelRect all = areas.front();
        for (const PixelRect& area : areas)
            all = unite(all, area);
        areas = {all};
    }
    for (PixelRect& area : areas)
        area = intersect(area, whole);
    return {true, std::move(areas)};
}

bool SdlDraw::exactWhenCut(const DrawCommand& c) {
    if (c.kind == DrawCommand::Kind::Fill) return true;
    if (c.kind != DrawCommand::Kind::Copy) return false;
    return c.dst[2] == static_cast<float>(c.src[2]) && c.dst[3] == static_cast<float>(c.src[3]) &&
           c.dst[0] == std::round(c.dst[0]) && c.dst[1] == std::round(c.dst[1]);
}

bool SdlDraw::covers(const DrawCommand& c) const {
    if (c.kind != DrawCommand::Kind::Fill && c.kind != DrawCommand::Kind::Copy) return false;
    if (c.colour[3] != 255 || (c.kind == DrawCommand::Kind::Copy && !c.opaque)) return false;
    return c.dst[0] <= 0.0f && c.dst[1] <= 0.0f &&
           c.dst[0] + c.dst[2] >= static_cast<float>(outputWidth_) &&
           c.dst[1] + c.dst[3] >= static_cast<float>(outputHeight_);
}

void SdlDraw::replay(std::optional<PixelRect> area) const {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The clip in effect: the recorded one within area. An empty one draws nothing (SDL would
    // take an empty clip for none).
    std::optional<PixelRect> clip = area;
    auto apply = [&] {
        if (clip) {
            SDL_Rect r{clip->x, clip->y, clip->width, clip->height};
            SDL_RenderSetClipRect(renderer_, &r);
        } else {
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
    };
    apply();
    for (const DrawCommand& c : commands_) {
        if (c.kind == DrawCommand::Kind::Clip) {
            clip = c.hasClip ? std::optional<PixelRect>(c.bounds) : std::nullopt;
            if (area) clip = clip ? intersect(*clip, *area) : *area;
            apply();
            continue;
        }
        if (clip && intersect(c.bounds, *clip).empty()) continue;
        replayOne(c);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

DrawStats SdlDraw::stats() const {
    DrawStats s;
    const float full = static_cast<float>(outputWidth_) * static_cast<float>(outputHeight_);
    for (const DrawCommand& c : commands_) {
        if (c.kind == DrawCommand::Kind::Clip) continue;
        ++s.commands;
        float area = 0;
        if (c.kind == DrawCommand::Kind::Geometry) {
            // The shoelace formula over the four corners.
            for (int i = 0; i < 4; ++i) {
                int j = (i + 1) % 4;
                area += c.vertices[i][0] * c.vertices[j][1] - c.vertices[j][0] * c.vertices[i][1];
            }
            area = std::fabs(area) * 0.5f;
        } else {
            area = c.dst[2] * c.dst[3];
        }
        if (c.texture)
            ++s.pictures;
        else
            ++s.fills;
        if (full > 0 && area >= full * 0.99f) ++s.fullScreen;
        s.pixelsCopied += static_cast<long>(area);
    }
    return s;
}

void SdlDraw::replayOne(const DrawCommand& c) const {
    switch (c.kind) {
        case DrawCommand::Kind::Clip:
            return;  // applied by replay
        case DrawCommand::Kind::Fill: {
            SDL_SetRenderDrawColor(renderer_, c.colour[0], c.colour[1], c.colour[2], c.colour[3]);
            SDL_FRect r{c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
            SDL_RenderFillRectF(renderer_, &r);
            return;
        }
        case DrawCommand::Kind::Copy:
        case DrawCommand::Kind::CopyRotated: {
            SDL_SetTextureColorMod(c.texture, c.colour[0], c.colour[1], c.colour[2]);
            SDL_SetTextureAlphaMod(c.texture, c.colour[3]);
            SDL_Rect src{c.src[0], c.src[1], c.src[2], c.src[3]};
            SDL_FRect dst{c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
            if (c.kind == DrawCommand::Kind::Copy)
                SDL_RenderCopyF(renderer_, c.texture, &src, &dst);
            else
                SDL_RenderCopyExF(renderer_, c.texture, &src, &dst, c.angle, nullptr,
                                  c.flipVertical ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
            return;
        }
        case DrawCommand::Kind::Geometry: {
            if (c.texture) {
                SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.texture, 255);
            }
            const SDL_Color colour{c.colour[0], c.colour[1], c.colour[2], c.colour[3]};
            SDL_Vertex vertices[4];
            for (int i = 0; i < 4; ++i)
                vertices[i] = {{c.vertices[i][0], c.vertices[i][1]},
                               colour,
                               {c.vertices[i][2], c.vertices[i][3]}};
            const int indices[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(renderer_, c.texture, vertices, 4, indices, 6);
            return;
        }
    }
}

void SdlDraw::drawImage(Image& image, const LayoutInfo& info, const Frame& frame) {
    if (image.color.a <= 0) return;
    const Affine m = frame.toScreen * info.world;
    const Vec2 natural = image.sprite ? image.sprite->size() : Vec2{};
    const bool keepAspect = image.preserveAspect && image.sprite;
    auto place = placeImage(info.rect, natural, keepAspect, image.fillMethod, image.fillAmount);
    if (!place) return;
    TextureView texture;  // none: a plain rectangle of its colour
    if (image.sprite) {
        Vec2 pixels = drawnSize(screenQuad(m, imageFullArea(info.rect, natural, keepAspect)));
        auto t = textures_.get(image.sprite, pixels, frame.now);
        if (!t) return;
        texture = *t;
    }
    drawQuad(texture, screenQuad(m, place->area), place->uv, image.color);
}

void SdlDraw::drawText(Text& text, const LayoutInfo& info, const Frame& frame) {
    if (text.color.a <= 0) return;
    TextCache& texts = frame.texts ? *frame.texts : texts_;
    auto label = texts.get(text, frame.scale, {info.rect.width, info.rect.height}, frame.now);
    if (!label) return;
    Vec2 block{static_cast<float>(label->width) / frame.scale,
               static_cast<float>(label->height) / frame.scale};
    Rect area = placeBlock(info.rect, block, text.alignment);
    const float upward = std::hypot(info.world.c, info.world.d);  // the object's height scale
    drawnLabels_.push_back({&text, worldBounds(info.world, area),
                            worldBounds(info.world, info.rect),
                            std::abs(info.world.b) > 1e-4f || std::abs(info.world.c) > 1e-4f,
                            static_cast<float>(label->pixelSize) / frame.scale * upward});
    drawQuad({label->texture, label->width, label->height, false, label->serial, {}},
             screenQuad(frame.toScreen * info.world, area), {0, 0, 1, 1}, text.color,
             label->tintable);
}

void SdlDraw::drawSprite(SpriteRenderer& sprite, const LayoutInfo& info, const Frame& frame) {
    if (!sprite.sprite || sprite.color.a <= 0) return;
    Vec2 size = sprite.drawnSize();
    if (size.x <= 0 || size.y <= 0) return;
    ScreenQuad quad =
        screenQuad(frame.toScreen * info.world, {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y});
    auto texture = textures_.get(sprite.sprite, drawnSize(quad), frame.now);
    if (!texture) return;
    drawQuad(*texture, quad, {0, 0, 1, 1}, sprite.color);
}

// A picture drawn many screens large is cut to the part on screen first: scaling all of it
// would make the software renderer work through (or allocate) every pixel of it.
bool SdlDraw::clipToScreen(SDL_Rect& src, SDL_FRect& dst) const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return true;
    const float sw = static_cast<float>(w), sh = static_cast<float>(h);
    if (dst.w <= 4.0f * sw && dst.h <= 4.0f * sh) return true;
    const float x0 = std::max(dst.x, 0.0f), y0 = std::max(dst.y, 0.0f);
    const float x1 = std::min(dst.x + dst.w, sw), y1 = std::min(dst.y + dst.h, sh);
    if (x1 <= x0 || y1 <= y0) return false;
    const float kx = static_cast<float>(src.w) / dst.w, ky = static_cast<float>(src.h) / dst.h;
    SDL_Rect cut{src.x + static_cast<int>(std::floor((x0 - dst.x) * kx)),
                 src.y + static_cast<int>(std::floor((y0 - dst.y) * ky)), 0, 0};
    cut.w = std::max(1, static_cast<int>(std::ceil((x1 - dst.x) * kx)) - (cut.x - src.x));
    cut.h = std::max(1, static_cast<int>(std::ceil((y1 - dst.y) * ky)) - (cut.y - src.y));
    // The whole texels kept reach a little past the screen's edges.
    dst = {dst.x + static_cast<float>(cut.x - src.x) / kx,
           dst.y + static_cast<float>(cut.y - src.y) / ky, static_cast<float>(cut.w) / kx,
           static_cast<float>(cut.h) / ky};
    src = cut;
    return true;
}

void SdlDraw::drawQuad(const TextureView& texture, const ScreenQuad& whole, Rect uv, Color tint,
                       bool tintRgb) {
    ScreenQuad quad = whole;
    // A picture with wide empty margins (a part of the dog on a canvas of the whole dog) is
    // drawn from its painted part: a turned or scaled copy costs the software renderer all
    // of the picture it is given, and an area drawn again takes in all of such a copy.
    if (texture.texture && !texture.painted.empty() && texture.width > 0 && texture.height > 0) {
        const PixelRect& p = texture.painted;
        const long all = static_cast<long>(texture.width) * texture.height;
        if (static_cast<long>(p.width) * p.height * 10 < all * 9) {
            const float tw = static_cast<float>(texture.width);
            const float th = static_cast<float>(texture.height);
            // A texel of margin: smooth scaling samples next to the painted edge.
            const Rect keep{static_cast<float>(p.x - 1) / tw, static_cast<float>(p.y - 1) / th,
                            static_cast<float>(p.width + 2) / tw,
                            static_cast<float>(p.height + 2) / th};
            if (!cropToPart(quad, uv, keep)) return;
        }
    }
    DrawCommand c;
    c.colour[0] = tintRgb ? channel(tint.r) : Uint8{255};
    c.colour[1] = tintRgb ? channel(tint.g) : Uint8{255};
    c.colour[2] = tintRgb ? channel(tint.b) : Uint8{255};
    c.colour[3] = channel(tint.a);
    c.texture = texture.texture;
    c.opaque = texture.opaque;
    c.serial = texture.serial;
    // A pixel wider than the quad: copies land on whole pixels and smooth scaling bleeds.
    const PixelRect exact = pixelBounds(quad);
    c.bounds = {exact.x - 1, exact.y - 1, exact.width + 2, exact.height + 2};
    auto box = asRotatedBox(quad);
    if (!texture.texture && box && std::fabs(box->angleDegrees) < 0.01) {
        c.kind = DrawCommand::Kind::Fill;
        c.dst[0] = box->x;
        c.dst[1] = box->y;
        c.dst[2] = box->width;
        c.dst[3] = box->height;
        commands_.push_back(c);
        return;
    }
    if (texture.texture && box) {
        const float tw = static_cast<float>(texture.width);
        const float th = static_cast<float>(texture.height);
        c.src[0] = static_cast<int>(std::lround(uv.x * tw));
        c.src[1] = static_cast<int>(std::lround(uv.y * th));
        c.src[2] = std::max(1, static_cast<int>(std::lround(uv.width * tw)));
        c.src[3] = std::max(1, static_cast<int>(std::lround(uv.height * th)));
        SDL_FRect dst{box->x, box->y, box->width, box->height};
        if (std::fabs(box->angleDegrees) < 0.01 && !box->flipVertical) {
            // Pixel for pixel (text, pictures at their natural size): land on whole pixels so
            // smooth scaling does not blur them.
            if (std::fabs(dst.w - static_cast<float>(c.src[2])) < 0.5f &&
                std::fabs(dst.h - static_cast<float>(c.src[3])) < 0.5f) {
                dst = {std::round(dst.x), std::round(dst.y), static_cast<float>(c.src[2]),
                       static_cast<float>(c.src[3])};
            }
            SDL_Rect src{c.src[0], c.src[1], c.src[2], c.src[3]};
            if (!clipToScreen(src, dst)) return;  // nothing of it on screen
            c.src[0] = src.x;
            c.src[1] = src.y;
            c.src[2] = src.w;
            c.src[3] = src.h;
            c.kind = DrawCommand::Kind::Copy;
        } else {
            c.kind = DrawCommand::Kind::CopyRotated;
            c.angle = box->angleDegrees;
            c.flipVertical = box->flipVertical;
        }
        c.dst[0] = dst.x;
        c.dst[1] = dst.y;
        c.dst[2] = dst.w;
        c.dst[3] = dst.h;
        commands_.push_back(c);
        return;
    }
    // Sheared (a turned parent with unequal scale), or a turned plain rectangle: two triangles.
    c.kind = DrawCommand::Kind::Geometry;
    c.opaque = false;
    const float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
    const float tex[4][2] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
    for (std::size_t i = 0; i < 4; ++i) {
        c.vertices[i][0] = quad[i].x;
        c.vertices[i][1] = quad[i].y;
        c.vertices[i][2] = tex[i][0];
        c.vertices[i][3] = tex[i][1];
    }
    commands_.push_back(c);
}

// A part of the canvas at a scale of its own, beside the frame kept for the screen.
void SdlDraw::drawRegion(Engine& engine, Rect canvasRect, float pixelsPerUnit) {
    if (!regionTexts_) regionTexts_ = std::make_unique<TextCache>(renderer_);
    auto catalogue = engine.assets().catalogue();
    regionTexts_->setAssetsRoot(catalogue ? catalogue->root() : defaultAssets_);

    // The screen's recorded frame is what its next frame is compared with and what a read of
    // the screen replays: it stays untouched. Pictures are shared (a raster per drawn size);
    // labels are drawn apart, since a label has one texture at a time.
    std::vector<DrawCommand> screenCommands = std::move(commands_);
    std::vector<DrawnLabel> screenLabels = std::move(drawnLabels_);

    // Canvas units (y up) to the target's pixels (y down), the rectangle's top left at 0, 0.
    const float s = pixelsPerUnit;
    const Frame frame{
        Affine{s, 0, 0, -s, -canvasRect.x * s, (canvasRect.y + canvasRect.height) * s}, s,
        engine.clock().time(), regionTexts_.get()};
    textures_.beginBatch();
    walkScenes(engine, frame);
    if (textures_.endBatch(frame.now)) walkScenes(engine, frame);
    replay();
    regionTexts_->sweep(frame.now);

    commands_ = std::move(screenCommands);
    drawnLabels_ = std::move(screenLabels);
}

}  // namespace bw
