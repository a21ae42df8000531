#pragma once

#include <array>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/audio.h"
#include "engine/core/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/picture.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"
#include "shell/activity_control.h"

namespace bw {

class Drawable;

// The tool panel beside the canvas: pen or eraser, colours, widths, transparency, clearing,
// saving the painting and the way home. It sits on the panel, so the pointer entering and
// leaving the panel switches the canvas off and on. It works on the canvas made last
// (Drawable::drawable(engine())).
class DrawingSettings : public ActivityControlOf<DrawingSettings>,
                        public PointerEnterHandler,
                        public PointerExitHandler {
  public:
    static constexpr const char* kLevelName = "Drawing";
    static constexpr const char* kScreenName = "";  // no activity-start report
    static constexpr const char* kAlbum = "Bindlewick";
    // The widths the panel offers; SetMarkerWidth keeps to their range.
    static constexpr std::array<int, 3> kPanelWidths = {3, 8, 14};
    static constexpr float kFlashSeconds = 0.4f;
    static constexpr float kFlashAlpha = 0.85f;

    // A choice on the panel whose face shows whether it is the current one.
    struct ChoiceLook {
        Ref<Image> image;
        Sprite normal;
        Sprite selected;
    };

    DrawingSettings() : ActivityControlOf(kLevelName, kScreenName) {}

    std::shared_ptr<AudioClip> bgmAudioClips;
    std::vector<std::shared_ptr<AudioClip>> drawingClips;  // [0] the pen's, [1] the eraser's
    static inline PerEngine<bool> isCursorOverUI{false};
    static inline PerEngine<bool> isPen{true};
    // The pen cycles through its colours until red, green or blue is chosen; that colour then
    // holds until the pen button brings the cycle back.
    static inline PerEngine<bool> isRainbow{true};
    float Transparency = 1.0f;

    // The panel's looks and the save's paper, flash and sound.
    ChoiceLook penLook;
    ChoiceLook eraserLook;
    std::array<ChoiceLook, 3> colourLooks;                   // red, green, blue
    std::array<ChoiceLook, kPanelWidths.size()> widthLooks;  // in kPanelWidths order
    std::string paperPicture;  // asset key of the paper under the canvas
    Ref<Image> saveFlash;
    Ref<AudioSource> saveAudio;
    std::shared_ptr<AudioClip> saveClip;

    void awake() override;
    void start() override;
    void onDisable() override;
    void onPointerEnter(const PointerEvent&) override { CursorOverUI(); }
    void onPointerExit(const PointerEvent&) override { ResetCursor(); }

    void SetMarkerColour(Color new_color);
    void SetMarkerWidth(int new_width);
    void SetMarkerWidth(float new_width);
    void SetTransparency(float amount);
    void SetMarkerRed();
    void SetMarkerGreen();
    void SetMarkerBlue();
    void SetPen(Sprite penSprite);
    void SetEraser(Sprite eraserSprite);
    void PartialSetEraser();
    void CursorOverUI();
    void ResetCursor();
    void ResetCanvas();
    void BackMain();
    // Puts the painting, paper and paint, into the album as a new PNG, written beside the
    // frames; a flash and the shutter say it worked. When the album cannot be written the
    // gallery says why in the log and the painting stays as it is. A painting saved on the way
    // home is still written.
    void SaveDrawing();
    bool saving() const { return saving_; }

  public:
    // The objects and components this one refers to, for its copies.
    template <class Visit>
    void forEachReference(Visit&& visit) {
        for (ChoiceLook* look : {&penLook, &eraserLook})
            visit(look->image);
        for (ChoiceLook& look : widthLooks)
            visit(look.image);
        for (ChoiceLook& look : colourLooks)
            visit(look.image);
        visit(saveFlash);
        visit(saveAudio);
    }

  private:
    Drawable* canvas(const char* operation) const;
    void chooseColour(Color colour, const char* operation);
    std::shared_ptr<AudioClip> toolClip(bool pen) const;
    void showChoices();
    const PixelBuffer& paper(int width, int height);
    std::string saveName() const;
    Routine FlashSaved();

    std::optional<PixelBuffer> paper_;
    bool saving_ = false;
    // The file being written: true once it is there. Its end waits for the write; a copy of
    // the panel has none.
    struct Write {
        Write() = default;
        Write(const Write&) {}
        Write& operator=(const Write&) { return *this; }
        std::future<bool> written;
    };
    Write write_;
};

}  // namespace bw
