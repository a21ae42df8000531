#include "grownup/settings_panel_builder.h"

#include <array>
#include <string>

#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/ui/focus.h"
#include "grownup/child_lock_builder.h"
#include "grownup/grownup_assets.h"
#include "grownup/grownup_config.h"
#include "grownup/play_time.h"
#include "grownup/settings_control.h"
#include "shell/central_control.h"
#include "shell/common_used.h"
#include "shell/hooks.h"
#include "shell/language.h"
#include "shell/sound_levels.h"
#include "shell/ui_builders.h"

namespace bw {

namespace {

// The board is 1200 x 1700: the title band at the top, the rows (music, its level, the effects'
// level, language, play time, child lock, activity log, switch access, scan speed), the round
// buttons, then the version and the quit button. Positions are centres measured from the
// board's top left, y down.
constexpr Vec2 kBoardSize{1200.0f, 1700.0f};
constexpr Vec2 kHolderSize{1600.0f, 1740.0f};
constexpr Color kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kSoftInk{0.35f, 0.37f, 0.45f, 1.0f};
constexpr Vec2 kTitleAt{600.0f, 101.0f};
constexpr Vec2 kCloseAt{1128.0f, 72.0f};
constexpr float kMusicRowY = 242.0f;
constexpr float kMusicLevelRowY = 362.0f;
constexpr float kEffectsLevelRowY = 482.0f;
constexpr float kLanguageRowY = 602.0f;
constexpr float kPlayTimeRowY = 722.0f;
constexpr float kChildLockRowY = 842.0f;
constexpr float kAnalyticsRowY = 962.0f;
constexpr float kSwitchAccessRowY = 1082.0f;
constexpr float kScanSpeedRowY = 1202.0f;
constexpr float kRowIconX = 140.0f;
constexpr float kRowLabelX = 420.0f;
constexpr Vec2 kRowLabelSize{440.0f, 90.0f};
constexpr int kRowFontSize = 48;
// A level row's label is shorter, to leave the slider room.
constexpr float kLevelLabelX = 345.0f;
constexpr Vec2 kLevelLabelSize{290.0f, 90.0f};
constexpr int kLevelFontSize = 36;  // as the words beside the switches, which the buttons match
constexpr float kSliderX = 790.0f;
// Taller than its track and wider by the handle's radius at each end: easy to hit.
constexpr float kSliderHandleRadius = 50.0f;
constexpr Vec2 kSliderSize{560.0f + 2.0f * kSliderHandleRadius, 110.0f};
// The scan speed's slider is shorter, to leave its seconds room at the right.
constexpr float kScanSliderX = 750.0f;
constexpr Vec2 kScanSliderSize{460.0f + 2.0f * kSliderHandleRadius, 110.0f};
constexpr Vec2 kScanSecondsAt{1075.0f, kScanSpeedRowY};
constexpr Vec2 kScanSecondsSize{90.0f, 90.0f};
constexpr float kSwitchX = 930.0f;
constexpr float kHandleOffX = -52.0f;  // the music-off place; on is its mirror
constexpr Vec2 kOnOffSize{110.0f, 70.0f};
constexpr int kOnOffFontSize = 36;
constexpr float kDropdownX = 900.0f;
constexpr float kAnalyticsSwitchX = 760.0f;
constexpr Vec2 kClearAt{1000.0f, kAnalyticsRowY};
constexpr Vec2 kClearSize{230.0f, 90.0f};
constexpr float kButtonsY = 1358.0f;
constexpr std::array<float, 5> kButtonX = {160.0f, 380.0f, 600.0f, 820.0f, 1040.0f};
constexpr Vec2 kButtonLabelSize{215.0f, 96.0f};
constexpr int kButtonFontSize = kOnOffFontSize;  // never under the words beside the switches
constexpr float kBottomY = 1608.0f;
constexpr Vec2 kQuitAt{960.0f, kBottomY};
constexpr int kVersionFontSize = 30;

// The language list's options, in language-index order, with their texts if the table lacks
// them: each language in its own words.
constexpr std::array<std::pair<const char*, const char*>, SettingsControl::kLanguageCount>
    kLanguageOptions = {{{"LanguageEnglish", "English"},
                         {"LanguageFrench", "Français"},
                         {"LanguageGerman", "Deutsch"},
                         {"LanguageSpanish", "Español"}}};

// Turns a centre measured from the board's top left, y down, into an offset from its middle, y up:
// the music icon at (140, 256) becomes (140 - 600, 520 - 256) = (-460, 264).
Vec2 onBoard(Vec2 centre) {
    return {centre.x - kBoardSize.x * 0.5f, kBoardSize.y * 0.5f - centre.y};
}

// With a centre at 420 and a width of 440, the label begins at 200, and left alignment makes the
// rows start on one line whatever the language.
GameObject& rowLabel(GameObject& board, const char* key, float y, std::vector<Ref<Text>>& labels) {
    GameObject& label = ui::makeLabel(board, key, kRowLabelSize, kRowFontSize);
    label.setAnchoredPosition(onBoard({kRowLabelX, y}));
    label.getComponent<Text>()->alignment = TextAlign::Left;
    labels.emplace_back(label.getComponent<Text>());
    return label;
}

void rowIcon(GameObject& board, const char* name, const char* picture, float y) {
    GameObject& icon = ui::makeImage(board, name, picture);
    // Shares its row's y with the label, and its column is fixed, so moving a row means changing
    // one constant.
    icon.setAnchoredPosition(onBoard({kRowIconX, y}));
    icon.getComponent<Image>()->raycastTarget = false;
}

// The words either side of a row's switch: Off [switch] On.
void switchWords(GameObject& board, const char* offKey, const char* onKey, float y,
                 std::vector<Ref<Text>>& labels) {
    GameObject& off = ui::makeLabel(board, offKey, kOnOffSize, kOnOffFontSize, kSoftInk);
    // The word's box is centred at 930 - 100 - 55 - 10 = 765 and ends at 820. Right alignment
    // keeps the word 110 units from the switch's centre, however short it is.
    off.setAnchoredPosition(onBoard({kSwitchX - 100.0f - kOnOffSize.x * 0.5f - 10.0f, y}));
    off.getComponent<Text>()->alignment = TextAlign::Right;
    labels.emplace_back(off.getComponent<Text>());
    GameObject& on = ui::makeLabel(board, onKey, kOnOffSize, kOnOffFontSize, kSoftInk);
    // The mirror of the word on the left: centred at 930 + 100 + 55 + 10 = 1095, it begins at
    // 1040, again 110 from the switch's centre.
    on.setAnchoredPosition(onBoard({kSwitchX + 100.0f + kOnOffSize.x * 0.5f + 10.0f, y}));
    on.getComponent<Text>()->alignment = TextAlign::Left;
    labels.emplace_back(on.getComponent<Text>());
}

using Labels = std::vector<Ref<Text>>;
using ClipRef = std::shared_ptr<AudioClip>;

// A choice list at the right of a row, showing its chosen option.
Dropdown& choiceList(GameObject& board, const char* name, const char* captionName, float y,
                     std::vector<std::string> options) {
    Engine& engine = board.boundEngine();
    AssetLoader& assets = engine.assets();
    GameObject& list = ui::makeImage(board, name, grownup_assets::kDropdown);
    list.setAnchoredPosition(onBoard({kDropdownX, y}));
    auto& dropdown = list.addComponent<Dropdown>();
    dropdown.options = std::move(options);
    dropdown.itemSprite = assets.picture(grownup_assets::kDropdownItem);
    dropdown.listSprite = assets.picture(grownup_assets::kDropdownList);
    dropdown.itemHeight = 84.0f;
    dropdown.listPadding = 12.0f;  // inside the list picture's blue border
    GameObject& caption = list.addChild(captionName);
    ui::fillParent(caption);
    caption.setOffsetMin({28.0f, 0.0f});
    caption.setOffsetMax({-72.0f, 0.0f});
    auto& captionText = caption.addComponent<Text>();
    captionText.fontSize = 44;
    captionText.color = ui::kInk;
    captionText.alignment = TextAlign::Left;
    captionText.wrap = false;
    dropdown.captionText = &captionText;
    GameObject& arrow = ui::makeImage(list, "Arrow", grownup_assets::kDropdownArrow);
    ui::placeAt(arrow, ui::kRight, ui::kCentre, {-44.0f, 0.0f});
    arrow.getComponent<Image>()->raycastTarget = false;
    return dropdown;
}

// The shorter label of a row with a slider, beside its icon.
void sliderRowStart(GameObject& board, const char* name, const char* icon, const char* labelKey,
                    float y, std::vector<Ref<Text>>& labels) {
    rowIcon(board, (std::string(name) + "Icon").c_str(), icon, y);
    GameObject& label = ui::makeLabel(board, labelKey, kLevelLabelSize, kLevelFontSize);
    label.setAnchoredPosition(onBoard({kLevelLabelX, y}));
    label.getComponent<Text>()->alignment = TextAlign::Left;
    labels.emplace_back(label.getComponent<Text>());
}

// A slider with a big handle over the whole area, which takes the finger; changes go to
// onChange.
Slider& sliderArea(GameObject& board, const char* name, Vec2 centre, Vec2 size,
                   std::function<void(float)> onChange) {
    GameObject& area = board.addChild(name);
    area.makeRect();
    area.setSizeDelta(size);
    area.setAnchoredPosition(onBoard(centre));
    auto& hit = area.addComponent<Image>();
    hit.color = {1.0f, 1.0f, 1.0f, 0.0f};
    GameObject& track = ui::makeImage(area, "SliderTrack", grownup_assets::kSliderTrack);
    track.setSizeDelta({size.x - 2.0f * kSliderHandleRadius, track.sizeDelta().y});
    track.getComponent<Image>()->raycastTarget = false;
    GameObject& knob =
        ui::makeImage(area, settings_names::kSliderHandle, grownup_assets::kSliderHandle);
    knob.getComponent<Image>()->raycastTarget = false;
    auto& slider = area.addComponent<Slider>();
    slider.handle = &knob;
    slider.endInset = kSliderHandleRadius;
    slider.setValueWithoutNotify(1.0f);
    slider.addValueChangedListener(std::move(onChange));
    return slider;
}

// A level row: icon, label and a slider.
Slider& levelRow(GameObject& board, const char* name, const char* icon, const char* labelKey,
                 float y, std::vector<Ref<Text>>& labels, std::function<void(float)> onChange) {
    sliderRowStart(board, name, icon, labelKey, y, labels);
    return sliderArea(board, name, {kSliderX, y}, kSliderSize, std::move(onChange));
}

// The activity log's switch: on (the default) keeps the log.
void analyticsSwitch(GameObject& board, SettingsControl& control, AssetLoader& assets) {
    GameObject& widget =
        ui::makeImage(board, settings_names::kAnalyticsToggle, grownup_assets::kSwitchOff);
    widget.setAnchoredPosition(onBoard({kAnalyticsSwitchX, kAnalyticsRowY}));
    auto& toggle = widget.addComponent<Toggle>();
    GameObject& handle =
        ui::makeImage(widget, settings_names::kAnalyticsHandle, grownup_assets::kSwitchHandle);
    handle.getComponent<Image>()->raycastTarget = false;
    handle.setAnchoredPosition({kHandleOffX, 0.0f});
    control.analyticsToggle = &toggle;
    control.analyticsBackground = widget.getComponent<Image>();
    control.analyticsHandle = handle.getComponent<Image>();
    control.switchLooks = {assets.picture(grownup_assets::kSwitchOn),
                           assets.picture(grownup_assets::kSwitchOff)};
    toggle.addValueChangedListener([self = Ref<SettingsControl>(&control)](bool on) {
        if (self) self->AnalyticsToggle(on);
    });
}

// The panel's board inside a holder that shrinks it on screens too short for it, and never
// enlarges it.
GameObject& buildBoard(GameObject& panel) {
    GameObject& holder = ui::makePanel(panel, "SettingsHolder", kHolderSize);
    auto& fit = holder.addComponent<ui::AspectFit>();
    fit.designSize = kHolderSize;
    fit.apply();
    GameObject& board =
        ui::makeImage(holder, settings_names::kBoard, grownup_assets::kSettingsPanel);
    board.setSizeDelta(kBoardSize);
    return board;
}

GameObject& buildTitleAndClose(GameObject& board, HomeScreen& home, const ClipRef& click,
                               Labels& labels) {
    GameObject& title = ui::makeLabel(board, "SettingsTitle", {900.0f, 110.0f}, 64);
    title.setAnchoredPosition(onBoard(kTitleAt));
    labels.emplace_back(title.getComponent<Text>());
    GameObject& close = ui::makeImageButton(
        board, settings_names::kClose, grownup_assets::kCloseButton,
        [homeRef = InterfaceRef<HomeScreen>(dynamic_cast<Component*>(&home))] {
            if (homeRef) homeRef->closeSettingPanel();
        },
        click);
    close.setAnchoredPosition(onBoard(kCloseAt));
    return close;
}

// Music: Off [switch] On. The switch starts as the stored setting, so that the first tap
// flips it.
GameObject& buildMusicRow(GameObject& board, SettingsControl& control, Engine& engine,
                          Labels& labels) {
    rowIcon(board, "MusicIcon", grownup_assets::kMusicIcon, kMusicRowY);
    rowLabel(board, "MusicLabel", kMusicRowY, labels);
    switchWords(board, "MusicOff", "MusicOn", kMusicRowY, labels);

    AssetLoader& assets = engine.assets();
    control.backgroundColor = {assets.picture(grownup_assets::kSwitchOn),
                               assets.picture(grownup_assets::kSwitchOff)};
    GameObject& musicSwitch =
        ui::makeImage(board, settings_names::kToggle, grownup_assets::kSwitchOff);
    musicSwitch.setAnchoredPosition(onBoard({kSwitchX, kMusicRowY}));
    auto& toggle = musicSwitch.addComponent<Toggle>();
    toggle.setIsOnWithoutNotify(engine.services().settings->getInt("Music", 1) == 1);
    GameObject& handle =
        ui::makeImage(musicSwitch, settings_names::kHandle, grownup_assets::kSwitchHandle);
    handle.setAnchoredPosition({kHandleOffX, 0.0f});
    handle.getComponent<Image>()->raycastTarget = false;
    control.toggle = &toggle;
    control.backgroundDefaultImage = musicSwitch.getComponent<Image>();
    control.handleDefaultImage = handle.getComponent<Image>();
    if (auto* audio = engine.subsystem<AudioSystem>())
        control.musicMixer = &audio->mixer().group(sound_levels::kMusicGroup);
    return musicSwitch;
}

// The two sound levels, heard as they move.
void buildLevelRows(GameObject& board, SettingsControl& control, Engine& engine, Labels& labels) {
    Ref<SettingsControl> self(&control);
    if (auto* audio = engine.subsystem<AudioSystem>())
        control.effectsMixer = &audio->mixer().group(sound_levels::kEffectsGroup);
    control.musicSlider = &levelRow(board, settings_names::kMusicLevel, grownup_assets::kMusicIcon,
                                    "MusicLevelLabel", kMusicLevelRowY, labels, [self](float v) {
                                        if (self) self->MusicVolume(v);
                                    });
    control.effectsSlider =
        &levelRow(board, settings_names::kEffectsLevel, grownup_assets::kSoundsIcon,
                  "EffectsLevelLabel", kEffectsLevelRowY, labels, [self](float v) {
                      if (self) self->EffectsVolume(v);
                  });
}

// The list's options name each language in the current one, or in its own words where the
// table lacks them.
Dropdown& buildLanguageRow(GameObject& board, SettingsControl& control, Engine& engine,
                           Labels& labels) {
    rowIcon(board, "LanguageIcon", grownup_assets::kLanguageIcon, kLanguageRowY);
    rowLabel(board, "LanguageLabel", kLanguageRowY, labels);
    auto table = loadTranslationTable(engine, LanguageService::of(engine).code(), nullptr);
    std::vector<std::string> languages;
    for (auto [key, fallback] : kLanguageOptions) {
        auto it = table ? table->find(key) : TranslationTable::const_iterator{};
        bool found = table && it != table->cend();
        languages.emplace_back(found ? it->second : std::string(fallback));
    }
    Dropdown& dropdown = choiceList(board, settings_names::kLanguageList, "LanguageCaption",
                                    kLanguageRowY, std::move(languages));
    dropdown.addValueChangedListener([self = Ref<SettingsControl>(&control)](int index) {
        if (self) self->updateLanguage(index);
    });
    control.languageDropdown = &dropdown;
    return dropdown;
}

// A row whose right side is a choice list, its options named in the current language; a
// choice goes to the controller.
struct ChoiceRow {
    const char* iconName;
    const char* icon;
    const char* labelKey;
    const char* listName;
    const char* captionName;
    float y;
    std::vector<std::string> (*options)(const TranslationTable*);
    void (SettingsControl::*onChoose)(int);
};

Dropdown& buildChoiceRow(GameObject& board, SettingsControl& control, Engine& engine,
                         const ChoiceRow& row, Labels& labels) {
    rowIcon(board, row.iconName, row.icon, row.y);
    rowLabel(board, row.labelKey, row.y, labels);
    auto table = loadTranslationTable(engine, LanguageService::of(engine).code(), nullptr);
    Dropdown& list = choiceList(board, row.listName, row.captionName, row.y,
                                row.options(table ? &*table : nullptr));
    list.addValueChangedListener(
        [self = Ref<SettingsControl>(&control), onChoose = row.onChoose](int index) {
            if (self) ((*self).*onChoose)(index);
        });
    return list;
}

// Play time a day: no limit, or one of the choices.
void buildPlayTimeRow(GameObject& board, SettingsControl& control, Engine& engine, Labels& labels) {
    control.playTimeDropdown =
        &buildChoiceRow(board, control, engine,
                        {"PlayTimeIcon", grownup_assets::kPlayTimeIcon, "PlayTimeLabel",
                         settings_names::kPlayTimeList, "PlayTimeCaption", kPlayTimeRowY,
                         playTimeOptions, &SettingsControl::updatePlayTimeLimit},
                        labels);
}

// Child lock: full screen, and closing or leaving the app asks a grown-up.
void buildChildLockRow(GameObject& board, Labels& labels) {
    rowIcon(board, "ChildLockIcon", grownup_assets::kLockIcon, kChildLockRowY);
    rowLabel(board, "ChildLockLabel", kChildLockRowY, labels);
    switchWords(board, "LockOff", "LockOn", kChildLockRowY, labels);
    buildChildLockSwitch(board, onBoard({kSwitchX, kChildLockRowY}));
}

// The activity log: kept or not, and emptied on request.
void buildAnalyticsRow(GameObject& board, SettingsControl& control, const ClipRef& click,
                       Labels& labels) {
    rowIcon(board, "AnalyticsIcon", grownup_assets::kPrivacyIcon, kAnalyticsRowY);
    GameObject& analyticsLabel = rowLabel(board, "AnalyticsLabel", kAnalyticsRowY, labels);
    analyticsLabel.setSizeDelta({380.0f, 90.0f});
    analyticsLabel.setAnchoredPosition(onBoard({390.0f, kAnalyticsRowY}));
    analyticsSwitch(board, control, board.boundEngine().assets());
    GameObject& clear = ui::makeImageButton(
        board, settings_names::kClearLog, grownup_assets::kClearButton,
        [self = Ref<SettingsControl>(&control)] {
            if (self) self->clearAnalytics();
        },
        click);
    clear.setSizeDelta(kClearSize);
    clear.setAnchoredPosition(onBoard(kClearAt));
    GameObject& clearLabel =
        ui::makeLabel(clear, "ClearLogButton", kClearSize, kOnOffFontSize, kWhite);
    labels.emplace_back(clearLabel.getComponent<Text>());
}

// Switch access: off, or scanning for a child who plays with one big button or two.
void buildSwitchAccessRow(GameObject& board, SettingsControl& control, Engine& engine,
                          Labels& labels) {
    control.switchDropdown = &buildChoiceRow(
        board, control, engine,
        {"SwitchAccessIcon", grownup_assets::kSwitchAccessIcon, "SwitchAccessLabel",
         settings_names::kSwitchAccessList, "SwitchAccessCaption", kSwitchAccessRowY,
         switchAccessOptions, &SettingsControl::updateSwitchAccess},
        labels);
}

// How long the scan rests on each choice, 1 to 5 s, with the seconds shown at the right.
void buildScanSpeedRow(GameObject& board, SettingsControl& control, Labels& labels) {
    sliderRowStart(board, settings_names::kScanSpeed, grownup_assets::kScanSpeedIcon,
                   "ScanSpeedLabel", kScanSpeedRowY, labels);
    control.scanSlider =
        &sliderArea(board, settings_names::kScanSpeed, {kScanSliderX, kScanSpeedRowY},
                    kScanSliderSize, [self = Ref<SettingsControl>(&control)](float v) {
                        if (self) self->ScanSpeed(v);
                    });
    GameObject& seconds = ui::makeLabel(board, settings_names::kScanSeconds, kScanSecondsSize,
                                        kOnOffFontSize, kSoftInk);
    seconds.setAnchoredPosition(onBoard(kScanSecondsAt));
    control.scanSecondsText = seconds.getComponent<Text>();
}

// Rate, mail and the two links, each with its label under it.
void buildRoundButtons(GameObject& board, SettingsControl& control, const ClipRef& click,
                       Labels& labels) {
    struct RoundButton {
        const char* name;
        const char* picture;
        const char* labelKey;
        std::function<void(SettingsControl&)> onClick;
    };
    const std::array<RoundButton, 4> buttons = {{
        {settings_names::kRate, grownup_assets::kRateButton, "RateButton",
         [](SettingsControl& c) { c.rateButton(); }},
        {settings_names::kMail, grownup_assets::kMailButton, "MailButton",
         [](SettingsControl& c) { c.sendEmail(); }},
        {settings_names::kWebsite, grownup_assets::kLinkButton, "LinkButton",
         [](SettingsControl& c) { c.socialLink(std::string(kGrownUpConfig.websiteUrl)); }},
        {settings_names::kPrivacy, grownup_assets::kLinkButton, "PrivacyButton",
         [](SettingsControl& c) { c.socialLink(std::string(kGrownUpConfig.privacyUrl)); }},
    }};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const RoundButton& b = buttons[i];
        GameObject& button = ui::makeImageButton(
            board, b.name, b.picture,
            [self = Ref<SettingsControl>(&control), onClick = b.onClick] {
                if (self) onClick(*self);
            },
            click);
        button.setAnchoredPosition(onBoard({kButtonX[i], kButtonsY}));
        GameObject& label = ui::makeLabel(button, b.labelKey, kButtonLabelSize, kButtonFontSize);
        ui::placeAt(label, ui::kBottom, ui::kTop, {0.0f, -6.0f});
        labels.emplace_back(label.getComponent<Text>());
    }
}

// The album of the child's photos and paintings, last of the round buttons.
void buildAlbumButton(GameObject& board, SettingsControl& control, const ClipRef& click,
                      Labels& labels) {
    GameObject& button = ui::makeImageButton(
        board, settings_names::kAlbum, grownup_assets::kAlbumButton,
        [self = Ref<SettingsControl>(&control)] {
            if (self) self->openAlbum();
        },
        click);
    button.setAnchoredPosition(onBoard({kButtonX[4], kButtonsY}));
    GameObject& label = ui::makeLabel(button, "AlbumButton", kButtonLabelSize, kButtonFontSize);
    ui::placeAt(label, ui::kBottom, ui::kTop, {0.0f, -6.0f});
    labels.emplace_back(label.getComponent<Text>());
}

// The version, for the grown-up writing to us, and the way out of a full-screen app.
void buildFooter(GameObject& board, Engine& engine, Labels& labels) {
    GameObject& versionLabel =
        ui::makeLabel(board, "VersionLabel", {300.0f, 50.0f}, kVersionFontSize, kSoftInk);
    versionLabel.setAnchoredPosition(onBoard({260.0f, kBottomY}));
    versionLabel.getComponent<Text>()->alignment = TextAlign::Right;
    labels.emplace_back(versionLabel.getComponent<Text>());
    GameObject& version = board.addChild(settings_names::kVersion);
    version.makeRect();
    version.setSizeDelta({300.0f, 50.0f});
    version.setAnchoredPosition(onBoard({570.0f, kBottomY}));
    auto& versionText = version.addComponent<Text>();
    versionText.text = engine.services().device->appVersion();
    versionText.fontSize = kVersionFontSize;
    versionText.color = kSoftInk;
    versionText.alignment = TextAlign::Left;
    buildQuitButton(board, onBoard(kQuitAt), labels);
}

}  // namespace

