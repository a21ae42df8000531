/*
 * Plain geometry between canvas rectangles and screen pixels; nothing here keeps state or draws. A
 * picture's rectangle can be narrowed to the part that shows, mapped through an affine to four
 * screen corners, then cropped, turned into a rotated box or rounded out to whole pixels. Canvas y
 * points up and screen y points down, so code that crosses between them has to turn the axis over.
 * The corner order of a quad (bottom-left, top-left, top-right, bottom-right) is what all the
 * indexing relies on.
 */
#include "engine/sdl/sdl_render_layout.h"

#include <algorithm>
#include <cmath>

namespace bw {

namespace {

constexpr double kPi = 3.14159265358979323846;

float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

}  // namespace

// The negative y scale turns the axis over and the offset puts canvas zero at the bottom: at scale
// 2 on a screen 1440 pixels high, canvas y 0 maps to 1440 and y 720 to 0.
Affine canvasToScreen(Vec2 screenPixels, float scaleFactor) {
    return {scaleFactor, 0, 0, -scaleFactor, 0, screenPixels.y};
}

ScreenQuad screenQuad(const Affine& m, Rect r) {
    return {m.apply({r.x, r.y}), m.apply({r.x, r.y + r.height}),
            m.apply({r.x + r.width, r.y + r.height}), m.apply({r.x + r.width, r.y})};
}

Vec2 drawnSize(const ScreenQuad& q) {
    return {(q[2] - q[1]).length(), (q[0] - q[1]).length()};
}

std::optional<RotatedBox> asRotatedBox(const ScreenQuad& q) {
    // Texture x runs along the top edge, texture y down the left edge.
    Vec2 u = q[2] - q[1];
    Vec2 v = q[0] - q[1];
    float w = u.length();
    float h = v.length();
    if (w < 1e-4f || h < 1e-4f) return std::nullopt;
    // The dot product over w * h is the cosine of the corner's angle, so a corner up to about 0.06
    // degrees off square still passes as rounding noise.
    if (std::fabs(dot(u, v)) > 1e-3f * w * h) return std::nullopt;
    double angle = std::atan2(u.y, u.x);
    // Unmirrored, the left edge points along the top edge turned a quarter clockwise.
    Vec2 down{static_cast<float>(-std::sin(angle)), static_cast<float>(std::cos(angle))};
    RotatedBox box;
    Vec2 centre = (q[0] + q[2]) * 0.5f;
    box.x = centre.x - w * 0.5f;
    box.y = centre.y - h * 0.5f;
    box.width = w;
    box.height = h;
    box.angleDegrees = angle * 180.0 / kPi;
    // A horizontal mirror needs no flag of its own. With u = (-w, 0) the angle is 180 degrees and
    // down points up the screen, so v = (0, h) gives a negative product: a half turn plus a
    // vertical flip.
    box.flipVertical = dot(v, down) < 0.0f;
    return box;
}

bool cropToPart(ScreenQuad& q, Rect& uv, Rect keep) {
    const float u0 = std::max(uv.x, keep.x), u1 = std::min(uv.x + uv.width, keep.x + keep.width);
    const float v0 = std::max(uv.y, keep.y), v1 = std::min(uv.y + uv.height, keep.y + keep.height);
    // Rejects an empty uv before the divisions below; on false, q and uv are both left as they
    // came.
    if (u1 <= u0 || v1 <= v0 || uv.width <= 0 || uv.height <= 0) return false;
    if (u0 == uv.x && v0 == uv.y && u1 == uv.x + uv.width && v1 == uv.y + uv.height) return true;
    // Texture x runs along the top edge (corner 1 to 2), texture y down the left (1 to 0).
    const Vec2 origin = q[1], across = q[2] - q[1], down = q[0] - q[1];
    auto at = [&](float u, float v) {
        return origin + across * ((u - uv.x) / uv.width) + down * ((v - uv.y) / uv.height);
    };
    // With uv 0..1, keep from 0.25 to 0.75 across and a quad 100 pixels wide, the new corners lie
    // 25 and 75 pixels along the top edge. Quad and uv shrink together, so the picture keeps its
    // scale.
    q = {at(u0, v1), at(u0, v0), at(u1, v0), at(u1, v1)};
    uv = {u0, v0, u1 - u0, v1 - v0};
    return true;
}

Rect imageFullArea(Rect rect, Vec2 pictureSize, bool preserveAspect) {
    if (!preserveAspect || pictureSize.x <= 0 || pictureSize.y <= 0 || rect.width <= 0 ||
        rect.height <= 0)
        return rect;
    // The smaller ratio makes the whole picture fit, centred: a 50 x 50 picture in a 200 x 100
    // rectangle gets fit 2, so it is 100 x 100 with 50 units free on either side.
    float fit = std::min(rect.width / pictureSize.x, rect.height / pictureSize.y);
    Vec2 size = pictureSize * fit;
    return {rect.x + (rect.width - size.x) * 0.5f, rect.y + (rect.height - size.y) * 0.5f, size.x,
            size.y};
}

std::optional<ImagePlacement> placeImage(Rect rect, Vec2 pictureSize, bool preserveAspect,
                                         FillMethod fill, float fillAmount) {
    ImagePlacement p;
    p.area = imageFullArea(rect, pictureSize, preserveAspect);
    if (fill == FillMethod::Horizontal) {
        float amount = clamp01(fillAmount);
        // Area and uv are cut by the same share, so a partly filled picture is cut off at the
        // right and not squeezed. An amount of 0 leaves no width and ends in nullopt.
        p.area.width *= amount;
        p.uv.width = amount;
    }
    if (p.area.width <= 0 || p.area.height <= 0) return std::nullopt;
    return p;
}

HorizontalAlign horizontalPart(TextAlign align) {
    switch (align) {
        case TextAlign::TopLeft:
        case TextAlign::Left:
        case TextAlign::BottomLeft:
            return HorizontalAlign::Left;
        case TextAlign::TopRight:
        case TextAlign::Right:
        case TextAlign::BottomRight:
            return HorizontalAlign::Right;
        default:
            return HorizontalAlign::Center;
    }
}

// A block larger than the rectangle is not clipped or moved: it sticks out on the side away from
// its alignment, or equally on both sides when centred.
Rect placeBlock(Rect rect, Vec2 block, TextAlign align) {
    float x = rect.x + (rect.width - block.x) * 0.5f;
    if (horizontalPart(align) == HorizontalAlign::Left) x = rect.x;
    if (horizontalPart(align) == HorizontalAlign::Right) x = rect.x + rect.width - block.x;
    float y = rect.y + (rect.height - block.y) * 0.5f;  // y points up
    switch (align) {
        case TextAlign::TopLeft:
        case TextAlign::Top:
        case TextAlign::TopRight:
            y = rect.y + rect.height - block.y;
            break;
        case TextAlign::BottomLeft:
        case TextAlign::Bottom:
        case TextAlign::BottomRight:
            y = rect.y;
            break;
        default:
            break;
    }
    return {x, y, block.x, block.y};
}

PixelRect pixelBounds(const ScreenQuad& q) {
    float minX = q[0].x, maxX = q[0].x, minY = q[0].y, maxY = q[0].y;
    for (const Vec2& p : q) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // The small tolerance keeps float noise from adding a row or column: edges at 9.9995 and
    // 20.0005 give 10 to 20, not 9 to 21.
    int x0 = static_cast<int>(std::floor(minX + 1e-3f));
    int y0 = static_cast<int>(std::floor(minY + 1e-3f));
    int x1 = static_cast<int>(std::ceil(maxX - 1e-3f));
    int y1 = static_cast<int>(std::ceil(maxY - 1e-3f));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

PixelRect intersect(PixelRect a, PixelRect b) {
    int x0 = std::max(a.x, b.x);
    int y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.width, b.x + b.width);
    int y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet give a side of 0, never a negative one.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

PixelRect unite(PixelRect a, PixelRect b) {
    // Without these two checks an empty rectangle at 0, 0 would stretch the result to the screen's
    // corner.
    if (a.empty()) return b;
    if (b.empty()) return a;
    int x0 = std::min(a.x, b.x);
    int y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.width, b.x + b.width);
    int y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect canvasRectToPixels(Rect r, Vec2 screen, float scale) {
    // The edges are rounded, not the size, so neighbours that share an edge leave no gap: at scale
    // 1.5, spans 0..1 and 1..2 become pixels 0..2 and 2..3.
    int x0 = static_cast<int>(std::lround(r.x * scale));
    int x1 = static_cast<int>(std::lround((r.x + r.width) * scale));
    int y0 = static_cast<int>(std::lround(screen.y - (r.y + r.height) * scale));
    int y1 = static_cast<int>(std::lround(screen.y - r.y * scale));
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

bool rasterFits(Vec2 have, Vec2 want) {
    auto close = [](float h, float w) {
        // Keeps a wanted side of zero out of the division; anything up to one pixel then counts as
        // equal.
        if (w <= 1.0f) return h <= 1.0f;
        return std::fabs(h / w - 1.0f) <= 0.1f;
    };
    return close(have.x, want.x) && close(have.y, want.y);
}

}  // namespace bw
