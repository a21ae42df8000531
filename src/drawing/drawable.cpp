/*
 * Turns a held pointer into paint. Each frame update() decides whether the pointer is held, off
 * the tool panel and over the paintable body, then calls the current brush with the world
 * position. The brush converts that to a picture pixel, copies the picture into cur_colors, stamps
 * squares there from the last position to this one, and copies the result back with the changed
 * rectangle. previous_drag_position carries a stroke from frame to frame, and clearing it starts a
 * new one. ChangeColor() alters the shared pen colour, which the next stamp picks up.
 */
#include "drawing/drawable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "drawing/drawing_settings.h"
#include "drawing/pen_colours.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/physics.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"

namespace bw {

namespace {

// The one name under which the operation is registered, scheduled and cancelled; the three must
// agree.
constexpr const char* kChangeColor = "ChangeColor";
// Beyond any canvas, and well inside int.
constexpr float kFarPixel = 1.0e6f;

// A channel 0..1 as a byte, rounded to the nearest, halves to even.
std::uint8_t channelByte(float v) {
    if (!(v > 0.0f)) return 0;  // NaN too
    if (v >= 1.0f) return 255;
    return static_cast<std::uint8_t>(std::nearbyint(v * 255.0f));
}

void toBytes(Color c, std::uint8_t out[4]) {
    out[0] = channelByte(c.r);
    out[1] = channelByte(c.g);
    out[2] = channelByte(c.b);
    out[3] = channelByte(c.a);
}

// 0..length and back again.
float pingPong(float t, float length) {
    const float period = length * 2.0f;
    float r = t - std::floor(t / period) * period;
    r = std::clamp(r, 0.0f, period);
    return length - std::fabs(r - length);
}

// Clamps before the cast, because converting a float outside int's range is undefined. NaN passes
// through a clamp unchanged, so it is caught first and becomes 0.
int wholePixel(float v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::nearbyint(std::clamp(v, -kFarPixel, kFarPixel)));
}

// The smallest rectangle around both, so it may cover pixels neither had: {0, 0, 2, 2} with {5, 5,
// 1, 1} gives {0, 0, 6, 6}. An empty side is ignored, or a fresh {} would drag the result to the
// corner.
PixelRect joined(PixelRect a, PixelRect b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width);
    const int y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

Drawable::Drawable() {
    registerOp(kChangeColor, &Drawable::ChangeColor);
}

// The other methods use this null as their sign to do nothing, so a canvas without a pixel picture
// needs no separate flag.
PixelBuffer* Drawable::drawable_texture() const {
    return drawable_sprite && drawable_sprite->hasPixels() ? &drawable_sprite->pixels() : nullptr;
}

void Drawable::awake() {
    // Registers this canvas for its engine; a canvas that wakes later replaces it.
    drawable(engine()) = this;
    SetPenBrush();
    auto* image = gameObject().getComponent<Image>();
    drawable_sprite = image ? image->sprite : nullptr;
    PixelBuffer* texture = drawable_texture();
    if (!texture) {
        drawable_sprite.reset();
        logWarning("Drawable: " + gameObject().name() +
                   " has no pixel picture to paint on; painting is off");
    } else {
        // The reset colour is spread over a full-size buffer once, so ResetCanvas() is a single
        // copy. The buffer has to be filled before that call, which returns early when the sizes
        // differ.
        std::uint8_t clean[4];
        toBytes(Reset_Colour, clean);
        clean_colours_array.resize(texture->rgba.size());
        for (std::size_t i = 0; i < clean_colours_array.size(); i += 4)
            std::memcpy(&clean_colours_array[i], clean, 4);
        if (Reset_Canvas_On_Play) ResetCanvas();
    }
    useColourListOrBuiltIn();
}

void Drawable::useColourListOrBuiltIn() {
    // ChangeColor() blends an entry with the one after it, so fewer than two colours leave nothing
    // to blend. It calls this again before each blend, since the list is public and can change
    // after awake().
    if (colorList.size() >= 2) return;
    logWarning("Drawable: the colour list has " + std::to_string(colorList.size()) +
               " colour(s); the pen cycles through its built-in colours");
    colorList = builtInPenColours();
    currentPenColorIndex = 0;
}

// ------------------------------------------------------------------ the painting loop

void Drawable::update() {
    auto* events = engine().subsystem<EventSystem>();
    const bool held = events && events->primaryDown();
    if (DrawingSettings::isCursorOverUI(engine())) {
        quietOverPanel(held);
        return;
    }
    // A resized window moves the canvas under a still finger: the stroke starts again there
    // rather than drawing a line from where the canvas was.
    const Placement placed{engine().screenSize(), gameObject().worldCorners()};
    // Compared before any painting, so a moved canvas clears the old position in the same frame
    // that would have joined to it.
    if (placed != placed_) {
        placed_ = placed;
        previous_drag_position = {};
    }
    if (held && !no_drawing_on_current_drag) {
        PlayPlayerAudio(true);
        const Vec2 w = engine().screenToWorld(events->primaryPosition());
        if (player) player->setPosition({w.x, w.y, 0.0f});
        auto* physics = engine().subsystem<Physics2D>();
        if (!physics && !warnedNoPhysics_) {
            warnedNoPhysics_ = true;
            logWarning("Drawable: no physics to find the paintable surface; nothing is painted");
        }
        // The mask limits the query to paintable bodies. Without physics this is false, so the
        // press is treated as being off the paper.
        const bool overPaper = physics && physics->overlapPoint(w, Drawing_Layers);
        showTool(overPaper);
        if (overPaper) {
            if (current_brush) (this->*current_brush)(w);
            // The eraser leaves the held state of the frame before the press, so leaving the
            // canvas ends its stroke for good.
            if (!DrawingSettings::isPen(engine())) return;
            // Runs after the brush, so the new colour shows from the next frame's stamps on.
            if (DrawingSettings::isRainbow(engine())) ChangeColor();
        } else {
            // Off the paper the stroke is broken, so coming back starts a new one instead of
            // drawing a line across the gap. If the previous frame was not recorded as held, the
            // whole drag is refused until release: that is a press begun outside the paper, or an
            // eraser that has left it. A pen stroke begun on the paper may return and go on.
            previous_drag_position = {};
            if (!mouse_was_previously_held_down) no_drawing_on_current_drag = true;
        }
    } else if (!held) {
        // Release ends everything a press started. The blend restarts at the beginning of its
        // colour pair, but currentPenColorIndex is kept, so the cycle does not go back to the
        // first pair.
        showTool(false);
        PlayPlayerAudio(false);
        previous_drag_position = {};
        no_drawing_on_current_drag = false;
        animationCount = 0.0f;
        cancelInvoke(kChangeColor);
    }
    mouse_was_previously_held_down = held;
}

void Drawable::showTool(bool shown) {
    Image* image = player ? player->getComponent<Image>() : nullptr;
    // Called every frame, so the image is touched only when its state really changes.
    if (image && image->enabled() != shown) image->setEnabled(shown);
}

void Drawable::quietOverPanel(bool held) {
    // A mouse let go over the panel still hovers there; the finger's release is handled once
    // the pointer leaves it, but the sound and the colour cycle stop now.
    if (held) return;
    showTool(false);
    PlayPlayerAudio(false);
    cancelInvoke(kChangeColor);
}

// ------------------------------------------------------------------ brushes

void Drawable::SetPenBrush() {
    current_brush = &Drawable::PenBrush;
}

void Drawable::PenBrush(Vec2 world_point) {
    PixelBuffer* texture = drawable_texture();
    if (!texture) return;
    const Vec2 p = WorldToPixelCoordinates(world_point);
    // The brush works on a full copy of the picture. stamp() refuses to write unless this copy has
    // the picture's exact size, so it must be made before any marking.
    cur_colors.assign(texture->rgba.begin(), texture->rgba.end());
    marked_ = {};
    const float x = previous_drag_position.x, y = previous_drag_position.y;
    // Stored positions are whole pixels, so this tiny bound only separates (0, 0), no stroke, from
    // the rest: even (1, 0) gives 1.
    if (x * x + y * y < 1e-10f)
        MarkPixelsToColour(p, Pen_Width(engine()), Pen_Colour(engine()));
    else
        ColourBetween(previous_drag_position, p, Pen_Width(engine()), Pen_Colour(engine()));
    ApplyMarkedPixelChanges();
    previous_drag_position = p;
}

Vec2 Drawable::WorldToPixelCoordinates(Vec2 world_position) const {
    const PixelBuffer* texture = drawable_texture();
    if (!texture) return {};
    const GameObject& canvas = gameObject();
    // Into the canvas's own units, where its drawn rectangle lives; its scale is undone here
    // and nowhere else.
    const Vec2 local = canvas.worldMatrix().inverse().apply(world_position);
    Rect bounds = canvas.rect();
    // Without a rectangle of its own the canvas is taken to be the sprite's size, centred on its
    // origin.
    if (!canvas.hasRect()) {
        const Vec2 s = drawable_sprite->size();
        bounds = {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
    }
    // A canvas without area would divide by zero below.
    if (bounds.width <= 0.0f || bounds.height <= 0.0f) return {};
    const float W = static_cast<float>(texture->width);
    const float H = static_cast<float>(texture->height);
    // Scales the distance from the rectangle's lower-left corner to picture pixels. With bounds.x
    // -675, width 1350 and a 1350-pixel picture, local x -575 gives pixel 100; a 675-pixel picture
    // would give 50. The result may lie outside the picture, and stamp() cuts it there.
    return {static_cast<float>(wholePixel((local.x - bounds.x) * W / bounds.width)),
            static_cast<float>(wholePixel((local.y - bounds.y) * H / bounds.height))};
}

void Drawable::ColourBetween(Vec2 start_point, Vec2 end_point, int width, Color color) {
    const Vec2 along = end_point - start_point;
    // The step in t that moves one pixel along the line, so stamps leave no gaps. A length of 4
    // gives 0.25 and five stamps, at 0, 0.25, 0.5, 0.75 and 1. With length 0 the step is infinite:
    // the loop body runs once at t = 0 and then ends.
    const float s = 1.0f / along.length();  // a segment of no length: one stamp
    float t = 0.0f;
    do {
        MarkPixelsToColour(start_point + along * std::clamp(t, 0.0f, 1.0f), width, color);
        t += s;
    } while (t <= 1.0f);
}

void Drawable::MarkPixelsToColour(Vec2 center_pixel, int pen_thickness, Color color_of_pen) {
    std::uint8_t rgba[4];
    toBytes(color_of_pen, rgba);
    // Positions between the ends of a segment are fractional; the cast drops the fraction, so 12.7
    // marks around pixel 12.
    const auto cx = static_cast<int>(std::clamp(center_pixel.x, -kFarPixel, kFarPixel));
    const auto cy = static_cast<int>(std::clamp(center_pixel.y, -kFarPixel, kFarPixel));
    stamp(cx, cy, pen_thickness, rgba);
}

void Drawable::MarkPixelToChange(int x, int y, Color color) {
    std::uint8_t rgba[4];
    toBytes(color, rgba);
    // Radius 0 is a single pixel. It changes only cur_colors, and the picture follows at
    // ApplyMarkedPixelChanges().
    stamp(x, y, 0, rgba);
}

void Drawable::stamp(int cx, int cy, int r, const std::uint8_t rgba[4]) {
    const PixelBuffer* texture = drawable_texture();
    if (!texture || r < 0) return;
    // Wide integers keep the products and the centre plus or minus the radius from overflowing
    // int.
    const long long W = texture->width, H = texture->height;
    if (cur_colors.size() != static_cast<std::size_t>(W * H * 4)) return;
    // Cut to the picture column by column and row by row, so nothing wraps to another row.
    const long long x0 = std::max<long long>(0, static_cast<long long>(cx) - r);
    const long long x1 = std::min<long long>(W - 1, static_cast<long long>(cx) + r);
    const long long y0 = std::max<long long>(0, static_cast<long long>(cy) - r);
    const long long y1 = std::min<long long>(H - 1, static_cast<long long>(cy) + r);
    if (x0 > x1 || y0 > y1) return;
    for (long long y = y0; y <= y1; ++y) {
        // y counts up from the bottom but rows are stored from the top, so the row is flipped: in
        // a picture 810 high, y 0 is row 809.
        std::uint8_t* row = cur_colors.data() + ((H - 1 - y) * W + x0) * 4;
        for (long long x = x0; x <= x1; ++x, row += 4)
            std::memcpy(row, rgba, 4);
    }
    // The same flip for the rectangle, whose top is the highest y. With height 810, centre y 100
    // and radius 3, y runs 97 to 103, giving top row 706 and height 7.
    const PixelRect changed{static_cast<int>(x0), static_cast<int>(H - 1 - y1),
                            static_cast<int>(x1 - x0 + 1), static_cast<int>(y1 - y0 + 1)};
    marked_ = joined(marked_, changed);
}

void Drawable::ApplyMarkedPixelChanges() {
    PixelBuffer* texture = drawable_texture();
    if (!texture || cur_colors.size() != texture->rgba.size()) return;
    std::copy(cur_colors.begin(), cur_colors.end(), texture->rgba.begin());
    // Passes on just the area this brush touched, then forgets it so that the next brush starts
    // with nothing marked.
    drawable_sprite->apply(marked_);
    marked_ = {};
}

void Drawable::ResetCanvas() {
    PixelBuffer* texture = drawable_texture();
    if (!texture || clean_colours_array.size() != texture->rgba.size()) return;
    std::copy(clean_colours_array.begin(), clean_colours_array.end(), texture->rgba.begin());
    // Every pixel may have changed, so no rectangle is given.
    drawable_sprite->apply();
}

// ------------------------------------------------------------------ colour, tool, sound

void Drawable::ChangeColor() {
    // Both update() and the timer reach this method; dropping the pending call first keeps one
    // timer running instead of one more per frame.
    cancelInvoke(kChangeColor);
    useColourListOrBuiltIn();
    const int last = static_cast<int>(colorList.size()) - 1;
    // The index must leave room for a following entry, since the blend reads index and index + 1.
    if (currentPenColorIndex < 0 || currentPenColorIndex + 1 > last) currentPenColorIndex = 0;
    const Color a = colorList[static_cast<std::size_t>(currentPenColorIndex)];
    const Color b = colorList[static_cast<std::size_t>(currentPenColorIndex + 1)];
    Pen_Colour(engine()) = lerp(a, b, pingPong(animationCount, 1.0f));
    // A fixed step per call, whatever time has passed. With speed 15 it is 0.25, so the blends are
    // at 0, 0.25, 0.5, 0.75 and 1; the next value, 1.25, moves on to the next pair and starts at
    // 0. With three colours the pairs run 0-1, 1-2, then 0-1 again, without a blend from the last
    // colour to the first.
    animationCount += speed / 60.0f;
    if (animationCount > 1.0f) {
        ++currentPenColorIndex;
        animationCount = 0.0f;
        if (currentPenColorIndex + 1 > last) currentPenColorIndex = 0;
    }
    // Schedules itself about one frame ahead, so the cycle continues while a held finger is off
    // the paper, until a release cancels it.
    invoke(kChangeColor, engine().clock().smoothDeltaTime());
}

void Drawable::PlayPlayerAudio(bool _isPlay) {
    AudioSource* audio = playerAudio.get();
    if (!audio) return;
    if (!_isPlay) {
        audio->pause();
    } else if (audio->clip() && !audio->isPlaying()) {
        audio->play();
    }
}

void Drawable::SetPlayerSprite(Sprite _sprite) {
    Image* image = player ? player->getComponent<Image>() : nullptr;
    if (image) image->sprite = std::move(_sprite);
}

void Drawable::SetPlayerAudio(std::shared_ptr<AudioClip> _clip) {
    if (playerAudio) playerAudio->setClip(std::move(_clip));
}

void Drawable::UpdateToolSize(float _value) {
    // The panel's buttons show the width; the tool stays a small marker at the tip.
    const float s = std::min(kToolScalePerWidth * _value, kLargestToolScale);
    if (player) player->setLocalScale({s, s, 0.0f});
}

// ------------------------------------------------------------------ the painting as a picture

PixelBuffer Drawable::paintingOver(const PixelBuffer& paper) const {
    const PixelBuffer* paint = drawable_texture();
    if (!paint) return {};
    // The loop reads both buffers at the same index, so size and byte count must match before the
    // paper is used.
    const bool paperFits = paper.width == paint->width && paper.height == paint->height &&
                           paper.rgba.size() == paint->rgba.size();
    PixelBuffer out(paint->width, paint->height);
    for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
        const std::uint8_t* s = &paint->rgba[i];
        static constexpr std::uint8_t kWhitePaper[4] = {255, 255, 255, 255};
        const std::uint8_t* d = paperFits ? &paper.rgba[i] : kWhitePaper;
        // Most of a painting is solid paint or bare paper: those pixels are copied.
        if (s[3] == 255 || (s[3] == 0 && d[3] == 255)) {
            std::copy_n(s[3] == 255 ? s : d, 4, &out.rgba[i]);
            continue;
        }
        // Paint over paper, both with straight alpha.
        const float sa = s[3] / 255.0f, da = d[3] / 255.0f;
        // Opacity of the two layers together. Half-clear red (alpha 128) over white gives full
        // opacity, and green becomes 255 * (1 - 128/255) = 127, so the pixel is (255, 127, 127).
        const float oa = sa + da * (1.0f - sa);
        for (int c = 0; c < 3; ++c) {
            // Dividing by the joint opacity brings the colour back to straight alpha. Where paint
            // and paper are both fully clear it is 0, and the colour is set to 0 instead of being
            // divided.
            const float v = oa > 0.0f ? (s[c] * sa + d[c] * da * (1.0f - sa)) / oa : 0.0f;
            out.rgba[i + static_cast<std::size_t>(c)] =
                static_cast<std::uint8_t>(std::clamp(std::nearbyint(v), 0.0f, 255.0f));
        }
        out.rgba[i + 3] = static_cast<std::uint8_t>(std::nearbyint(oa * 255.0f));
    }
    return out;
}

}  // namespace bw