SettingsControl& buildSettingsPanel(GameObject& canvas, HomeScreen& home) {
    Engine& engine = canvas.boundEngine();
    auto click = ui::clickClip(engine, grownup_assets::kClick);

    // Over the whole home screen; the backdrop keeps taps off the screen behind.
    GameObject& panel = canvas.addChild(settings_names::kPanel);
    ui::fillParent(panel);
    auto& backdrop = panel.addComponent<Image>();
    backdrop.color = kBackdrop;
    auto& control = panel.addComponent<SettingsControl>();
    Labels labels;

    GameObject& board = buildBoard(panel);
    buildTitleAndClose(board, home, click, labels);
    buildMusicRow(board, control, engine, labels);
    buildLevelRows(board, control, engine, labels);
    buildLanguageRow(board, control, engine, labels);
    buildPlayTimeRow(board, control, engine, labels);
    buildChildLockRow(board, labels);
    buildAnalyticsRow(board, control, click, labels);
    buildSwitchAccessRow(board, control, engine, labels);
    buildScanSpeedRow(board, control, labels);
    buildRoundButtons(board, control, click, labels);
    buildAlbumButton(board, control, click, labels);
    buildFooter(board, engine, labels);

    control.translation = std::move(labels);
    panel.addComponent<GrownUpScreen>();
    // Set by a grown-up, as the gate is passed: never scanned, pointers work as usual.
    panel.addComponent<ScanExempt>();
    home.setSettingPanel(panel, engine.assets().clip(grownup_assets::kSettingsMusic));
    canvas.addComponent<GrownUpHomeActions>();
    panel.setActive(false);
    return control;
}

}  // namespace bw
