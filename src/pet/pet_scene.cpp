#include "pet/pet_scene.h"

#include <array>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "pet/dog_clips.h"
#include "pet/pet_control.h"
#include "shell/activity_control.h"
#include "shell/sound_levels.h"
#include "shell/ui_builders.h"

namespace bw {

namespace {

// Everything this scene loads, relative to the assets folder (labels are catalogue labels).
constexpr const char* kBackground = "pictures/pet/pet_background.svg";
constexpr const char* kItemsLabel = "PetItems";  // item n = entry n
constexpr const char* kButtonFace = "pictures/pet/item_button.svg";
constexpr const char* kButtonSelected = "pictures/pet/item_button_selected.svg";
constexpr const char* kPanel = "pictures/pet/item_panel.svg";
constexpr const char* kBowl = "pictures/pet/bowl.svg";
constexpr std::array<const char*, 4> kFoodLooks = {
    "pictures/pet/food_full.svg", "pictures/pet/food_half.svg", "pictures/pet/food_little.svg",
    "pictures/pet/food_empty.svg"};
constexpr const char* kShadowPicture = "pictures/pet/dog_shadow.svg";
constexpr const char* kTailPicture = "pictures/pet/dog_tail.svg";
constexpr const char* kBodyPicture = "pictures/pet/dog_body.svg";
constexpr const char* kPawLeftPicture = "pictures/pet/dog_paw_left.svg";
constexpr const char* kPawRightPicture = "pictures/pet/dog_paw_right.svg";
constexpr const char* kDustPicture = "pictures/pet/dog_dust.svg";
constexpr const char* kHeartsPicture = "pictures/pet/dog_hearts.svg";
constexpr const char* kMusic = "music/pet.ogg";
constexpr const char* kBark = "sounds/pet/bark.ogg";
constexpr const char* kEatingSound = "sounds/pet/eating.ogg";
constexpr const char* kRefuseSound = "sounds/pet/refuse.ogg";
constexpr const char* kFarSound = "sounds/pet/far_bark.ogg";
// Where a tap counts as on the dog: its body and head, not the empty corners of its frame.
constexpr Vec2 kDogTapSize{380.0f, 460.0f};

// Layout on the 1920 x 1080 design.
constexpr Vec2 kDesign{1920.0f, 1080.0f};
constexpr float kDogCentreY = 296.0f;  // its paws on the grass
constexpr float kBowlCentreY = 92.0f;  // in front of the paws, under the lowered head
constexpr float kBowlScale = 0.85f;
constexpr Vec2 kPanelSize{720.0f, 380.0f};
constexpr float kPanelX = 380.0f;     // each panel's centre from the middle
constexpr float kPanelTop = -210.0f;  // centre below the top edge
constexpr float kColumnPitch = 170.0f;
constexpr float kTopRowY = 92.0f;  // from the panel's centre; the panel's lip is below
constexpr float kBottomRowY = -78.0f;
constexpr float kItemPictureSize = 112.0f;
constexpr float kFaceLift = 5.0f;  // the button's top face sits above its lip
constexpr Vec2 kHatSize{200.0f, 210.0f};
constexpr Vec2 kGlassesSize{260.0f, 260.0f};
constexpr Vec2 kRibbonSize{140.0f, 140.0f};
constexpr float kRibbonTilt = -12.0f;
constexpr Vec2 kToySize{112.0f, 112.0f};

// Where each item button sits in its panel: group, column (from the left, may be half way)
// and row. The groups' order is the scene's contract: the food button is group 1's child 6.
constexpr Vec2 kThrownToySize{120.0f, 120.0f};
constexpr Vec2 kThrowTo{1160.0f, -190.0f};  // from the middle: past the right edge, low

struct Slot {
    int item;
    float column;
    int row;
};
constexpr std::array<Slot, 7> kDressUp = {{
    {0, 0.5f, 0},
    {1, 1.5f, 0},
    {2, 2.5f, 0},  // hats
    {3, 0.0f, 1},
    {4, 1.0f, 1},  // ribbons
    {12, 2.0f, 1},
    {13, 3.0f, 1},  // sunglasses
}};
constexpr std::array<Slot, 8> kPlay = {{
    {5, 0.0f, 0},
    {6, 1.0f, 0},
    {7, 2.0f, 0},
    {8, 3.0f, 0},
    {9, 0.0f, 1},
    {10, 1.0f, 1},
    {PetControl::kFoodItem, 3.0f, 1},
    {11, 2.0f, 1},
}};

std::vector<Sprite> labelPictures(Engine& engine, const char* label) {
    std::vector<Sprite> pictures;
    auto catalogue = engine.assets().catalogue();
    auto keys = catalogue ? catalogue->label(label) : std::nullopt;
    if (!keys) {
        logWarning(std::string("PetScene: the catalogue has no label ") + label);
        return pictures;
    }
    for (const auto& key : *keys)
        pictures.push_back(engine.assets().picture(key));
    return pictures;
}

Sprite itemPicture(const std::vector<Sprite>& items, int n) {
    auto i = static_cast<std::size_t>(n);
    return i < items.size() ? items[i] : nullptr;
}

Image& stillImage(GameObject& object, Sprite sprite, bool keepAspect = false) {
    auto& image = object.addComponent<Image>();
    image.sprite = std::move(sprite);
    image.raycastTarget = false;
    image.preserveAspect = keepAspect;
    return image;
}

// A part of the dog: a frame-sized picture that turns about its joint.
GameObject& buildPart(GameObject& parent, const std::string& name, Sprite picture, Vec2 joint) {
    GameObject& part = ui::makePanel(parent, name, {dog::kFrame, dog::kFrame});
    stillImage(part, std::move(picture));
    part.setPivot(dog::pivotAt(joint));
    part.setAnchoredPosition(dog::restAt(joint));
    return part;
}

// Something that sits on the dog at a seat of the frame, fitted into a box.
GameObject& buildSeat(GameObject& parent, const std::string& name, Vec2 seat, Vec2 size,
                      Sprite sprite = nullptr) {
    GameObject& object = ui::makePanel(parent, name, size);
    object.setAnchoredPosition(dog::restAt(seat));
    stillImage(object, std::move(sprite), true);
    return object;
}

// The head, with what the dog wears and a fetched toy in its mouth, so they all go with it.
GameObject& buildHead(GameObject& rig, PetControl& control, const dog::Faces& faces,
                      const std::vector<Sprite>& items) {
    GameObject& head = buildPart(rig, "Head", faces.idle, dog::kNeck);
    GameObject& ribbon = buildSeat(head, "Ribbon", dog::kRibbon, kRibbonSize);
    ribbon.setLocalEulerAngles({0.0f, 0.0f, kRibbonTilt});
    control.ribbon = ribbon.getComponent<Image>();
    control.hat = buildSeat(head, "Hat", dog::kHat, kHatSize).getComponent<Image>();
    control.sunglasses =
        buildSeat(head, "Sunglasses", dog::kSunglasses, kGlassesSize).getComponent<Image>();

    GameObject& toys = ui::makePanel(head, "Items", {dog::kFrame, dog::kFrame});
    for (int n = 5; n <= 11; ++n)
        buildSeat(toys, "Toy" + std::to_string(n), dog::kToy, kToySize, itemPicture(items, n));
    control.items = &toys;
    return head;
}

dog::Faces loadFaces(Engine& engine) {
    auto face = [&](const char* look) {
        return engine.assets().picture(std::string("pictures/pet/dog_head_") + look + ".svg");
    };
    return {face("idle"), face("blink"), face("happy"), face("eat"), face("chew"), face("no")};
}

GameObject& buildDog(GameObject& screen, Engine& engine, PetControl& control,
                     const std::vector<Sprite>& items) {
    auto picture = [&](const char* key) { return engine.assets().picture(key); };
    GameObject& pet = ui::makePanel(screen, "PetDog", {dog::kFrame, dog::kFrame});
    ui::placeAt(pet, ui::kBottom, ui::kCentre, {0.0f, kDogCentreY});

    buildPart(pet, "Shadow", picture(kShadowPicture), dog::kShadowCentre);
    GameObject& dust = ui::makeImage(pet, "Dust", kDustPicture);
    dust.getComponent<Image>()->raycastTarget = false;
    dust.setAnchoredPosition(dog::restAt(dog::kDust));
    dust.setActive(false);

    GameObject& rig = ui::makePanel(pet, "Rig", {dog::kFrame, dog::kFrame});
    rig.setPivot(dog::pivotAt(dog::kFeet));
    rig.setAnchoredPosition(dog::restAt(dog::kFeet));
    buildPart(rig, "Tail", picture(kTailPicture), dog::kTailBase);
    buildPart(rig, "Body", picture(kBodyPicture), dog::kFeet);
    buildPart(rig, "PawLeft", picture(kPawLeftPicture), dog::kMiddle);
    buildPart(rig, "PawRight", picture(kPawRightPicture), dog::kMiddle);
    dog::Faces faces = loadFaces(engine);
    buildHead(rig, control, faces, items);
    GameObject& hearts = ui::makeImage(rig, "Hearts", kHeartsPicture);
    hearts.getComponent<Image>()->raycastTarget = false;
    hearts.setAnchoredPosition(dog::restAt(dog::kHearts));
    hearts.setActive(false);

    auto& animator = pet.addComponent<Animator>();
    dog::addDogStates(animator, faces);
    control.petDog = &animator;
    auto& voice = pet.addComponent<AudioSource>();
    voice.outputGroup = sound_levels::kEffectsGroup;
    control.dogAudioSource = &voice;
    control.dogAnimClips = {engine.assets().clip(kBark), engine.assets().clip(kEatingSound)};
    control.refuseClip = engine.assets().clip(kRefuseSound);
    control.farClip = engine.assets().clip(kFarSound);

    // Invisible, over the dog: a tap there makes it answer.
    GameObject& tapArea = ui::makePanel(pet, "TapDog", kDogTapSize);
    tapArea.setAnchoredPosition({0.0f, -20.0f});
    tapArea.addComponent<Image>().color = kClear;
    tapArea.addComponent<Button>().addListener([c = Ref<PetControl>(&control)] {
        if (c) c->TapDog();
    });
    return pet;
}

// The bowl, hidden until food is served; the food picture lies exactly over it.
GameObject& buildBowl(GameObject& screen, Engine& engine, PetControl& control) {
    GameObject& bowl = ui::makeImage(screen, "Bowl", kBowl);
    bowl.getComponent<Image>()->raycastTarget = false;
    ui::placeAt(bowl, ui::kBottom, ui::kCentre, {0.0f, kBowlCentreY});
    bowl.setLocalScale({kBowlScale, kBowlScale, 1.0f});

    dog::FoodLooks looks;
    for (std::size_t i = 0; i < looks.size(); ++i)
        looks[i] = engine.assets().picture(kFoodLooks[i]);
    GameObject& food = ui::makeImage(bowl, "Food", kFoodLooks[0]);
    food.getComponent<Image>()->raycastTarget = false;
    auto& eaten = food.addComponent<Animator>();
    dog::addFoodStates(eaten, looks);
    eaten.setEnabled(false);  // switched on while the dog eats
    food.setActive(false);
    bowl.setActive(false);

    control.foodObject = &bowl;
    control.foodFull = looks[0];
    return bowl;
}

GameObject& buildItemButton(GameObject& group, PetControl& control, const Slot& slot,
                            const Sprite& picture) {
    GameObject& object =
        ui::makeImageButton(group, std::to_string(slot.item), kButtonFace, nullptr);
    auto* button = object.getComponent<Button>();
    button->addListener([ctl = Ref<PetControl>(&control), tapped = Ref<Button>(button)] {
        if (ctl && tapped) ctl->SelectItem(*tapped);
    });
    object.setAnchoredPosition(
        {(slot.column - 1.5f) * kColumnPitch, slot.row == 0 ? kTopRowY : kBottomRowY});

    GameObject& shown = ui::makePanel(object, "Item", {kItemPictureSize, kItemPictureSize});
    shown.setAnchoredPosition({0.0f, kFaceLift});
    stillImage(shown, picture, true);
    return object;
}

template <std::size_t N>
GameObject& buildGroup(GameObject& panel, const std::string& name, float x,
                       const std::array<Slot, N>& slots, PetControl& control,
                       const std::vector<Sprite>& items) {
    GameObject& group = ui::makeImage(panel, name, kPanel);
    group.getComponent<Image>()->raycastTarget = false;
    group.setSizeDelta(kPanelSize);
    ui::placeAt(group, ui::kTop, ui::kCentre, {x, kPanelTop});
    for (const Slot& slot : slots)
        buildItemButton(group, control, slot, itemPicture(items, slot.item));
    return group;
}

GameObject& buildButtonPanel(GameObject& screen, PetControl& control,
                             const std::vector<Sprite>& items) {
    GameObject& panel = screen.addChild("ItemButtons");
    ui::fillParent(panel);
    buildGroup(panel, "DressUp", -kPanelX, kDressUp, control, items);
    buildGroup(panel, "Play", kPanelX, kPlay, control, items);
    control.buttonPanel = &panel;
    return panel;
}

// Thrown from the tapped toy button's place, above everything but the home button.
GameObject& buildThrownToy(GameObject& screen, PetControl& control) {
    GameObject& from = ui::makePanel(screen, "Throw", kThrownToySize);
    GameObject& toy = ui::makePanel(from, dog::kThrownToyPath, kThrownToySize);
    stillImage(toy, nullptr, true);
    toy.setActive(false);
    auto& flight = from.addComponent<Animator>();
    dog::addThrowStates(flight);
    control.thrownToy = &flight;
    control.throwTo = kThrowTo;
    return from;
}

}  // namespace

void buildPetScene(Scene& scene) {
    Engine& engine = scene.engine();
    GameObject& canvas = ui::makeCanvas(scene, "PetCanvas");
    ui::makeFullScreenImage(canvas, "Background", kBackground);

    GameObject& screen = ui::makeFittedLayer(canvas, "PetScreen", kDesign);

    auto& control = screen.addComponent<PetControl>();
    control.bgmAudioClips = engine.assets().clip(kMusic);
    control.btnSprite = {engine.assets().picture(kButtonFace),
                         engine.assets().picture(kButtonSelected)};
    std::vector<Sprite> items = labelPictures(engine, kItemsLabel);

    // Drawn in this order: the panels, the dog in front of them as it runs past, the bowl in
    // front of the dog's paws, a thrown toy over them all.
    buildButtonPanel(screen, control, items);
    buildDog(screen, engine, control, items);
    buildBowl(screen, engine, control);
    buildThrownToy(screen, control);
    buildHomeButton(screen, control);
}

}  // namespace bw
