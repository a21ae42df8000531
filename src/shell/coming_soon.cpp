#include "shell/coming_soon.h"

#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "shell/common_used.h"
#include "shell/scenes.h"
#include "shell/shell_assets.h"
#include "shell/ui_builders.h"

namespace bw {

namespace {

constexpr Vec2 kCardSize{1000.0f, 660.0f};
constexpr int kNameFontSize = 72;
constexpr int kMessageFontSize = 48;

// The learning games share one scene; the stored icon says which one was asked for.
int gameIconShown(Engine& engine, int iconIndex) {
    if (scenes::sceneForIcon(iconIndex) != scenes::kGameMain) return iconIndex;
    int stored = engine.services().settings->getInt("FizzletSelectedGame", iconIndex);
    return stored == 0 || stored == 1 || stored == 2 || stored == 5 ? stored : iconIndex;
}

}  // namespace

void buildComingSoonScene(Scene& scene, int iconIndex) {
    Engine& engine = scene.engine();
    int shown = gameIconShown(engine, iconIndex);
    if (shown < 0 || shown >= shell_assets::kIconCount) shown = 0;
    auto slot = static_cast<std::size_t>(shown);

    GameObject& canvas = ui::makeCanvas(scene);
    auto& control = canvas.addComponent<ComingSoonControl>();
    ui::makeFullScreenImage(canvas, "Background", shell_assets::kHomeBackground);

    GameObject& card = ui::makePanel(canvas, "Card", kCardSize);
    auto& cardImage = card.addComponent<Image>();
    cardImage.color = ui::kCream;
    cardImage.raycastTarget = false;

    GameObject& icon = ui::makeImage(card, "Icon", shell_assets::kActivityIcons[slot]);
    icon.getComponent<Image>()->raycastTarget = false;
    icon.setAnchoredPosition({0.0f, 160.0f});
    GameObject& name = ui::makeLabel(card, shell_assets::kActivityNameKeys[slot],
                                     {kCardSize.x - 80.0f, 100.0f}, kNameFontSize);
    name.setAnchoredPosition({0.0f, -50.0f});
    GameObject& message =
        ui::makeLabel(card, "PlaceholderText", {kCardSize.x - 80.0f, 80.0f}, kMessageFontSize);
    message.setAnchoredPosition({0.0f, -170.0f});

    buildHomeButton(canvas, control);
    translateBuiltLabels(canvas);
}

}  // namespace bw
