#pragma once

// Screen-space placement for the renderer. No SDL here, so it can be tested on its own.

#include <array>
#include <optional>

#include "engine/core/math.h"
#include "engine/ui/graphic.h"

namespace bw {

// Canvas units (origin bottom-left, y up) to screen pixels (origin top-left, y down).
Affine canvasToScreen(Vec2 screenPixels, float scaleFactor);

// The corners of a local rectangle on screen, in worldCorners order: bottom-left, top-left,
// top-right, bottom-right.
using ScreenQuad = std::array<Vec2, 4>;
ScreenQuad screenQuad(const Affine& localToScreen, Rect local);

// Length of the quad's top edge and left edge: the size the picture appears at.
Vec2 drawnSize(const ScreenQuad& quad);

// A quad without shear, as a rotated copy takes it: an unrotated box, a clockwise angle about
// its centre (screen y points down) and a vertical mirror applied before the turn.
struct RotatedBox {
    float x = 0, y = 0, width = 0, height = 0;
    double angleDegrees = 0;
    bool flipVertical = false;
};
// Nothing when the quad is sheared (a rotated parent with unequal scale) or has no area.
std::optional<RotatedBox> asRotatedBox(const ScreenQuad& quad);

// Cuts a quad and its uv (0..1, v = 0 at the top row) to the part of the picture inside keep
// (in uv units): a picture with empty margins is then drawn from its painted part only. False
// when nothing of uv lies inside keep.
bool cropToPart(ScreenQuad& quad, Rect& uv, Rect keep);

// Where an image's picture goes inside its rectangle and which part of the picture shows:
// uv is in 0..1 with v = 0 at the picture's top row.
struct ImagePlacement {
    Rect area;
    Rect uv{0, 0, 1, 1};
};
std::optional<ImagePlacement> placeImage(Rect rect, Vec2 pictureSize, bool preserveAspect,
                                         FillMethod fill, float fillAmount);
// The part of the image that would show unfilled: the size an SVG is rasterised for.
Rect imageFullArea(Rect rect, Vec2 pictureSize, bool preserveAspect);

// A text block of blockSize placed inside rect by one of the nine alignments.
Rect placeBlock(Rect rect, Vec2 blockSize, TextAlign align);
enum class HorizontalAlign { Left, Center, Right };
HorizontalAlign horizontalPart(TextAlign align);

// Whole pixels, y down: PixelRect (platform/picture.h).
PixelRect pixelBounds(const ScreenQuad& quad);
PixelRect intersect(PixelRect a, PixelRect b);
// The smallest rectangle holding both; an empty one adds nothing.
PixelRect unite(PixelRect a, PixelRect b);
PixelRect canvasRectToPixels(Rect canvasRect, Vec2 screenPixels, float scaleFactor);

// A raster of size have can stand in for one of size want when neither side is off by more
// than a tenth.
bool rasterFits(Vec2 have, Vec2 want);

}  // namespace bw
