#include "shell/main_control.h"

#include <map>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/core/tween.h"
#include "engine/ui/animator.h"
#include "engine/ui/rect_mask.h"
#include "phone_chrome/button_utils.h"
#include "phone_chrome/top_panel_control.h"
#include "shell/central_control.h"
#include "shell/common_used.h"
#include "shell/scenes.h"
#include "shell/shell_assets.h"
#include "shell/ui_builders.h"

namespace bw {

namespace {

// Icon pulse and tool shake.
constexpr Vec3 kPulseScale{1.2f, 1.2f, 1.0f};
constexpr Vec3 kRestScale{1.0f, 1.0f, 1.0f};
constexpr float kRowPulse = 0.1f;
constexpr float kDockPulse = 0.2f;
constexpr Vec3 kToolPunch{0.0f, 0.0f, -35.0f};
constexpr float kToolPunchSeconds = 1.0f;
constexpr int kToolPunchVibrato = 1;
constexpr float kToolPunchElasticity = 0.1f;

// Layout, in the phone's screen: 1680 x 922 at (60, 54) from the top left of its 1800 x 1040
// body. Positions below are centres, measured from the screen's top left, y down.
constexpr Vec2 kPhoneSize{1800.0f, 1040.0f};
constexpr Vec2 kScreenOffset{60.0f, 54.0f};
constexpr Vec2 kScreenSize{1680.0f, 922.0f};
constexpr float kPhoneMargin = 16.0f;
constexpr float kStatusBarInset = 60.0f;
constexpr Vec2 kTitleCentre{300.0f, 215.0f};
constexpr float kTitleScale = 0.56f;
constexpr Vec2 kToolsCentre{290.0f, 650.0f};
constexpr Vec2 kToolsSize{560.0f, 260.0f};
constexpr float kToolSpacing = 270.0f;
constexpr Vec2 kPanelCentre{960.0f, 493.0f};
constexpr Vec2 kCell{250.0f, 268.0f};
constexpr float kIconSize = 180.0f;
constexpr float kIconRaise = 20.0f;  // room for the labels under the bottom row
constexpr Vec2 kDockCentre{1510.0f, 493.0f};
constexpr Vec2 kDockSize{250.0f, 700.0f};
constexpr float kDockIconY[2] = {340.0f, 650.0f};
constexpr Color kDockColor{1.0f, 1.0f, 1.0f, 0.5f};
constexpr Vec2 kIconLabelSize{240.0f, 48.0f};
constexpr int kIconLabelFontSize = 34;
constexpr int kToolLabelFontSize = 36;

// The intro: the title bounces in, the icons rise, the dock and the tools slide in.
constexpr float kIntroLength = 2.0f;
constexpr float kPanelRise = 900.0f;
constexpr float kDockSlide = 500.0f;
constexpr float kToolsSlide = 700.0f;

constexpr const char* kIntroState = "Intro";

struct HomeExtensions {
    std::map<std::string, HomeExtension> byName;
};

std::map<std::string, HomeExtension>& extensions(Engine& engine) {
    return engine.state<HomeExtensions>().byName;
}

// Anchored position of a centre measured from the parent's top left, y down.
Vec2 fromTopLeft(Vec2 centre) {
    return {centre.x, -centre.y};
}

void placeFromTopLeft(GameObject& object, Vec2 centre) {
    ui::placeAt(object, ui::kTopLeft, ui::kCentre, fromTopLeft(centre));
}

AnimTrack moveTrack(std::string path, Vec2 from, Vec2 to, float t0, float t1) {
    return {std::move(path), AnimProperty::AnchoredPosition, {{t0, Vec3(from)}, {t1, Vec3(to)}}};
}

GameObject& addIcon(GameObject& parent, int index, MainControl& home,
                    const std::shared_ptr<AudioClip>& click) {
    std::string picture = shell_assets::kActivityIcons[static_cast<std::size_t>(index)];
    std::string name = picture.substr(picture.rfind('/') + 1);
    name = name.substr(0, name.rfind('.'));  // "icon_music"
    GameObject& icon = ui::makeImageButton(
        parent, name, picture,
        [self = Ref<MainControl>(&home), index] {
            if (self) self->loadSelectedGame(index);
        },
        click);
    icon.setSizeDelta({kIconSize, kIconSize});
    GameObject& label =
        ui::makeLabel(icon, shell_assets::kActivityNameKeys[static_cast<std::size_t>(index)],
                      kIconLabelSize, kIconLabelFontSize);
    ui::placeAt(label, ui::kBottom, ui::kTop, {0.0f, -4.0f});
    return icon;
}

}  // namespace

MainControl::MainControl() {
    registerOps();
}

void MainControl::registerOps() {
    registerOp("startAnimateIcons", &MainControl::startAnimateIcons);
    registerOp("toolsBtnAnimation", &MainControl::toolsBtnAnimation);
    registerOp("unlockAnimation", &MainControl::unlockAnimation);
}

void MainControl::awake() {
    LoadFizzletTitle();
}

void MainControl::start() {
    if (isReadyToMainScene(engine())) {
        setIntro(false);
        invoke("startAnimateIcons", kLaterVisitDelay);
        invoke("toolsBtnAnimation", kLaterVisitDelay);
    } else {
        setIntro(true);
        invoke("unlockAnimation", kFirstVisitDelay);
        invoke("startAnimateIcons", kFirstVisitDelay);
        invoke("toolsBtnAnimation", kFirstVisitToolsDelay);
    }
    if (settingPanel) settingPanel->setActive(false);
    CentralControl* central = CentralControl::Instance(engine()).get();
    if (central && central->GetisNewUpdate()) central->CallInAppReview();
}

void MainControl::setIntro(bool on) {
    if (!animator) return;
    if (auto* intro = animator->getComponent<Animator>()) intro->setEnabled(on);
}

void MainControl::LoadFizzletTitle() {
    std::string key =
        shell_assets::languageAsset(CommonUsed::getLanguage(engine()), shell_assets::kTitleSuffix);
    engine().assets().loadPictures(
        key, [this](const AssetLoadHandle& h) { OnInitializeComplete(h); }, this);
}

void MainControl::OnInitializeComplete(const AssetLoadHandle& load) {
    if (!load || load->status() != LoadStatus::Succeeded || load->pictures().empty()) return;
    if (Image* title = fizzletTitle.get()) {
        title->sprite = load->pictures().front();
        title->setNativeSize();
    }
}

void MainControl::loadSelectedGame(int selectedBtn) {
    if (!isReadyToMainScene(engine())) return;
    cancelInvoke("startAnimateIcons");
    cancelInvoke("toolsBtnAnimation");
    CentralControl* central = CentralControl::Instance(engine()).get();
    if (central) central->CancelDialPanel();
    engine().services().settings->setInt("FizzletSelectedGame", selectedBtn);
    if (central) ++central->playGameCount;
    engine().loadScene(scenes::sceneForIcon(selectedBtn));
}

void MainControl::startAnimateIcons() {
    startRoutine(MainIconsAnimation());
}

Routine MainControl::MainIconsAnimation() {
    TweenManager& tweens = engine().tweens();
    GameObject* link = &gameObject();
    auto pulse = [&](GameObject* parent, int first, int count, Vec3 to, float seconds) {
        if (!parent) return;
        for (int k = first; k < first + count; ++k)
            if (GameObject* icon = parent->child(k)) tweens.scaleTo(*icon, to, seconds, link);
    };
    for (int i = 0; mainPanel && i < mainPanel->childCount(); ++i) {
        if (i != 0 && i != 3 && i != 6) continue;
        pulse(mainPanel.get(), i, 3, kPulseScale, kRowPulse);
        co_await seconds(kRowPulse);
        pulse(mainPanel.get(), i, 3, kRestScale, kRowPulse);
        co_await seconds(kRowPulse);
    }
    GameObject* dock = mainPanel ? mainPanel->parent() : nullptr;
    pulse(dock, 1, 2, kPulseScale, kDockPulse);
    co_await seconds(kRowPulse);
    dock = mainPanel ? mainPanel->parent() : nullptr;
    pulse(dock, 1, 2, kRestScale, kDockPulse);
    co_await seconds(kRowPulse);
    if (auto listener = findInterface<HomePulseListener>(gameObject()))
        listener->onIconPulseEnded();
}

void MainControl::toolsBtnAnimation() {
    if (!toolsParent) return;
    for (int k = 0; k < 2; ++k)
        if (GameObject* tool = toolsParent->child(k))
            engine().tweens().punchRotation(*tool, kToolPunch, kToolPunchSeconds, kToolPunchVibrato,
                                            kToolPunchElasticity, &gameObject());
}

void MainControl::unlockAnimation() {
    isReadyToMainScene(engine()) = true;
}

void MainControl::openSettingPanel(int index) {
    askGrownUp(index);
}

void MainControl::GoMoreApps(int index) {
    askGrownUp(index);
}

void MainControl::askGrownUp(int index) {
    CentralControl* central = CentralControl::Instance(engine()).get();
    ParentGate* gate = central ? central->ParentAuth() : nullptr;
    if (!gate) {
        logInfo("No parental gate in this build: the grown-up button does nothing");
        return;
    }
    if (gate->isShut()) {
        // Settings (1) is the first grown-up button, more apps (0) the second.
        if (GameObject* button = toolsParent ? toolsParent->child(index == 1 ? 0 : 1) : nullptr)
            shakeNo(*button);
        return;
    }
    central->CancelDialPanel();
    currentState = index;
    gate->readyAuth(*this, true);
}

void MainControl::updateActionParent() {
    auto actions = findInterface<HomeGrownUpActions>(gameObject());
    if (!actions) {
        logInfo("Grown-up action " + std::to_string(currentState) +
                " passed the gate, but this build has nothing behind it");
        return;
    }
    actions->onGrownUpPassed(*this, currentState);
}

void MainControl::closeSettingPanel() {
    CentralControl* central = CentralControl::Instance(engine()).get();
    if (CentralBGMControl* bgm = central ? central->CentralBGM() : nullptr)
        bgm->changetoMainSceneClip();
    LoadFizzletTitle();
    if (settingPanel) settingPanel->setActive(false);
    if (central) central->OpenDialPanel();
}

// ---------------------------------------------------------------- building

void addHomeExtension(Engine& engine, const std::string& name, HomeExtension extension) {
    extensions(engine)[name] = std::move(extension);
}

void clearHomeExtensions(Engine& engine) {
    extensions(engine).clear();
}

std::vector<std::string> homeScenePictures() {
    std::vector<std::string> pictures = {shell_assets::kHomeBackground, shell_assets::kPhoneBody,
                                         shell_assets::kSettingsButton,
                                         shell_assets::kMoreAppsButton};
    for (const char* icon : shell_assets::kActivityIcons)
        pictures.emplace_back(icon);
    return pictures;
}

void buildHomeScene(Scene& scene) {
    Engine& engine = scene.engine();
    GameObject& canvas = ui::makeCanvas(scene);
    auto& home = canvas.addComponent<MainControl>();
    auto click = ui::clickClip(engine, shell_assets::kClickPop);

    ui::makeFullScreenImage(canvas, "Background", shell_assets::kHomeBackground);
    GameObject& phone = ui::makeImage(canvas, "Phone", shell_assets::kPhoneBody);
    phone.getComponent<Image>()->raycastTarget = false;
    auto& fit = phone.addComponent<ui::AspectFit>();
    fit.designSize = kPhoneSize;
    fit.margin = kPhoneMargin;
    fit.apply();

    GameObject& screen = ui::makePanel(phone, "Screen", kScreenSize);
    ui::pinAt(screen, ui::kTopLeft, {kScreenOffset.x, -kScreenOffset.y});
    screen.addComponent<RectMask>();  // the intro's icons rise from behind the bezel

    GameObject& bar = buildStatusBar(screen, engine);
    bar.setSizeDelta({-2.0f * kStatusBarInset, bar.sizeDelta().y});
    bar.setAnchoredPosition({0.0f, -6.0f});

    // Everything the intro moves sits under "Home", which carries the intro's animator.
    GameObject& content = screen.addChild("Home");
    ui::fillParent(content);

    GameObject& titleHolder = ui::makePanel(content, "TitleHolder", {500.0f, 150.0f});
    placeFromTopLeft(titleHolder, kTitleCentre);
    GameObject& title = titleHolder.addChild("Title");
    title.makeRect();
    auto& titleImage = title.addComponent<Image>();
    titleImage.raycastTarget = false;
    titleImage.preserveAspect = true;
    titleImage.sprite = engine.assets().picture(
        shell_assets::languageAsset(CommonUsed::getLanguage(engine), shell_assets::kTitleSuffix));
    if (titleImage.sprite)
        titleImage.setNativeSize();
    else
        title.setSizeDelta({1000.0f, 300.0f});
    title.setLocalScale({kTitleScale, kTitleScale, 1.0f});

    GameObject& tools = ui::makePanel(content, "Tools", kToolsSize);
    placeFromTopLeft(tools, kToolsCentre);
    Ref<MainControl> self(&home);
    GameObject& settings = ui::makeImageButton(
        tools, "openSettingPanel", shell_assets::kSettingsButton,
        [self] {
            if (self) self->openSettingPanel(1);
        },
        click);
    settings.setAnchoredPosition({-kToolSpacing * 0.5f, 30.0f});
    GameObject& moreApps = ui::makeImageButton(
        tools, "GoMoreApps", shell_assets::kMoreAppsButton,
        [self] {
            if (self) self->GoMoreApps(0);
        },
        click);
    moreApps.setAnchoredPosition({kToolSpacing * 0.5f, 30.0f});
    for (auto [button, key] :
         {std::pair{&settings, "SettingsButton"}, std::pair{&moreApps, "MoreAppsButton"}}) {
        GameObject& label =
            ui::makeLabel(*button, key, {kToolSpacing - 10.0f, 52.0f}, kToolLabelFontSize);
        ui::placeAt(label, ui::kBottom, ui::kTop, {0.0f, -6.0f});
    }

    GameObject& dockBackdrop = ui::makePanel(content, "DockBackdrop", kDockSize);
    placeFromTopLeft(dockBackdrop, kDockCentre);
    auto& backdrop = dockBackdrop.addComponent<Image>();
    backdrop.color = kDockColor;
    backdrop.raycastTarget = false;

    // mainPanel's parent: the panel first, then the dock's two icons as its children 1 and 2.
    GameObject& iconArea = content.addChild("IconArea");
    ui::fillParent(iconArea);
    GameObject& panel = ui::makePanel(iconArea, "MainPanel", {3.0f * kCell.x, 3.0f * kCell.y});
    placeFromTopLeft(panel, kPanelCentre);
    for (int index = 0; index < 9; ++index) {
        GameObject& icon = addIcon(panel, index, home, click);
        float column = static_cast<float>(index % 3) - 1.0f;
        float row = static_cast<float>(index / 3) - 1.0f;
        icon.setAnchoredPosition({column * kCell.x, -row * kCell.y + kIconRaise});
    }
    Vec2 dockIcon[2];
    for (int k = 0; k < 2; ++k) {
        GameObject& icon = addIcon(iconArea, 9 + k, home, click);
        dockIcon[k] = fromTopLeft({kDockCentre.x, kDockIconY[k]});
        placeFromTopLeft(icon, {kDockCentre.x, kDockIconY[k]});
    }

    AnimClip intro;
    intro.length = kIntroLength;
    intro.tracks.push_back({"TitleHolder",
                            AnimProperty::Scale,
                            {{0.0f, Vec3{0.0f, 0.0f, 1.0f}},
                             {0.5f, Vec3{1.15f, 1.15f, 1.0f}},
                             {0.7f, Vec3{0.95f, 0.95f, 1.0f}},
                             {0.85f, kRestScale}}});
    Vec2 panelAt = fromTopLeft(kPanelCentre);
    intro.tracks.push_back(
        moveTrack("IconArea/MainPanel", panelAt - Vec2{0.0f, kPanelRise}, panelAt, 0.2f, 1.1f));
    intro.tracks.push_back({"IconArea/MainPanel",
                            AnimProperty::Scale,
                            {{0.2f, Vec3{0.6f, 0.6f, 1.0f}}, {1.1f, kRestScale}}});
    for (int k = 0; k < 2; ++k) {
        std::string path = "IconArea/" + iconArea.child(1 + k)->name();
        float t0 = 0.9f + 0.1f * static_cast<float>(k);
        intro.tracks.push_back(
            moveTrack(path, dockIcon[k] + Vec2{kDockSlide, 0.0f}, dockIcon[k], t0, t0 + 0.6f));
    }
    intro.tracks.push_back(
        {"DockBackdrop",
         AnimProperty::Color,
         {{0.8f, Color{kDockColor.r, kDockColor.g, kDockColor.b, 0.0f}}, {1.3f, kDockColor}}});
    Vec2 toolsAt = fromTopLeft(kToolsCentre);
    intro.tracks.push_back(
        moveTrack("Tools", toolsAt - Vec2{kToolsSlide, 0.0f}, toolsAt, 1.2f, 1.8f));
    auto& animator = content.addComponent<Animator>();
    animator.addState(kIntroState, std::move(intro));
    animator.setEnabled(false);  // MainControl switches it on for the first visit

    home.mainPanel = &panel;
    home.toolsParent = &tools;
    home.fizzletTitle = &titleImage;
    home.animator = &content;

    for (auto& [name, extension] : extensions(canvas.boundEngine()))
        if (extension) extension(canvas, home);
    translateBuiltLabels(canvas);
}

}  // namespace bw
