/*
 * Paints one frame by walking the laid-out objects and turning each image, label and sprite into a
 * quad in screen pixels. The walk keeps a stack of ancestors to know which clip is in force. The
 * three draw methods take their textures from the caches and meet in drawQuad, which picks the SDL
 * call that fits the quad's shape. The caches are swept once the walk is over.
 */
#include "platform/sdl/sdl_draw.h"

#include <SDL.h>

#include <cmath>
#include <optional>
#include <vector>

#include "platform/asset_catalogue.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/sprite_renderer.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask.h"

namespace bw {

namespace {

Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f));
}

}  // namespace

// Read once per draw, so that all objects of a frame share one transform, scale and time.
struct SdlDraw::Frame {
    Affine toScreen;
    float scale = 1;
    double now = 0;
};

SdlDraw::SdlDraw(SDL_Renderer* renderer)
    : renderer_(renderer), defaultAssets_(findAssetsDir()), textures_(renderer), texts_(renderer) {}

void SdlDraw::releaseAll() {
    textures_.clear();
    texts_.clear();
}

void SdlDraw::draw(Engine& engine) {
    auto catalogue = engine.assets().catalogue();
    // Set before the walk, because labels resolve their font names under this root.
    texts_.setAssetsRoot(catalogue ? catalogue->root() : defaultAssets_);
    const Frame frame{canvasToScreen(engine.screenSize(), engine.scaleFactor()),
                      engine.scaleFactor(), engine.clock().time()};

    // The chain of objects down to the one being visited, each with the clip its children get.
    struct Step {
        const GameObject* object;
        std::optional<PixelRect> clip;
    };
    std::vector<Step> path;
    // The clip SDL holds at the moment; neighbours with the same clip cause no further SDL call.
    // It starts empty, which the reset before the walk makes true.
    std::optional<PixelRect> applied;
    auto applyClip = [&](const std::optional<PixelRect>& clip) {
        if (clip == applied) return;
        applied = clip;
        if (clip) {
            SDL_Rect r{clip->x, clip->y, clip->width, clip->height};
            SDL_RenderSetClipRect(renderer_, &r);
        } else {
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
    };

    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(renderer_, nullptr);
    walkLayout(engine, [&](GameObject& o, const LayoutInfo& info) {
        if (o.destroyPending()) return false;
        // Parents come before their children, so popping until the top is this object's parent
        // leaves just its ancestors. If A holds B and D, and B holds C, the path is A, B while C
        // is drawn; reaching D pops B. A root empties the path.
        while (!path.empty() && path.back().object != o.parent())
            path.pop_back();
        std::optional<PixelRect> clip = path.empty() ? std::nullopt : path.back().clip;
        // Nothing inside an empty clip could show, so no texture is asked for either.
        if (clip && clip->empty()) return false;
        applyClip(clip);

        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            Component* component = c.get();
            if (auto* image = dynamic_cast<Image*>(component))
                drawImage(*image, info, frame);
            else if (auto* text = dynamic_cast<Text*>(component))
                drawText(*text, info, frame);
            else if (auto* sprite = dynamic_cast<SpriteRenderer*>(component))
                drawSprite(*sprite, info, frame);
        }

        // A leaf is no one's parent, so it needs no place on the path.
        if (o.childCount() == 0) return true;
        // The mask binds the children only: the object's own graphics were drawn above under the
        // outer clip. Nested masks can only narrow, so 0 to 100 and 50 to 150 leave 50 to 100. A
        // turned mask clips to an upright box, since SDL clip rectangles cannot turn.
        if (auto* mask = o.getComponent<RectMask>(); mask && mask->enabled()) {
            PixelRect bounds = pixelBounds(screenQuad(frame.toScreen * info.world, info.rect));
            clip = clip ? intersect(*clip, bounds) : bounds;
        }
        path.push_back({&o, clip});
        return true;
    });
    // Leaves the renderer unclipped for whatever is drawn next.
    applyClip(std::nullopt);

    textures_.sweep(frame.now);
    texts_.sweep(frame.now);
}

void SdlDraw::drawImage(Image& image, const LayoutInfo& info, const Frame& frame) {
    // Tested before the cache is asked, so an invisible image costs no texture.
    if (image.color.a <= 0) return;
    const Affine m = frame.toScreen * info.world;
    const Vec2 natural = image.sprite ? image.sprite->size() : Vec2{};
    const bool keepAspect = image.preserveAspect && image.sprite;
    auto place = placeImage(info.rect, natural, keepAspect, image.fillMethod, image.fillAmount);
    if (!place) return;
    TextureView texture;  // none: a plain rectangle of its colour
    if (image.sprite) {
        // Measured on the full area rather than the filled part, so a changing fillAmount does not
        // ask for a new texture size each frame.
        Vec2 pixels = drawnSize(screenQuad(m, imageFullArea(info.rect, natural, keepAspect)));
        auto t = textures_.get(image.sprite, pixels, frame.now);
        // Going on without the texture would paint a solid rectangle in the image's colour.
        if (!t) return;
        texture = *t;
    }
    drawQuad(texture, screenQuad(m, place->area), place->uv, image.color);
}

