/*
 * Builds the home scene and runs it. buildHomeScene makes the canvas and its MainControl first,
 * hands that control to the button callbacks, and fills in its references as the title, tools and
 * icons come into being. When it starts, the control picks the long intro or the short opening by
 * the per-engine flag isReadyToMainScene, and that same flag holds back icon taps until the intro
 * is over. An icon tap ends in a scene load. A grown-up button goes to the parental gate, and the
 * answer comes back through updateActionParent with the button's index kept in currentState.
 */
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
#include "shell/language.h"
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
constexpr float kDockSpacing = 310.0f;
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

// Kept in the engine's state, so each engine has its own set. The map is sorted by name, so
// extensions run in name order at build time, not in the order they were registered.
std::map<std::string, HomeExtension>& extensions(Engine& engine) {
    return engine.state<HomeExtensions>().byName;
}

// The dock's icons stand evenly about its middle; two stand at 340 and 650.
float dockIconY(std::size_t k, std::size_t count) {
    // Offsets are centred on zero: three icons would get -1, 0 and 1 and stand at 185, 495 and
    // 805. The count must be at least 1, since count - 1 is unsigned; the caller's loop over the
    // icons guarantees it.
    float offset = static_cast<float>(k) - 0.5f * static_cast<float>(count - 1);
    return kDockCentre.y + 2.0f + offset * kDockSpacing;
}

// Anchored position of a centre measured from the parent's top left, y down.
Vec2 fromTopLeft(Vec2 centre) {
    // Only the sign of y changes, as anchored positions grow upwards: the title's (300, 215)
    // becomes (300, -215).
    return {centre.x, -centre.y};
}

void placeFromTopLeft(GameObject& object, Vec2 centre) {
    ui::placeAt(object, ui::kTopLeft, ui::kCentre, fromTopLeft(centre));
}

// Two keys, from the start place to the end place. The path is relative to the object that carries
// the Animator, so it begins below "Home".
AnimTrack moveTrack(std::string path, Vec2 from, Vec2 to, float t0, float t1) {
    return {std::move(path), AnimProperty::AnchoredPosition, {{t0, Vec3(from)}, {t1, Vec3(to)}}};
}

GameObject& addIcon(GameObject& parent, const HomeIcon& homeIcon, MainControl& home,
                    const std::shared_ptr<AudioClip>& click) {
    std::string picture = homeIcon.picture;
    // With no slash, rfind gives npos and npos + 1 wraps to 0, so the whole string is kept; with
    // no dot the next line keeps it whole too. The name matters beyond display: buildIntro finds
    // each dock icon's track by it, so dock icons need distinct file names.
    std::string name = picture.substr(picture.rfind('/') + 1);
    name = name.substr(0, name.rfind('.'));  // "icon_music"
    // The callback holds a Ref and tests it, so a tap that arrives after the control has gone does
    // nothing. It passes on the activity's own index, not the icon's place in the grid.
    GameObject& icon = ui::makeImageButton(
        parent, name, picture,
        [self = Ref<MainControl>(&home), index = homeIcon.index] {
            if (self) self->loadSelectedGame(index);
        },
        click);
    icon.setSizeDelta({kIconSize, kIconSize});
    GameObject& label = ui::makeLabel(icon, homeIcon.nameKey, kIconLabelSize, kIconLabelFontSize);
    // The label's top edge hangs 4 units under the icon's bottom edge; kIconRaise makes room for
    // this in the last row.
    ui::placeAt(label, ui::kBottom, ui::kTop, {0.0f, -4.0f});
    return icon;
}

}  // namespace

MainControl::MainControl() {
    registerOps();
}

// invoke and cancelInvoke name methods by these strings, so a method started with a delay has to
// be entered here under the same spelling that start and loadSelectedGame use.
void MainControl::registerOps() {
    registerOp("startAnimateIcons", &MainControl::startAnimateIcons);
    registerOp("toolsBtnAnimation", &MainControl::toolsBtnAnimation);
    registerOp("unlockAnimation", &MainControl::unlockAnimation);
}

void MainControl::awake() {
    LoadFizzletTitle();
}

