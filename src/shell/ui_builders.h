#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/picture.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

// Small helpers that every screen builder shares. Positions are canvas units; anchors and
// pivots are fractions of the parent's and the object's own rectangle (0,0 bottom left).
namespace bw {

class Engine;
class Scene;

namespace ui {

inline constexpr Color kInk{0.176f, 0.188f, 0.278f, 1.0f};  // #2D3047
inline constexpr Color kCream{1.0f, 0.965f, 0.878f, 1.0f};  // #FFF6E0

// Anchor points, for placeAt.
inline constexpr Vec2 kTopLeft{0.0f, 1.0f};
inline constexpr Vec2 kTop{0.5f, 1.0f};
inline constexpr Vec2 kTopRight{1.0f, 1.0f};
inline constexpr Vec2 kLeft{0.0f, 0.5f};
inline constexpr Vec2 kCentre{0.5f, 0.5f};
inline constexpr Vec2 kRight{1.0f, 0.5f};
inline constexpr Vec2 kBottomLeft{0.0f, 0.0f};
inline constexpr Vec2 kBottom{0.5f, 0.0f};
inline constexpr Vec2 kBottomRight{1.0f, 0.0f};

// Keeps an object of a designed size centred in its parent at a uniform scale: Contain fits it
// inside (less margin on every side), Cover fills the parent and lets the edges go. So art
// made for 16:9 stays undistorted on 4:3 tablets and 19.5:9 phones.
class AspectFit : public ComponentOf<AspectFit> {
  public:
    enum class Mode { Contain, Cover };
    Mode mode = Mode::Contain;
    Vec2 designSize{1920.0f, 1080.0f};
    float margin = 0.0f;

    void awake() override { apply(); }
    void lateUpdate() override { apply(); }
    void apply();
};

// A scene's UI root: a Canvas over the whole screen.
GameObject& makeCanvas(Scene& scene, const std::string& name = "Canvas", int sortingOrder = 0);
// A layer laid out in designed units, fitted (Contain) into its parent at once and every frame.
GameObject& makeFittedLayer(GameObject& parent, const std::string& name, Vec2 designSize);

// Stretches object over its parent's rectangle, inset on every side.
void fillParent(GameObject& object, float inset = 0.0f);
// Pins the object's pivot to a point of its parent, offset by position; the size stays.
void placeAt(GameObject& object, Vec2 anchor, Vec2 pivot, Vec2 position);
// The same with the pivot at the same point of the object: pinAt(o, kTopLeft, {40, -40})
// keeps its top left corner 40 units in from the parent's.
inline void pinAt(GameObject& object, Vec2 anchor, Vec2 position = {}) {
    placeAt(object, anchor, anchor, position);
}

// An empty rectangle of that size, centred in its parent.
GameObject& makePanel(GameObject& parent, const std::string& name, Vec2 size);
// An image of a picture at its natural size, centred in its parent (100 x 100 and one log
// line when the picture is missing).
GameObject& makeImage(GameObject& parent, const std::string& name, const std::string& picture);
// A picture of the designed size that covers the whole parent (its edges may be cut), not
// catching taps.
GameObject& makeFullScreenImage(GameObject& parent, const std::string& name,
                                const std::string& picture);
// A text label whose object name is its translation key; its text is set when the scene's
// labels are translated.
GameObject& makeLabel(GameObject& parent, const std::string& key, Vec2 size, int fontSize,
                      Color color = kInk);

// An image button at its picture's natural size: the "_pressed" face while held when there is
// one, the click sound (the soft pop when none is given) and the press pulse. onClick runs on
// each tap. With labelKey, a label of that key sits under the button.
GameObject& makeImageButton(GameObject& parent, const std::string& name, const std::string& picture,
                            std::function<void()> onClick,
                            std::shared_ptr<AudioClip> click = nullptr,
                            const std::string& labelKey = {});

// A click clip, decoded once and shared while anything holds it.
std::shared_ptr<AudioClip> clickClip(Engine& engine, const std::string& path);
// The "_pressed" face of a button picture, or nothing when it has none.
Sprite pressedFace(Engine& engine, const std::string& picture);

}  // namespace ui
}  // namespace bw
