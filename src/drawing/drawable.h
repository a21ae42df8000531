#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/audio.h"
#include "engine/core/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/picture.h"
#include "engine/core/ref.h"

namespace bw {

// The canvas the child paints on: the pixel picture of the Image on its object. Every frame it
// polls the primary pointer; while that is held over the paintable body it stamps squares
// along the finger's path, the tool picture follows, the drawing sound plays and, with the pen,
// the colour cycles through colorList.
//
// Pixel positions count from the picture's bottom-left corner, y up, as the pointer does; the
// picture keeps its pixels top row first.
class Drawable : public ComponentOf<Drawable> {
  public:
    using Brush_Function = void (Drawable::*)(Vec2 world_point);

    static constexpr Color kDefaultPenColour{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr int kDefaultPenWidth = 3;
    static constexpr float kDefaultSpeed = 10.0f;
    // The tool picture's scale is this times the width.
    static constexpr float kToolScalePerWidth = 0.3f;
    static constexpr float kLargestToolScale = 1.2f;

    Drawable();

    Ref<GameObject> player;  // the tool picture; has an Image
    Ref<AudioSource> playerAudio;
    std::vector<Color> colorList;  // at least two; else the built-in list
    int currentPenColorIndex = 0;
    float animationCount = 0.0f;
    float speed = kDefaultSpeed;
    static inline PerEngine<Color> Pen_Colour{kDefaultPenColour};
    // Half-width: a stamp is 2 Pen_Width + 1 pixels square.
    static inline PerEngine<int> Pen_Width{kDefaultPenWidth};
    Brush_Function current_brush = nullptr;
    int Drawing_Layers = 0;  // layer mask of the paintable bodies
    bool Reset_Canvas_On_Play = true;
    Color Reset_Colour = kClear;
    // The canvas made last; empty once it is gone.
    static inline PerEngine<Ref<Drawable>> drawable;
    Sprite drawable_sprite;
    Vec2 previous_drag_position;                    // (0, 0): no stroke running
    std::vector<std::uint8_t> clean_colours_array;  // RGBA, every pixel Reset_Colour
    std::vector<std::uint8_t> cur_colors;           // RGBA working copy during one brush
    bool mouse_was_previously_held_down = false;
    bool no_drawing_on_current_drag = false;

    void awake() override;
    void update() override;

    void PenBrush(Vec2 world_point);
    void SetPenBrush();
    Vec2 WorldToPixelCoordinates(Vec2 world_position) const;
    void ColourBetween(Vec2 start_point, Vec2 end_point, int width, Color color);
    void MarkPixelsToColour(Vec2 center_pixel, int pen_thickness, Color color_of_pen);
    void MarkPixelToChange(int x, int y, Color color);
    void ApplyMarkedPixelChanges();
    void ChangeColor();
    void PlayPlayerAudio(bool _isPlay);
    void SetPlayerSprite(Sprite _sprite);
    void SetPlayerAudio(std::shared_ptr<AudioClip> _clip);
    void UpdateToolSize(float _value);
    void ResetCanvas();

    // The canvas picture's pixels (top row first); null without a pixel picture.
    PixelBuffer* drawable_texture() const;
    // The painting as it shows over paper of the same size (any other paper counts as white).
    PixelBuffer paintingOver(const PixelBuffer& paper) const;

  public:
    // The objects and components this one refers to, for its copies.
    template <class Visit>
    void forEachReference(Visit&& visit) {
        visit(player);
        visit(playerAudio);
    }

  private:
    void stamp(int cx, int cy, int r, const std::uint8_t rgba[4]);
    void useColourListOrBuiltIn();
    // The pointer was let go over the tool panel: nothing is held, so nothing may go on.
    void quietOverPanel(bool held);
    // The tool picture shows only while the finger is on the paper.
    void showTool(bool shown);

    PixelRect marked_;  // what the running brush changed, top row first
    bool warnedNoPhysics_ = false;
    // Where the canvas stood on the screen at the last frame.
    struct Placement {
        Vec2 screen;
        std::array<Vec2, 4> corners;
        bool operator==(const Placement&) const = default;
    };
    Placement placed_;
};

}  // namespace bw