// A first visit plays the intro for 2 s, then opens the icons to taps and pulses them, and shakes
// the tools at 3 s. On a later visit the flag is already true, so the intro stays off and both
// animations begin after 0.1 s.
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
    // The settings panel over the screen translates its own labels. The title picture holds
    // words too.
    LanguageService::of(engine()).follow(*this, [this] {
        LoadFizzletTitle();
        std::vector<Ref<Text>> labels;
        // Labels are gathered anew on each call, so those added after the build are found as well.
        // Without a settings panel the first test passes and every gathered label is translated.
        for (const Ref<Text>& label : collectLabels(gameObject()))
            if (!settingPanel || !label->gameObject().isChildOf(*settingPanel))
                labels.push_back(label);
        translateLabels(engine(), labels);
    });
    CentralControl* central = CentralControl::Instance(engine()).get();
    if (central && central->GetisNewUpdate()) central->CallInAppReview();
}

// The animator member refers to the "Home" object, not to the component, so the Animator is looked
// up here. A scene without either simply has no intro.
void MainControl::setIntro(bool on) {
    if (!animator) return;
    if (auto* intro = animator->getComponent<Animator>()) intro->setEnabled(on);
}

// For the code "en" the key is "Assets/Games/Languages/en/Textures/fizzlet_title.png". The picture
// already on show stays until OnInitializeComplete swaps it.
void MainControl::LoadFizzletTitle() {
    std::string key = shell_assets::languageAsset(LanguageService::of(engine()).code(),
                                                  shell_assets::kTitleSuffix);
    engine().assets().loadPictures(
        key, [this](const AssetLoadHandle& h) { OnInitializeComplete(h); }, this);
}

void MainControl::OnInitializeComplete(const AssetLoadHandle& load) {
    // A load that failed or brought no pictures leaves the present title as it is.
    if (!load || load->status() != LoadStatus::Succeeded || load->pictures().empty()) return;
    if (Image* title = fizzletTitle.get()) {
        title->sprite = load->pictures().front();
        // Has to follow the new sprite, whose size it takes. The scale set in buildTitle is not
        // touched, so the new title is reduced by the same factor.
        title->setNativeSize();
    }
}

// Both early returns come before any side effect: a tap during the intro, or on an icon with no
// scene behind it, changes neither the settings nor the play count and leaves the pending
// animations alone.
void MainControl::loadSelectedGame(int selectedBtn) {
    if (!isReadyToMainScene(engine())) return;
    std::string scene = activities ? sceneForIcon(*activities, selectedBtn) : std::string();
    if (scene.empty()) {
        logWarning("No activity behind home icon " + std::to_string(selectedBtn));
        return;
    }
    // Either animation may still be waiting: on a first visit taps open at 2 s but the tools shake
    // at 3 s, so a quick tap would otherwise leave the shake pending while the scene is being
    // replaced.
    cancelInvoke("startAnimateIcons");
    cancelInvoke("toolsBtnAnimation");
    CentralControl* central = CentralControl::Instance(engine()).get();
    if (central) central->CancelDialPanel();
    engine().services().settings->setInt("FizzletSelectedGame", selectedBtn);
    if (central) ++central->playGameCount;
    engine().loadScene(scene);
}

void MainControl::startAnimateIcons() {
    startRoutine(MainIconsAnimation());
}

// Pulses the panel row by row, then the dock. Each row grows for 0.1 s and shrinks for 0.1 s, so
// three rows take 0.6 s, and the dock's two waits bring the whole run to 0.8 s. The Refs are
// tested again after each wait because the objects may have gone in the meantime.
Routine MainControl::MainIconsAnimation() {
    TweenManager& tweens = engine().tweens();
    GameObject* link = &gameObject();
    // Captures by reference are sound here because tweens and link live in the coroutine's frame,
    // which outlasts each co_await. Inside the lambda, seconds is the tween's length; outside it
    // is the function that is awaited.
    auto pulse = [&](GameObject* parent, int first, int count, Vec3 to, float seconds) {
        if (!parent) return;
        for (int k = first; k < first + count; ++k)
            if (GameObject* icon = parent->child(k)) tweens.scaleTo(*icon, to, seconds, link);
    };
    for (int i = 0; mainPanel && i < mainPanel->childCount(); ++i) {
        // Only the first index of each row gets through, so indexes 0 to 8 pulse in threes and a
        // tenth icon would stay still.
        if (i != 0 && i != 3 && i != 6) continue;
        pulse(mainPanel.get(), i, 3, kPulseScale, kRowPulse);
        co_await seconds(kRowPulse);
        pulse(mainPanel.get(), i, 3, kRestScale, kRowPulse);
        co_await seconds(kRowPulse);
    }
    // The panel's parent is "IconArea", where child 0 is the panel itself; children 1 and 2 are
    // the first two dock icons.
    GameObject* dock = mainPanel ? mainPanel->parent() : nullptr;
    pulse(dock, 1, 2, kPulseScale, kDockPulse);
    co_await seconds(kRowPulse);
    // Fetched again rather than reused: the raw pointer from before the wait may no longer be
    // valid.
    dock = mainPanel ? mainPanel->parent() : nullptr;
    pulse(dock, 1, 2, kRestScale, kDockPulse);
    co_await seconds(kRowPulse);
    // The listener is optional, and it hears of the end only when the routine runs through to
    // here.
    if (auto listener = findInterface<HomePulseListener>(gameObject()))
        listener->onIconPulseEnded();
}