void SdlDraw::drawText(Text& text, const LayoutInfo& info, const Frame& frame) {
    if (text.color.a <= 0) return;
    auto label = texts_.get(text, frame.scale, info.rect.width, frame.now);
    if (!label) return;
    // The label is measured in screen pixels, and the transform below applies the scale again, so
    // it is divided out first: 200 pixels at scale 2 are 100 units.
    Vec2 block{static_cast<float>(label->width) / frame.scale,
               static_cast<float>(label->height) / frame.scale};
    Rect area = placeBlock(info.rect, block, text.alignment);
    drawQuad({label->texture, label->width, label->height},
             screenQuad(frame.toScreen * info.world, area), {0, 0, 1, 1}, text.color,
             label->tintable);
}

void SdlDraw::drawSprite(SpriteRenderer& sprite, const LayoutInfo& info, const Frame& frame) {
    if (!sprite.sprite || sprite.color.a <= 0) return;
    Vec2 size = sprite.drawnSize();
    if (size.x <= 0 || size.y <= 0) return;
    // A sprite is centred on its object's origin and sized by itself; the layout rectangle plays
    // no part.
    ScreenQuad quad =
        screenQuad(frame.toScreen * info.world, {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y});
    auto texture = textures_.get(sprite.sprite, drawnSize(quad), frame.now);
    if (!texture) return;
    drawQuad(*texture, quad, {0, 0, 1, 1}, sprite.color);
}

void SdlDraw::drawQuad(const TextureView& texture, const ScreenQuad& quad, Rect uv, Color tint,
                       bool tintRgb) {
    // Without tintRgb the colours already in the texture stay as they are and only the alpha
    // applies, as for outlined labels.
    const SDL_Color colour{tintRgb ? channel(tint.r) : Uint8{255},
                           tintRgb ? channel(tint.g) : Uint8{255},
                           tintRgb ? channel(tint.b) : Uint8{255}, channel(tint.a)};
    auto box = asRotatedBox(quad);
    // The small tolerance lets float noise in the angle still count as upright, since a filled
    // rectangle cannot be turned.
    if (!texture.texture && box && std::fabs(box->angleDegrees) < 0.01) {
        SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
        SDL_FRect r{box->x, box->y, box->width, box->height};
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    if (texture.texture && box) {
        // SDL keeps these on the texture, and cached textures are shared between objects, so they
        // are set again for each draw.
        SDL_SetTextureColorMod(texture.texture, colour.r, colour.g, colour.b);
        SDL_SetTextureAlphaMod(texture.texture, colour.a);
        const float tw = static_cast<float>(texture.width);
        const float th = static_cast<float>(texture.height);
        // The part is given as fractions of the texture. A sliver such as 0.002 of 100 pixels
        // would round to 0, so at least one pixel is kept.
        SDL_Rect src{static_cast<int>(std::lround(uv.x * tw)),
                     static_cast<int>(std::lround(uv.y * th)),
                     std::max(1, static_cast<int>(std::lround(uv.width * tw))),
                     std::max(1, static_cast<int>(std::lround(uv.height * th)))};
        SDL_FRect dst{box->x, box->y, box->width, box->height};
        if (std::fabs(box->angleDegrees) < 0.01 && !box->flipVertical) {
            // Pixel for pixel (text, pictures at their natural size): land on whole pixels so
            // smooth scaling does not blur them.
            if (std::fabs(dst.w - static_cast<float>(src.w)) < 0.5f &&
                std::fabs(dst.h - static_cast<float>(src.h)) < 0.5f) {
                // A box 63.7 wide at x 10.4 showing 64 pixels becomes 64 wide at x 10.
                dst = {std::round(dst.x), std::round(dst.y), static_cast<float>(src.w),
                       static_cast<float>(src.h)};
            }
            SDL_RenderCopyF(renderer_, texture.texture, &src, &dst);
        } else {
            SDL_RenderCopyExF(renderer_, texture.texture, &src, &dst, box->angleDegrees, nullptr,
                              box->flipVertical ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        }
        return;
    }
    // Sheared (a turned parent with unequal scale), or a turned plain rectangle: two triangles.
    if (texture.texture) {
        // The tint travels in the vertices on this path, so the modulation left by an earlier draw
        // is set back to neutral.
        SDL_SetTextureColorMod(texture.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture.texture, 255);
    }
    const float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
    // The quad's corners run bottom left, top left, top right, bottom right, while v grows
    // downwards, so the first corner takes v1.
    const SDL_FPoint tex[4] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i)
        vertices[i] = {{quad[static_cast<std::size_t>(i)].x, quad[static_cast<std::size_t>(i)].y},
                       colour,
                       tex[i]};
    // Both triangles share the diagonal from corner 0 to corner 2.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture.texture, vertices, 4, indices, 6);
}

}  // namespace bw
