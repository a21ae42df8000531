#include "app/tour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/toggle.h"
#include "games/activity.h"
#include "games/game_kinds.h"
#include "games/game_main_control.h"
#include "grownup/album_builder.h"
#include "grownup/play_time.h"
#include "grownup/settings_control.h"
#include "phone/incoming_call.h"
#include "shell/central_control.h"
#include "shell/common_used.h"
#include "shell/main_control.h"
#include "shell/scenes.h"

namespace bw {

namespace {
constexpr int kSplashFrames = 3;
constexpr double kHomeSettle = 4.5;  // the first visit's intro and the tools' shake
constexpr double kSceneSettle = 2.0;
constexpr double kOverlaySettle = 0.8;  // the panel's list captions and the break's chime
// Canvas units a label's glyphs may stray, for the rounding of their pixels.
constexpr float kSlack = 1.5f;
constexpr float kOutlineShare = 0.08f;  // of the font size, as the text renderer draws it
// Canvas units a label's lines keep from the edges of the card or button they sit on.
constexpr float kEdgeClearance = 6.0f;
// Canvas units a button label may fall short of its panel's body text, for pixel rounding.
constexpr float kSizeSlack = 1.0f;

bool inside(const Rect& inner, const Rect& outer, float slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

Rect bounds(const GameObject& o) {
    auto c = o.worldCorners();
    Vec2 lo = c[0], hi = c[0];
    for (Vec2 p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Drawn pictures only: clear rectangles that take taps are no neighbours.
bool drawsAPicture(const GameObject& o) {
    const Image* image = o.getComponent<Image>();
    return image && image->enabled() && image->sprite && image->color.a > 0.0f;
}

std::string shown(const Rect& r) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "[%.0f, %.0f, %.0f, %.0f]", r.x, r.y, r.width, r.height);
    return buffer;
}

std::string pathOf(const GameObject& o) {
    return o.parent() ? pathOf(*o.parent()) + "/" + o.name() : o.name();
}

// The control whose label this is: the label's own object or one just above it.
template <class Control>
const GameObject* controlOf(const GameObject& label) {
    const GameObject* o = &label;
    for (int up = 0; o && up < 3; ++up, o = o->parent())
        if (o->getComponent<Control>()) return o;
    return nullptr;
}

bool isControlLabel(const GameObject& label) {
    return controlOf<Button>(label) || controlOf<Toggle>(label) || controlOf<Dropdown>(label);
}

bool isTitle(const GameObject& label) {
    const std::string& name = label.name();
    return name.size() >= 5 && name.compare(name.size() - 5, 5, "Title") == 0;
}

bool within(const GameObject& o, const GameObject& ancestor) {
    for (const GameObject* a = &o; a; a = a->parent())
        if (a == &ancestor) return true;
    return false;
}

// A button's label reads at least as large as the body text of the panel it stands on: the
// size most of the plain labels (no titles, no controls' own) of the nearest card above the
// button share, the smaller on a tie. A card with only a title sets no size. A caption under a
// picture button (the hang-up under the red phone on a call card) is spared: the picture is
// what the child knows the button by, and its name is set at the app's caption size, as the
// home icons' names are, however large the status words of the card beside it.
void checkLabelSizes(const std::vector<SdlPlatform::DrawnLabel>& labels,
                     std::vector<std::string>& problems) {
    for (const auto& label : labels) {
        const Text* text = label.text.get();
        const GameObject* button = text ? controlOf<Button>(text->gameObject()) : nullptr;
        if (!button || label.turned) continue;
        if (label.box.y + label.box.height <= bounds(*button).y + kSlack) continue;  // a caption
        for (const GameObject* panel = button->parent(); panel; panel = panel->parent()) {
            if (!drawsAPicture(*panel)) continue;
            std::map<int, std::vector<const SdlPlatform::DrawnLabel*>> bySize;
            bool titled = false;
            for (const auto& other : labels) {
                const Text* t = other.text.get();
                if (!t || other.turned || isControlLabel(t->gameObject())) continue;
                if (!within(t->gameObject(), *panel)) continue;
                if (isTitle(t->gameObject()))
                    titled = true;
                else
                    bySize[static_cast<int>(std::lround(other.size))].push_back(&other);
            }
            if (bySize.empty() && titled) break;
            if (bySize.empty()) continue;
            const SdlPlatform::DrawnLabel* body = nullptr;
            std::size_t most = 0;
            for (const auto& [size, same] : bySize)
                if (same.size() > most) {
                    most = same.size();
                    body = same.front();
                }
            if (label.size + kSizeSlack < body->size) {
                char sizes[96];
                std::snprintf(sizes, sizeof sizes, " is drawn at %.0f, under the %.0f of ",
                              label.size, body->size);
                problems.push_back(pathOf(text->gameObject()) + " \"" + text->text + "\"" + sizes +
                                   "the body text \"" + body->text->text + "\" of " +
                                   panel->name());
            }
            break;
        }
    }
}

}  // namespace

std::vector<std::string> labelProblems(const SdlPlatform& platform) {
    return labelProblems(platform.drawnLabels());
}

std::vector<std::string> labelProblems(const std::vector<SdlPlatform::DrawnLabel>& labels) {
    std::vector<std::string> problems;
    for (const auto& label : labels) {
        const Text* text = label.text.get();
        if (!text || label.turned) continue;  // mid-swing: its bounds say nothing
        const GameObject& object = text->gameObject();
        std::string why;
        // An outline pads the glyphs' block by its width on every side.
        const float slack = kSlack + (text->outlineColor.a > 0.0f
                                          ? kOutlineShare * static_cast<float>(text->fontSize)
                                          : 0.0f);
        if (!inside(label.block, label.box, slack)) {
            why = "its text " + shown(label.block) + " leaves its box " + shown(label.box);
        } else {
            // The card or button it sits on holds its lines clear of its border; a picture it
            // sits beside (an icon above its label) is not touched. Only up and down: a wrapped
            // block is as wide as its box, whatever its lines.
            for (const GameObject* a = object.parent(); a && why.empty(); a = a->parent()) {
                if (!drawsAPicture(*a)) continue;
                const Rect around = bounds(*a);
                if (!overlaps(label.block, around)) continue;
                const float margin = kEdgeClearance;
                const float top = around.y + around.height - margin;
                if (label.block.y >= around.y + margin && label.block.y + label.block.height <= top)
                    continue;
                const bool on =
                    inside({label.box.center().x, label.box.center().y, 0, 0}, around, 0.0f);
                why = "its text " + shown(label.block) +
                      (on ? " runs into the edge of " : " crosses ") + a->name() + " " +
                      shown(around);
            }
        }
        if (!why.empty()) problems.push_back(pathOf(object) + " \"" + text->text + "\": " + why);
    }
    checkLabelSizes(labels, problems);
    return problems;
}

void Tour::checkLabels(SdlPlatform& platform, const std::string& scene) {
    for (const std::string& problem : labelProblems(platform)) {
        logError("tour: " + scene + ": label " + problem);
        ok_ = false;
    }
}

bool Tour::settled(Engine& engine, double seconds) {
    double now = engine.clock().time();
    if (settleFrom_ < 0) settleFrom_ = now;
    return now - settleFrom_ >= seconds;
}

bool Tour::tick(Engine& engine, SdlPlatform& platform) {
    switch (stage_) {
        case Stage::Splash:
            if (++frames_ < kSplashFrames) return true;
            shoot(platform, engine.activeSceneName());
            stage_ = Stage::Home;
            return true;
        case Stage::Home:
            if (engine.activeSceneName() != scenes::kMain || !settled(engine, kHomeSettle))
                return true;
            shoot(platform, scenes::kMain);
            planVisits(engine);
            stage_ = Stage::Scenes;
            return true;
        case Stage::Scenes:
            break;
        case Stage::GrownUp:
            return tickGrownUp(engine, platform);
    }
    if (!current_) {
        if (pending_.empty()) {
            engine.loadScene(scenes::kMain);
            settleFrom_ = -1;
            stage_ = Stage::GrownUp;
            return true;
        }
        current_ = pending_.front();
        pending_.erase(pending_.begin());
        if (current_->icon >= 0)
            engine.services().settings->setInt(GameMainControl::kSelectedGameKey, current_->icon);
        loadsBefore_ = engine.sceneLoadCount();
        engine.loadScene(current_->scene);
        settleFrom_ = -1;
        return true;
    }
    // A scene that follows itself (one game after another) is new once the load has happened.
    if (engine.sceneLoadCount() == loadsBefore_ || engine.activeSceneName() != current_->scene ||
        !settled(engine, kSceneSettle))
        return true;
    shoot(platform, current_->picture);
    current_.reset();
    return true;
}

bool Tour::tickGrownUp(Engine& engine, SdlPlatform& platform) {
    static constexpr std::array<const char*, 4> kCodes = {"en", "fr", "de", "es"};
    CentralControl* central = CentralControl::Instance(engine).get();
    if (grownUpStep_ < 0) {
        // No pretend call over the grown-up's screens: the gate before them cancels it too, and
        // one ringing since an earlier scene is declined.
        if (central) {
            GameObject* ringing = central->dialPanel.get();
            auto* call = central->gameObject().getComponentInChildren<IncomingCall>(true);
            if (ringing && ringing->activeSelf() && call) call->CancelPhoneDial();
            central->CancelDialPanel();
        }
        if (engine.activeSceneName() != scenes::kMain || !settled(engine, kHomeSettle)) return true;
        grownUpStep_ = 0;
    }
    GameObject* canvas = engine.find("Canvas");
    MainControl* home = canvas ? canvas->getComponent<MainControl>() : nullptr;
    GameObject* panel = home ? home->settingPanel.get() : nullptr;
    PlayTimeControl* limit = PlayTimeControl::find(engine);
    if (!central || !panel || !limit) {
        logError("tour: no settings panel or play-time break to show");
        ok_ = false;
        return false;
    }
    // Per language: the settings panel, the album over it, the break.
    const std::string code = kCodes[static_cast<std::size_t>(grownUpStep_ / 3)];
    const int shown = grownUpStep_ % 3;
    const bool onAlbum = shown == 1;
    const bool onBreak = shown == 2;
    if (!grownUpShown_) {
        CommonUsed::setLanguageOverride(engine, code);
        panel->setActive(true);
        if (onAlbum)
            if (auto* settings = panel->getComponent<SettingsControl>()) settings->openAlbum();
        if (onBreak) {
            limit->showBreak();
            limit->updateActionParent();  // as after the gate: the offers shown
        }
        grownUpShown_ = true;
        settleFrom_ = -1;
        return true;
    }
    if (!settled(engine, kOverlaySettle)) return true;
    shoot(platform, std::string(onBreak ? "Break-" : onAlbum ? "Album-" : "Settings-") + code);
    if (onAlbum)
        if (GameObject* album = panel->find(album_names::kScreen)) engine.destroy(*album);
    if (onBreak) {
        limit->endBreak();
        panel->setActive(false);
    }
    grownUpShown_ = false;
    return ++grownUpStep_ < static_cast<int>(kCodes.size()) * 3;
}

void Tour::planVisits(Engine& engine) {
    for (auto& [name, entry] : engine.catalogue()) {
        if (name == scenes::kMain || name == engine.activeSceneName() || name == splash_) continue;
        if (name != scenes::kGameMain) {
            pending_.push_back({name, -1, name});
            continue;
        }
        for (const auto& game : kGameKinds)
            pending_.push_back({name, game.iconIndex, name + "-" + std::to_string(game.iconIndex)});
    }
}

void Tour::shoot(SdlPlatform& platform, const std::string& picture) {
    auto file = dir_ / (picture + ".png");
    if (platform.saveScreenshot(file))
        logInfo("tour: wrote " + file.string());
    else
        ok_ = false;
    checkLabels(platform, picture);
}

}  // namespace bw