void MainControl::toolsBtnAnimation() {
    if (!toolsParent) return;
    // Children 0 and 1 are the settings and more apps buttons, in the order buildTools adds them.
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

// Three outcomes: with no gate it only logs; with a shut gate the pressed button shakes and the
// dial panel stays; otherwise the dial panel is put away and the gate takes over, with this
// control as the one to answer to.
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
    // No null test is needed, since a gate can only have come from a non-null central.
    central->CancelDialPanel();
    // Set before readyAuth, so that updateActionParent reads the right index however soon the gate
    // answers.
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

// Only stores the panel and its music; showSettingPanel brings them out.
void MainControl::setSettingPanel(GameObject& panel, std::shared_ptr<AudioClip> music) {
    settingPanel = &panel;
    settingBGM = std::move(music);
}

// Music and panel are independent: without a clip, a controller or a music player the panel still
// opens.
void MainControl::showSettingPanel() {
    CentralControl* central = CentralControl::Instance(engine()).get();
    if (settingBGM)
        if (CentralBGMControl* bgm = central ? central->CentralBGM() : nullptr)
            bgm->insertClip(settingBGM);
    if (settingPanel) settingPanel->setActive(true);
}

// Reverses showSettingPanel and also brings back the dial panel that askGrownUp put away. The
// title is loaded again so that it matches the language now in force.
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
    // Takes effect at the next buildHomeScene; a scene already built is not changed. An empty
    // function keeps its name in the map but is skipped by the build.
    extensions(engine)[name] = std::move(extension);
}

void clearHomeExtensions(Engine& engine) {
    extensions(engine).clear();
}

// The title is not listed, as its key depends on the language. A fixed picture added to the build
// functions below needs an entry here too if it is to be decoded ahead.
std::vector<std::string> homeScenePictures(const ActivityList& activities) {
    std::vector<std::string> pictures = {shell_assets::kHomeBackground, shell_assets::kPhoneBody,
                                         shell_assets::kSettingsButton,
                                         shell_assets::kMoreAppsButton};
    for (const HomeIcon& icon : homeIcons(activities))
        pictures.emplace_back(icon.picture);
    return pictures;
}

