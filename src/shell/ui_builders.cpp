/*
 * Builds the pieces that screens are put together from: a canvas root, fitted layers, panels,
 * pictures, labels and buttons. The makers add an object to a parent or scene, size it, fit it
 * with components and return it for the caller to place. makeImageButton joins the other helpers:
 * makeImage gives the face, pressedFace the held face, clickClip the sound, and makeLabel with
 * placeAt the caption. AspectFit does the scaling to the screen, working afresh from the parent's
 * rectangle each time apply runs. The map of click clips is the one state kept between calls.
 */
#include "shell/ui_builders.h"

#include <algorithm>
#include <map>

#include "engine/core/assets.h"
#include "engine/core/canvas.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "phone_chrome/button_utils.h"
#include "shell/click_sound.h"
#include "shell/shell_assets.h"

namespace bw::ui {

namespace {

constexpr Vec2 kMissingPictureSize{100.0f, 100.0f};
constexpr float kLabelGap = 8.0f;
constexpr float kLabelHeight = 56.0f;
// The label box is 56 x 1.7, about 95 units high.
constexpr float kLabelLines = 1.7f;
constexpr int kButtonLabelFontSize = 40;

}  // namespace

void AspectFit::apply() {
    GameObject& self = gameObject();
    self.makeRect();
    GameObject* parent = self.parent();
    // A parent without a rectangle counts as no room at all, so the check below leaves the object
    // alone.
    Vec2 room = parent
                    ? (parent->hasRect() ? parent->rectSize() : Vec2{})
                    : (self.engine() ? self.engine()->canvasSize() : Engine::kReferenceResolution);
    // Guards the divisions below and keeps the last good scale while the parent has no size yet.
    if (designSize.x <= 0.0f || designSize.y <= 0.0f || room.x <= 0.0f || room.y <= 0.0f) return;
    float s = 1.0f;
    // 1920 x 1080 art in a 1440 x 1080 parent: Contain takes min(0.75, 1) = 0.75, Cover takes
    // max(0.75, 1) = 1 and loses 240 units at each side. A margin wider than half the room would
    // turn the scale negative and mirror the art, hence the floor of 0.
    if (mode == Mode::Contain)
        s = std::max(0.0f, std::min((room.x - 2.0f * margin) / designSize.x,
                                    (room.y - 2.0f * margin) / designSize.y));
    else
        s = std::max(room.x / designSize.x, room.y / designSize.y);
    // With both anchors at one point the size delta is the size itself, so children keep their
    // designed units and the scale alone does the fitting.
    self.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    self.setSizeDelta(designSize);
    self.setLocalScale({s, s, 1.0f});
}

GameObject& makeCanvas(Scene& scene, const std::string& name, int sortingOrder) {
    GameObject& root = scene.createObject(name);
    fillParent(root);
    root.addComponent<Canvas>().sortingOrder = sortingOrder;
    return root;
}

void fillParent(GameObject& object, float inset) {
    object.makeRect();
    object.setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    object.setPivot({0.5f, 0.5f});
    object.setAnchoredPosition({0.0f, 0.0f});
    // Between stretched anchors the size delta is added to the parent's size: an inset of 10 in a
    // 400 x 300 parent leaves 380 x 280.
    object.setSizeDelta({-2.0f * inset, -2.0f * inset});
}

void placeAt(GameObject& object, Vec2 anchor, Vec2 pivot, Vec2 position) {
    object.makeRect();
    // Read before the anchors move: a stretched object's size comes partly from its parent, and
    // would be lost once the anchors meet at a point.
    Vec2 size = object.rectSize();
    object.setAnchors(anchor, anchor);
    object.setPivot(pivot);
    object.setSizeDelta(size);
    object.setAnchoredPosition(position);
}

GameObject& makeFittedLayer(GameObject& parent, const std::string& name, Vec2 designSize) {
    GameObject& layer = parent.addChild(name);
    auto& fit = layer.addComponent<AspectFit>();
    fit.designSize = designSize;
    // The component starts with its default design size, so it is fitted again now that the real
    // one is set.
    fit.apply();
    return layer;
}

GameObject& makePanel(GameObject& parent, const std::string& name, Vec2 size) {
    GameObject& panel = parent.addChild(name);
    panel.makeRect();
    panel.setSizeDelta(size);
    return panel;
}

GameObject& makeImage(GameObject& parent, const std::string& name, const std::string& picture) {
    GameObject& object = parent.addChild(name);
    object.makeRect();
    auto& image = object.addComponent<Image>();
    image.sprite = parent.boundEngine().assets().picture(picture);
    // A missing picture still gets an area, so a button made from it can be seen in the layout and
    // tapped.
    if (image.sprite)
        image.setNativeSize();
    else
        object.setSizeDelta(kMissingPictureSize);
    return object;
}

GameObject& makeFullScreenImage(GameObject& parent, const std::string& name,
                                const std::string& picture) {
    GameObject& object = parent.addChild(name);
    object.makeRect();
    auto& image = object.addComponent<Image>();
    image.sprite = parent.boundEngine().assets().picture(picture);
    image.raycastTarget = false;
    auto& fit = object.addComponent<AspectFit>();
    fit.mode = AspectFit::Mode::Cover;
    // Without a picture the default 1920 x 1080 stays, and apply still has a size to work with.
    if (image.sprite) fit.designSize = image.sprite->size();
    fit.apply();
    return object;
}

GameObject& makeLabel(GameObject& parent, const std::string& key, Vec2 size, int fontSize,
                      Color color) {
    GameObject& object = parent.addChild(key);
    object.makeRect();
    object.setSizeDelta(size);
    auto& text = object.addComponent<Text>();
    text.text = key;  // until the scene's labels are translated
    text.fontSize = fontSize;
    text.color = color;
    text.alignment = TextAlign::Center;
    text.shrinkToFit = true;  // other languages' words are longer
    return object;
}

GameObject& makeImageButton(GameObject& parent, const std::string& name, const std::string& picture,
                            std::function<void()> onClick, std::shared_ptr<AudioClip> click,
                            const std::string& labelKey) {
    Engine& engine = parent.boundEngine();
    GameObject& object = makeImage(parent, name, picture);
    auto& button = object.addComponent<Button>();
    button.pressedSprite = pressedFace(engine, picture);
    if (onClick) button.addListener(std::move(onClick));
    addClickSound(object, click ? std::move(click) : clickClip(engine, shell_assets::kClickPop));
    addPressPulse(object);
    if (!labelKey.empty()) {
        // The label is 80 units wider than the button but at least 260: a 120 wide button gets
        // 260, a 300 wide one 380.
        float width = std::max(object.sizeDelta().x + 80.0f, 260.0f);
        // Room for a second line below the first, which hangs from the top of the box, so a
        // long name grows away from its button, never into it.
        GameObject& label =
            makeLabel(object, labelKey, {width, kLabelHeight * kLabelLines}, kButtonLabelFontSize);
        label.getComponent<Text>()->alignment = TextAlign::Top;
        placeAt(label, kBottom, kTop, {0.0f, -kLabelGap});
    }
    return object;
}

std::shared_ptr<AudioClip> clickClip(Engine& engine, const std::string& path) {
    struct ClickClips {
        std::map<std::string, std::weak_ptr<AudioClip>> byPath;
    };
    // The map holds weak pointers, so it never keeps a clip in memory by itself. A path asked for
    // the first time gets an empty entry, which fails to lock just as an expired one does, and the
    // clip is loaded.
    std::weak_ptr<AudioClip>& entry = engine.state<ClickClips>().byPath[path];
    if (auto clip = entry.lock()) return clip;
    auto clip = engine.assets().clip(path);
    entry = clip;
    return clip;
}

Sprite pressedFace(Engine& engine, const std::string& picture) {
    auto dot = picture.rfind('.');
    if (dot == std::string::npos) return nullptr;
    // "play.png" becomes "play_pressed.png"; a name without a dot has already returned nothing.
    std::string pressed = picture.substr(0, dot) + "_pressed" + picture.substr(dot);
    // The catalogue is asked first because having no pressed face is normal, and loading a picture
    // that is missing would log it.
    auto catalogue = engine.assets().catalogue();
    if (!catalogue || !catalogue->resolve(pressed)) return nullptr;  // this face has none
    return engine.assets().picture(pressed);
}

}  // namespace bw::ui
