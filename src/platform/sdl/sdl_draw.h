#pragma once

#include <filesystem>

#include "platform/layout.h"
#include "platform/sdl/sdl_render_layout.h"
#include "platform/sdl/sdl_render_text.h"
#include "platform/sdl/sdl_render_textures.h"

namespace bw {

class Engine;
class Image;
class Text;
class SpriteRenderer;

// Draws the object tree of every loaded scene onto the renderer's current target: images,
// text labels and world sprites in hierarchy order, children of a RectMask clipped to it.
class SdlDraw {
  public:
    explicit SdlDraw(SDL_Renderer* renderer);

    void draw(Engine& engine);
    // Drops every texture, e.g. when the renderer lost them.
    void releaseAll();

    TextureCache& textures() { return textures_; }
    TextCache& texts() { return texts_; }

  private:
    struct Frame;
    void drawImage(Image& image, const LayoutInfo& info, const Frame& frame);
    void drawText(Text& text, const LayoutInfo& info, const Frame& frame);
    void drawSprite(SpriteRenderer& sprite, const LayoutInfo& info, const Frame& frame);
    void drawQuad(const TextureView& texture, const ScreenQuad& quad, Rect uv, Color tint,
                  bool tintRgb = true);

    SDL_Renderer* renderer_;
    std::filesystem::path defaultAssets_;  // when the engine has no catalogue
    TextureCache textures_;
    TextCache texts_;
};

}  // namespace bw
