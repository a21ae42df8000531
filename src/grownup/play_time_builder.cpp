/*
 * Builds the play-time object under the central root: the control on a full-size parent, the break
 * screen as its child, and on that the words, the grown-up's button and the two offers. Each
 * button calls back into the control, which shows and hides the screen and the offers through the
 * references set near the end. Labels are gathered in one list on the way and handed to the
 * central controller together. The gate has to be on the root already, because the new object
 * takes its place in the order from it.
 */
#include "grownup/play_time_builder.h"

#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "grownup/grownup_assets.h"
#include "grownup/play_time.h"
#include "shell/central_control.h"
#include "shell/sound_levels.h"
#include "shell/ui_builders.h"

namespace bw {

namespace {

// The break's words and buttons on a 1920 x 1080 layer, centre origin, fitted to the screen.
constexpr Vec2 kDesign{1920.0f, 1080.0f};
// y grows upward, so the words fill the lower part of the layer: the title spans -165 to -335 and
// the line below it -345 to -435.
constexpr Vec2 kTitleAt{0.0f, -250.0f};
constexpr Vec2 kTitleSize{1500.0f, 170.0f};
constexpr int kTitleFontSize = 110;
constexpr Vec2 kLineAt{0.0f, -390.0f};
constexpr Vec2 kLineSize{1500.0f, 90.0f};
constexpr int kLineFontSize = 52;
constexpr Vec2 kGrownUpAt{-80.0f, -80.0f};  // from the top right corner
constexpr float kOffersY = 40.0f;
// Distance of each offer from the middle: the centres are 520 apart, which leaves 190 between two
// labels 330 wide.
constexpr float kOffersX = 260.0f;
constexpr Vec2 kOfferLabelSize{330.0f, 110.0f};
constexpr int kOfferFontSize = 36;
constexpr Color kMoonInk{0.98f, 0.96f, 0.86f, 1.0f};
constexpr Color kNight{0.10f, 0.14f, 0.32f, 1.0f};

// Makes one offer button at the given x. The name serves both the button and its label, and the
// label is added to the caller's list for translation.
GameObject& offer(GameObject& parent, const char* name, const char* picture, float x,
                  std::function<void()> onClick, std::vector<Ref<Text>>& labels) {
    Engine& engine = parent.boundEngine();
    GameObject& button = ui::makeImageButton(parent, name, picture, std::move(onClick),
                                             ui::clickClip(engine, grownup_assets::kClick));
    button.setAnchoredPosition({x, kOffersY});
    GameObject& label = ui::makeLabel(button, name, kOfferLabelSize, kOfferFontSize, kWhite);
    label.setAnchoredPosition({0.0f, 4.0f});
    labels.emplace_back(label.getComponent<Text>());
    return button;
}

}  // namespace

PlayTimeControl& buildPlayTime(GameObject& centralRoot) {
    using namespace play_time_names;
    Engine& engine = centralRoot.boundEngine();
    GameObject& object = centralRoot.addChild(kObject);
    ui::fillParent(object);
    // Under the gate, which must open over the break; above everything else there.
    if (GameObject* gate = centralRoot.find(CentralControl::kParentAuthName))
        object.setSiblingIndex(gate->siblingIndex());
    auto& control = object.addComponent<PlayTimeControl>();
    // The click handlers copy this reference and test it, so a tap after the control is gone does
    // nothing.
    Ref<PlayTimeControl> self(&control);
    std::vector<Ref<Text>> labels;

    GameObject& screen = object.addChild(kBreak);
    ui::fillParent(screen);
    auto& backing = screen.addComponent<Image>();  // keeps every tap off the activity below
    backing.color = kNight;
    screen.addComponent<GrownUpScreen>();  // no pretend call rings over it
    ui::makeFullScreenImage(screen, "BreakPicture", grownup_assets::kBreakPicture);
    GameObject& layer = ui::makeFittedLayer(screen, "BreakLayer", kDesign);
    GameObject& title = ui::makeLabel(layer, kTitle, kTitleSize, kTitleFontSize, kMoonInk);
    title.setAnchoredPosition(kTitleAt);
    labels.emplace_back(title.getComponent<Text>());
    GameObject& line = ui::makeLabel(layer, kLine, kLineSize, kLineFontSize, kMoonInk);
    line.setAnchoredPosition(kLineAt);
    labels.emplace_back(line.getComponent<Text>());

    // Small and out of the way: it is for the grown-up.
    GameObject& grownUp = ui::makeImageButton(
        screen, kGrownUp, grownup_assets::kLockIcon,
        [self] {
            if (self) self->askGrownUp();
        },
        ui::clickClip(engine, grownup_assets::kClick));
    // Placed on the screen itself and not on the fitted layer, so it keeps to the real corner
    // whatever the screen's shape.
    ui::placeAt(grownUp, ui::kTopRight, ui::kCentre, kGrownUpAt);

    // One parent for both offers, so that the control can show or hide them with a single call.
    GameObject& offers = layer.addChild(kOffers);
    offers.makeRect();
    offer(
        offers, kMoreTime, grownup_assets::kWindowButton, -kOffersX,
        [self] {
            if (self) self->moreTime();
        },
        labels);
    offer(
        offers, kRestOfDay, grownup_assets::kQuitButton, kOffersX,
        [self] {
            if (self) self->restOfDay();
        },
        labels);
    offers.setActive(false);

    auto& chime = screen.addChild("BreakChime").addComponent<AudioSource>();
    chime.outputGroup = sound_levels::kEffectsGroup;
    chime.setClip(engine.assets().clip(grownup_assets::kBreakChime));

    control.breakScreen = &screen;
    control.grownUpTools = &offers;
    control.chime = &chime;
    if (auto* central = centralRoot.getComponent<CentralControl>())
        for (const Ref<Text>& label : labels)
            central->translation.push_back(label);
    // Only the screen is switched off. The control sits on the parent object, which stays active,
    // so it goes on counting while the break is hidden.
    screen.setActive(false);
    return control;
}

}  // namespace bw
