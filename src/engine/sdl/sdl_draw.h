#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/layout.h"
#include "engine/core/ref.h"
#include "engine/sdl/sdl_render_layout.h"
#include "engine/sdl/sdl_render_text.h"
#include "engine/sdl/sdl_render_textures.h"

struct SDL_Rect;
struct SDL_FRect;

namespace bw {

class Engine;
class Image;
class Text;
class SpriteRenderer;

// One renderer call of a frame, kept so that a frame can be compared with the last one and
// drawn again (into the offscreen frame when the screen is read) without walking the scenes.
struct DrawCommand {
    enum class Kind : std::uint8_t { Clip, Fill, Copy, CopyRotated, Geometry };
    Kind kind = Kind::Fill;
    bool flipVertical = false;
    bool hasClip = false;
    bool opaque = false;  // a copy whose every pixel covers what lies below
    std::uint8_t colour[4]{};
    SDL_Texture* texture = nullptr;
    std::uint64_t serial = 0;  // the texture's contents (TextureView::serial)
    PixelRect bounds;          // the pixels it may touch; Clip: the clip rectangle
    int src[4]{};              // Copy, CopyRotated: x, y, w, h in the texture
    float dst[4]{};            // Fill, Copy, CopyRotated: x, y, w, h on screen
    double angle = 0;
    float vertices[4][4]{};  // Geometry: x, y, u, v of each corner
    bool operator==(const DrawCommand&) const = default;
};

// What one frame draws, for the frame benchmark.
struct DrawStats {
    int commands = 0;
    int pictures = 0;       // texture copies
    int fills = 0;          // plain rectangles
    int fullScreen = 0;     // draws that cover the whole output
    long pixelsCopied = 0;  // on-screen area of every draw
};

// Draws the object tree of every loaded scene onto the renderer's current target: images,
// text labels and world sprites in hierarchy order, children of a RectMask clipped to it.
// A frame is first recorded as a list of renderer calls; drawing it replays the list.
class SdlDraw {
  public:
    explicit SdlDraw(SDL_Renderer* renderer);

    // What looks different from the last recorded frame.
    struct Change {
        bool any = false;
        // The pixels to draw again, apart from each other; the whole output for a new clip or
        // size.
        std::vector<PixelRect> areas;
    };
    // Records the frame as the scenes are now.
    Change record(Engine& engine, int outputWidth, int outputHeight);
    // Issues the recorded calls to the renderer's current target; only inside area when one
    // is given (the rest of the target still holds the last frame).
    void replay(std::optional<PixelRect> area = std::nullopt) const;
    // Draws the scenes as they are now onto the renderer's current target, the canvas
    // rectangle filling it at pixelsPerUnit pixels a unit (a photo of part of the screen at a
    // size of its own). The frame recorded for the screen, and its labels, stay as they were.
    void drawRegion(Engine& engine, Rect canvasRect, float pixelsPerUnit);
    // Whether the recorded frame paints every pixel of the output, so no clear is needed.
    bool coversOutput() const { return coversOutput_; }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    DrawStats stats() const;
    // Drops every texture, e.g. when the renderer lost them.
    void releaseAll();

    TextureCache& textures() { return textures_; }
    TextCache& texts() { return texts_; }

    // A label as the last drawn frame placed it: the block of its glyphs and its rectangle, in
    // world canvas units (axis-aligned bounds).
    struct DrawnLabel {
        Ref<Text> text;
        Rect block;
        Rect box;
        bool turned = false;  // rotated on the screen
        float size = 0.0f;    // the glyphs' font size in canvas units, as drawn
    };
    const std::vector<DrawnLabel>& drawnLabels() const { return drawnLabels_; }

  private:
    struct Frame;
    void walkScenes(Engine& engine, const Frame& frame);
    void drawImage(Image& image, const LayoutInfo& info, const Frame& frame);
    void drawText(Text& text, const LayoutInfo& info, const Frame& frame);
    void drawSprite(SpriteRenderer& sprite, const LayoutInfo& info, const Frame& frame);
    void drawQuad(const TextureView& texture, const ScreenQuad& whole, Rect uv, Color tint,
                  bool tintRgb = true);
    void replayOne(const DrawCommand& c) const;
    bool covers(const DrawCommand& c) const;
    static bool exactWhenCut(const DrawCommand& c);
    static constexpr std::size_t kMaxAreas = 8;  // more are drawn as the one around them all
    Change compare(int oldWidth, int oldHeight) const;
    // False when nothing of it is on screen.
    bool clipToScreen(SDL_Rect& src, SDL_FRect& dst) const;

    SDL_Renderer* renderer_;
    std::filesystem::path defaultAssets_;  // when the engine has no catalogue
    TextureCache textures_;
    TextCache texts_;
    std::vector<DrawCommand> commands_;
    std::vector<DrawCommand> previous_;
    int outputWidth_ = 0, outputHeight_ = 0;
    bool coversOutput_ = false;
    std::vector<DrawnLabel> drawnLabels_;
    // Labels drawn at a region's scale: kept apart, so that the screen's stay as drawn.
    std::unique_ptr<TextCache> regionTexts_;
};

}  // namespace bw
