#include "shell/coming_soon.h"

#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "shell/common_used.h"
#include "shell/shell_assets.h"
#include "shell/ui_builders.h"

namespace bw {

namespace {

constexpr Vec2 kCardSize{1000.0f, 660.0f};
constexpr int kNameFontSize = 72;
constexpr int kMessageFontSize = 48;

// An activity behind several icons shows the one last tapped, else its first.
HomeIcon iconShown(Engine& engine, const ActivityDescriptor& activity) {
    // front() below needs at least one icon, so an activity without icons gets a default HomeIcon.
    if (activity.icons.empty()) return {};
    // With icons 3 and 4, a stored 4 picks the second, while a stored 9 matches neither and falls
    // back to the first.
    int stored = engine.services().settings->getInt("FizzletSelectedGame", -1);
    for (const HomeIcon& icon : activity.icons)
        if (icon.index == stored) return icon;
    return activity.icons.front();
}

}  // namespace

void buildComingSoonScene(Scene& scene, const ActivityDescriptor& activity) {
    Engine& engine = scene.engine();
    HomeIcon shown = iconShown(engine, activity);

    GameObject& canvas = ui::makeCanvas(scene);
    auto& control = canvas.addComponent<ComingSoonControl>();
    ui::makeFullScreenImage(canvas, "Background", shell_assets::kHomeBackground);

    GameObject& card = ui::makePanel(canvas, "Card", kCardSize);
    auto& cardImage = card.addComponent<Image>();
    cardImage.color = ui::kCream;
    cardImage.raycastTarget = false;

    GameObject& icon = ui::makeImage(card, "Icon", shown.picture);
    icon.getComponent<Image>()->raycastTarget = false;
    icon.setAnchoredPosition({0.0f, 160.0f});
    GameObject& name =
        ui::makeLabel(card, shown.nameKey, {kCardSize.x - 80.0f, 100.0f}, kNameFontSize);
    name.setAnchoredPosition({0.0f, -50.0f});
    GameObject& message =
        ui::makeLabel(card, "PlaceholderText", {kCardSize.x - 80.0f, 80.0f}, kMessageFontSize);
    message.setAnchoredPosition({0.0f, -170.0f});

    buildHomeButton(canvas, control);
    // Finds only labels already under the canvas, so it has to follow the last one built.
    translateBuiltLabels(canvas);
}

}  // namespace bw