namespace {

// The phone body, fitted to the window, and its screen with the status bar.
GameObject& buildPhoneScreen(GameObject& canvas, Engine& engine) {
    GameObject& phone = ui::makeImage(canvas, "Phone", shell_assets::kPhoneBody);
    // The body is only a backdrop and must not catch taps.
    phone.getComponent<Image>()->raycastTarget = false;
    auto& fit = phone.addComponent<ui::AspectFit>();
    fit.designSize = kPhoneSize;
    fit.margin = kPhoneMargin;
    fit.apply();

    GameObject& screen = ui::makePanel(phone, "Screen", kScreenSize);
    // The screen leaves 60 units of the body free at the left and right (60 + 1680 + 60 = 1800),
    // 54 above and 64 below.
    ui::pinAt(screen, ui::kTopLeft, {kScreenOffset.x, -kScreenOffset.y});
    screen.addComponent<RectMask>();  // the intro's icons rise from behind the bezel

    GameObject& bar = buildStatusBar(screen, engine);
    // With anchors stretched across the screen, a width of -120 leaves 60 free at each end, 1560
    // in all. The height that buildStatusBar chose is kept.
    bar.setSizeDelta({-2.0f * kStatusBarInset, bar.sizeDelta().y});
    bar.setAnchoredPosition({0.0f, -6.0f});
    return screen;
}

// The title picture in the current language, as the scene opens with it (the load that
// MainControl starts replaces it).
Image& buildTitle(GameObject& content, Engine& engine) {
    // The holder exists for the intro, which animates its scale and ends at 1. The title's own
    // scale of 0.56 sits on the child, where that track can't overwrite it.
    GameObject& titleHolder = ui::makePanel(content, "TitleHolder", {500.0f, 150.0f});
    placeFromTopLeft(titleHolder, kTitleCentre);
    GameObject& title = titleHolder.addChild("Title");
    title.makeRect();
    auto& titleImage = title.addComponent<Image>();
    titleImage.raycastTarget = false;
    titleImage.preserveAspect = true;
    titleImage.sprite = engine.assets().picture(shell_assets::languageAsset(
        LanguageService::of(engine).code(), shell_assets::kTitleSuffix));
    // Without a picture the title gets a stand-by size, 1000 x 300, which shows as 560 x 168 after
    // scaling, until a load succeeds and sets the native size.
    if (titleImage.sprite)
        titleImage.setNativeSize();
    else
        title.setSizeDelta({1000.0f, 300.0f});
    title.setLocalScale({kTitleScale, kTitleScale, 1.0f});
    return titleImage;
}

// The two grown-up buttons (settings, more apps) with their labels; their parent is
// MainControl's toolsParent.
GameObject& buildTools(GameObject& content, MainControl& home,
                       const std::shared_ptr<AudioClip>& click) {
    GameObject& tools = ui::makePanel(content, "Tools", kToolsSize);
    placeFromTopLeft(tools, kToolsCentre);
    Ref<MainControl> self(&home);
    // Settings must be added first and more apps second: askGrownUp picks the button to shake by
    // child index, 0 for settings and 1 for more apps.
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
    // std::pair deduces const char* for the keys, so literals of different lengths still give both
    // elements one type, as the braced list requires.
    for (auto [button, key] :
         {std::pair{&settings, "SettingsButton"}, std::pair{&moreApps, "MoreAppsButton"}}) {
        // Labels are 260 wide and the buttons 270 apart, so neighbouring labels keep a gap of 10.
        GameObject& label =
            ui::makeLabel(*button, key, {kToolSpacing - 10.0f, 52.0f}, kToolLabelFontSize);
        ui::placeAt(label, ui::kBottom, ui::kTop, {0.0f, -6.0f});
    }
    return tools;
}

// A sibling of "IconArea" rather than a child of it, so the dock icons keep their child indexes
// and the intro can fade the backdrop by itself.
GameObject& buildDockBackdrop(GameObject& content) {
    GameObject& dockBackdrop = ui::makePanel(content, "DockBackdrop", kDockSize);
    placeFromTopLeft(dockBackdrop, kDockCentre);
    auto& backdrop = dockBackdrop.addComponent<Image>();
    backdrop.color = kDockColor;
    backdrop.raycastTarget = false;
    return dockBackdrop;
}

// "IconArea": "MainPanel" first with the panel's icons in rows of three, then the dock's
// icons as its children 1, 2, ...
GameObject& buildIcons(GameObject& content, MainControl& home, const ActivityList& activities,
                       const std::shared_ptr<AudioClip>& click) {
    GameObject& iconArea = content.addChild("IconArea");
    ui::fillParent(iconArea);
    // Must stay the first child: buildHomeScene takes child 0 as mainPanel, while the pulse and
    // the intro count the dock icons from child 1.
    GameObject& panel = ui::makePanel(iconArea, "MainPanel", {3.0f * kCell.x, 3.0f * kCell.y});
    placeFromTopLeft(panel, kPanelCentre);
    std::vector<HomeIcon> panelIcons = homeIcons(activities, HomeArea::Panel);
    for (std::size_t k = 0; k < panelIcons.size(); ++k) {
        GameObject& icon = addIcon(panel, panelIcons[k], home, click);
        // Column and row run from -1 to 1 about the panel's centre. Icon 5 gets column 1, row 0
        // and stands at (250, 20); icon 7 gets column 0, row 1 and stands at (0, -248). A tenth
        // icon would fall in a row below the panel.
        float column = static_cast<float>(k % 3) - 1.0f;
        float row = static_cast<float>(k / 3) - 1.0f;
        icon.setAnchoredPosition({column * kCell.x, -row * kCell.y + kIconRaise});
    }
    std::vector<HomeIcon> dockIcons = homeIcons(activities, HomeArea::Dock);
    for (std::size_t k = 0; k < dockIcons.size(); ++k) {
        GameObject& icon = addIcon(iconArea, dockIcons[k], home, click);
        placeFromTopLeft(icon, {kDockCentre.x, dockIconY(k, dockIcons.size())});
    }
    return iconArea;
}

// The first visit's intro on "Home": the title bounces in, the icons rise, the dock and the
// tools slide in. Off until MainControl switches it on.
Animator& buildIntro(GameObject& content, const GameObject& iconArea) {
    AnimClip intro;
    intro.length = kIntroLength;
    intro.tracks.push_back({"TitleHolder",
                            AnimProperty::Scale,
                            {{0.0f, Vec3{0.0f, 0.0f, 1.0f}},
                             {0.5f, Vec3{1.15f, 1.15f, 1.0f}},
                             {0.7f, Vec3{0.95f, 0.95f, 1.0f}},
                             {0.85f, kRestScale}}});
    // The panel starts 900 units lower, at y -1393, and reaches -493 at 1.1 s while growing from
    // 0.6 to full size.
    Vec2 panelAt = fromTopLeft(kPanelCentre);
    intro.tracks.push_back(
        moveTrack("IconArea/MainPanel", panelAt - Vec2{0.0f, kPanelRise}, panelAt, 0.2f, 1.1f));
    intro.tracks.push_back({"IconArea/MainPanel",
                            AnimProperty::Scale,
                            {{0.2f, Vec3{0.6f, 0.6f, 1.0f}}, {1.1f, kRestScale}}});
    for (int k = 1; k < iconArea.childCount(); ++k) {
        const GameObject& icon = *iconArea.child(k);
        Vec2 at = icon.anchoredPosition();
        // Each dock icon starts 0.1 s after the one before: the first moves from 0.9 to 1.5 s, the
        // second from 1.0 to 1.6 s. Six fit, the sixth ending at 2.0 s with the clip; more would
        // need a longer kIntroLength.
        float t0 = 0.9f + 0.1f * static_cast<float>(k - 1);
        intro.tracks.push_back(
            moveTrack("IconArea/" + icon.name(), at + Vec2{kDockSlide, 0.0f}, at, t0, t0 + 0.6f));
    }
    // Only alpha changes, from 0 to the dock's 0.5; the colour itself is the same in both keys.
    intro.tracks.push_back(
        {"DockBackdrop",
         AnimProperty::Color,
         {{0.8f, Color{kDockColor.r, kDockColor.g, kDockColor.b, 0.0f}}, {1.3f, kDockColor}}});
    Vec2 toolsAt = fromTopLeft(kToolsCentre);
    intro.tracks.push_back(
        moveTrack("Tools", toolsAt - Vec2{kToolsSlide, 0.0f}, toolsAt, 1.2f, 1.8f));
    auto& animator = content.addComponent<Animator>();
    animator.addState(kIntroState, std::move(intro));
    animator.setEnabled(false);
    return animator;
}

}  // namespace

