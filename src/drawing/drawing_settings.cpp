/*
 * Turns presses on the tool panel into pen state shared across the engine and into calls on the
 * current canvas, then sets the panel's faces from that state. Tool, colour, width and rainbow are
 * kept per engine, not in this object, so start() can hand the tool and width to a new canvas.
 * Saving has two halves: SaveDrawing composes the picture and starts a background write, and the
 * routine FlashSaved waits for that write before it shows the flash. saving_ ties them together:
 * it goes up when a write starts and comes down when the routine ends or the panel is disabled.
 */
#include "drawing/drawing_settings.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "drawing/drawable.h"
#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/core/step_pace.h"

namespace bw {

// Looked up afresh at each call, so no pointer is kept to a canvas that has gone. The result may
// be null, and callers must test it.
Drawable* DrawingSettings::canvas(const char* operation) const {
    Drawable* d = Drawable::drawable(engine()).get();
    if (!d) logWarning(std::string("DrawingSettings: no canvas for ") + operation);
    return d;
}

std::shared_ptr<AudioClip> DrawingSettings::toolClip(bool pen) const {
    // A missing clip gives null: with one clip in the list the pen has a sound and the eraser has
    // none.
    const std::size_t i = pen ? 0 : 1;
    return i < drawingClips.size() ? drawingClips[i] : nullptr;
}

void DrawingSettings::awake() {
    // Left set by a visit that ended over the panel, it would keep this canvas dead.
    isCursorOverUI(engine()) = false;
}

void DrawingSettings::onDisable() {
    // The flash's routine ends with the panel; so does the wait for it.
    saving_ = false;
    // A routine cut off in mid-fade never reaches its own setActive(false), so the flash is hidden
    // here. The file being written is not cancelled; write_ still holds it.
    if (Image* flash = saveFlash.get()) flash->gameObject().setActive(false);
}

void DrawingSettings::start() {
    Drawable* d = canvas("the opening");
    // The tool in use survives the visit, so the sound and size are that tool's.
    if (bgmAudioClips) {
        insertSceneClip(bgmAudioClips);
        if (d) d->SetPlayerAudio(toolClip(isPen(engine())));
    }
    if (d) d->UpdateToolSize(static_cast<float>(Drawable::Pen_Width(engine())));
    showChoices();
}

// Works from the shared state, not from the button pressed, so callers change the state first and
// call this last.
void DrawingSettings::showChoices() {
    auto show = [](ChoiceLook& look, bool selected) {
        if (Image* image = look.image.get()) {
            // Copied, because the look needs both sprites again at the next change.
            Sprite face = selected ? look.selected : look.normal;
            if (face) image->sprite = std::move(face);
        }
    };
    const bool rainbow = isRainbow(engine());
    show(penLook, isPen(engine()) && rainbow);
    show(eraserLook, !isPen(engine()));
    const Color chosen = Drawable::Pen_Colour(engine());
    // In the order of colourLooks. The exact comparison works because chooseColour stores these
    // same values; alpha is left out, so transparency does not unselect a colour.
    const Color colours[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (std::size_t i = 0; i < colourLooks.size(); ++i) {
        const Color c = colours[i];
        show(colourLooks[i], !rainbow && chosen.r == c.r && chosen.g == c.g && chosen.b == c.b);
    }
    for (std::size_t i = 0; i < widthLooks.size(); ++i)
        show(widthLooks[i], Drawable::Pen_Width(engine()) == kPanelWidths[i]);
}

// ------------------------------------------------------------------ colour and width

void DrawingSettings::SetMarkerColour(Color new_color) {
    Drawable::Pen_Colour(engine()) = new_color;
}

void DrawingSettings::SetMarkerWidth(int new_width) {
    // The limits come from the table: 20 becomes 14 and 1 becomes 3. A width of 10 is kept, but
    // then no width button shows as selected.
    const auto [smallest, largest] = std::minmax_element(kPanelWidths.begin(), kPanelWidths.end());
    Drawable::Pen_Width(engine()) = std::clamp(new_width, *smallest, *largest);
    if (Drawable* d = canvas("SetMarkerWidth"))
        d->UpdateToolSize(static_cast<float>(Drawable::Pen_Width(engine())));
    showChoices();
}

void DrawingSettings::SetMarkerWidth(float new_width) {
    // NaN would pass through the clamp below, and converting it to int is undefined.
    if (!std::isfinite(new_width)) {
        logWarning("DrawingSettings: width " + std::to_string(new_width) + " ignored");
        return;
    }
    // Truncated toward zero, and kept inside int before the range is applied.
    SetMarkerWidth(static_cast<int>(std::clamp(std::trunc(new_width), -1.0e6f, 1.0e6f)));
}

void DrawingSettings::SetTransparency(float amount) {
    // Remembered here too, because chooseColour builds a new colour and takes its alpha from this
    // field.
    Transparency = amount;
    Drawable::Pen_Colour(engine()).a = amount;
}

void DrawingSettings::chooseColour(Color colour, const char* operation) {
    isRainbow(engine()) = false;
    SetMarkerColour({colour.r, colour.g, colour.b, Transparency});
    if (Drawable* d = canvas(operation)) d->SetPenBrush();
    showChoices();
}

void DrawingSettings::SetMarkerRed() {
    chooseColour({1.0f, 0.0f, 0.0f}, "SetMarkerRed");
}

void DrawingSettings::SetMarkerGreen() {
    chooseColour({0.0f, 1.0f, 0.0f}, "SetMarkerGreen");
}

void DrawingSettings::SetMarkerBlue() {
    chooseColour({0.0f, 0.0f, 1.0f}, "SetMarkerBlue");
}

// ------------------------------------------------------------------ tools

void DrawingSettings::SetPen(Sprite penSprite) {
    // The flags are set even without a canvas; start() reads isPen for the next one.
    isPen(engine()) = true;
    isRainbow(engine()) = true;
    if (Drawable* d = canvas("SetPen")) {
        d->SetPlayerSprite(std::move(penSprite));
        d->SetPlayerAudio(toolClip(true));
    }
    showChoices();
}

void DrawingSettings::SetEraser(Sprite eraserSprite) {
    // isRainbow keeps its value. The white set below matches none of the three colour buttons, so
    // they all show their normal face.
    isPen(engine()) = false;
    if (Drawable* d = canvas("SetEraser")) {
        d->SetPlayerSprite(std::move(eraserSprite));
        d->SetPlayerAudio(toolClip(false));
    }
    SetMarkerColour(kWhite);
    showChoices();
}

void DrawingSettings::PartialSetEraser() {
    // Channels above 1 are stored as 255.
    SetMarkerColour({255.0f, 255.0f, 255.0f, 0.5f});
}

void DrawingSettings::CursorOverUI() {
    isCursorOverUI(engine()) = true;
}

void DrawingSettings::ResetCursor() {
    isCursorOverUI(engine()) = false;
}

void DrawingSettings::ResetCanvas() {
    if (Drawable* d = canvas("ResetCanvas")) d->ResetCanvas();
}

void DrawingSettings::BackMain() {
    returnHomeNow(engine(), kLevelName);
}

// ------------------------------------------------------------------ saving

const PixelBuffer& DrawingSettings::paper(int width, int height) {
    if (paper_ && paper_->width == width && paper_->height == height) return *paper_;
    // An empty buffer goes in first, so the reference returned is valid even when the picture is
    // not found or not decoded.
    paper_ = PixelBuffer{};
    auto catalogue = engine().assets().catalogue();
    auto file = catalogue ? catalogue->resolve(paperPicture) : std::nullopt;
    if (!file)
        logWarning("DrawingSettings: no paper picture \"" + paperPicture +
                   "\"; paintings are saved on white");
    else if (auto pixels = engine().decodePicture(*file, width, height))
        paper_ = std::move(*pixels);
    return *paper_;
}

std::string DrawingSettings::saveName() const {
    const LocalDateTime t = engine().clock().localNow();
    char name[64];
    // Zero-padded from year to second, so names sort by time: month 3, day 5 at 9:07:02 ends in
    // 0305_090702.
    std::snprintf(name, sizeof name, "Drawing_%04d%02d%02d_%02d%02d%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return name;
}

void DrawingSettings::SaveDrawing() {
    if (saving_) return;  // one picture per tap, however fast the taps come
    Drawable* d = canvas("SaveDrawing");
    const PixelBuffer* paint = d ? d->drawable_texture() : nullptr;
    if (!paint) return;
    Gallery* gallery = engine().services().gallery.get();
    if (!gallery) {
        logError("DrawingSettings: no gallery; the painting stays on the canvas");
        return;
    }
    // Encoding a PNG takes a few frames; the gallery lives with the engine's services, longer
    // than any screen that writes.
    auto write = [gallery, name = saveName(),
                  picture = d->paintingOver(paper(paint->width, paint->height))] {
        // Name and picture belong to the lambda, so the thread reads neither the panel nor the
        // canvas, and painting can go on meanwhile.
        return gallery->savePng(kAlbum, name, picture).has_value();
    };
    // A deferred task would never report ready to wait_for, and FlashSaved would poll without end,
    // hence the explicit async. Assigning over the future of an earlier write that is still
    // running waits for that write.
    write_.written = std::async(std::launch::async, std::move(write));
    saving_ = true;
    startRoutine(FlashSaved());
}

Routine DrawingSettings::FlashSaved() {
    // With a fixed step the file is there at once however fast the machine, so a run repeats
    // exactly.
    if (engine().clock().fixedStep()) write_.written.wait();
    // A zero wait only asks, so frames go on while the file is written.
    while (write_.written.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        co_await nextFrame();
    // The gallery names the file it could not write and why.
    if (!write_.written.get()) {
        // No flash for a failed write, but the next tap may try again.
        saving_ = false;
        co_return;
    }
    Image* flash = saveFlash.get();
    if (flash) flash->gameObject().setActive(true);
    if (saveAudio && saveClip) saveAudio->playOneShot(saveClip);
    float elapsed = 0.0f;
    StepPace pace;
    pace.step(engine().clock());
    while (elapsed < kFlashSeconds) {
        // Fetched again after each frame, since the image may go while the routine sleeps. Alpha
        // falls in a straight line: 0.85 at the start, 0.425 after 0.2 s.
        if ((flash = saveFlash.get()))
            flash->color.a = kFlashAlpha * (1.0f - elapsed / kFlashSeconds);
        co_await nextFrame();
        elapsed += pace.step(engine().clock());
    }
    // The last alpha set in the loop is still above zero, so the end of the fade is set by hand.
    if ((flash = saveFlash.get())) {
        flash->color.a = 0.0f;
        flash->gameObject().setActive(false);
    }
    saving_ = false;
}

}  // namespace bw