void buildHomeScene(Scene& scene, std::shared_ptr<const ActivityList> activities) {
    Engine& engine = scene.engine();
    GameObject& canvas = ui::makeCanvas(scene);
    auto& home = canvas.addComponent<MainControl>();
    auto click = ui::clickClip(engine, shell_assets::kClickPop);
    // A null list becomes an empty one, so it can be dereferenced below and the scene is built
    // without icons.
    if (!activities) activities = std::make_shared<const ActivityList>();

    ui::makeFullScreenImage(canvas, "Background", shell_assets::kHomeBackground);
    GameObject& screen = buildPhoneScreen(canvas, engine);
    // Everything the intro moves sits under "Home", which carries the intro's animator.
    GameObject& content = screen.addChild("Home");
    ui::fillParent(content);
    home.fizzletTitle = &buildTitle(content, engine);
    home.toolsParent = &buildTools(content, home, click);
    buildDockBackdrop(content);
    GameObject& iconArea = buildIcons(content, home, *activities, click);
    home.mainPanel = iconArea.child(0);
    buildIntro(content, iconArea);
    home.animator = &content;
    // Moved last, as buildIcons above still reads the list through this pointer.
    home.activities = std::move(activities);

    // Run once the control's references are all set, and before the labels are translated, so that
    // labels an extension adds are translated with the rest.
    for (auto& [name, extension] : extensions(canvas.boundEngine()))
        if (extension) extension(canvas, home);
    translateBuiltLabels(canvas);
}

}  // namespace bw
