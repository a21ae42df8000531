/*
 * Runs the grown-ups' settings panel: fills its controls from the stored settings and carries each
 * change back to storage and to whatever it affects, such as a mixer, the analytics service or the
 * play-time limit. awake() must come before start(), since it takes the music handle's off place
 * and starts following the language. Controls are mostly set without notifying, so that showing a
 * value does not count as choosing it. Links leave through openGrownUpLink(), and
 * GrownUpHomeActions decides what follows a passed gate.
 */
#include "grownup/settings_control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/analytics.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "grownup/album_builder.h"
#include "grownup/feedback_mail.h"
#include "grownup/grownup_config.h"
#include "grownup/link_note.h"
#include "grownup/play_time.h"
#include "shell/central_control.h"
#include "shell/common_used.h"
#include "shell/language.h"
#include "shell/sound_levels.h"
#include "shell/switch_access.h"

namespace bw {

namespace {

// Holds 1 or 0 for the switch; the level's percentage is kept apart under sound_levels::kMusicKey.
// The panel builder reads the same "Music" key as a literal, so both must change together.
constexpr const char* kMusicKey = "Music";
constexpr const char* kSettingScreen = "setting_scene";

// Without a central controller the store is UNSUPPORTED, and the store page functions are still
// asked for a link.
MarketplaceEnum marketplace(Engine& engine) {
    CentralControl* central = CentralControl::Instance(engine).get();
    return central ? central->GetAndroidMarketplace() : MarketplaceEnum::UNSUPPORTED;
}

}  // namespace

void SettingsControl::awake() {
    // Must run before the first MusicToggle(), which moves the handle: taken later, the "off"
    // place could already be the mirrored one.
    if (Image* handle = handleDefaultImage.get())
        handlePosition = handle->gameObject().anchoredPosition();
    if (Toggle* widget = toggle.get())
        widget->addValueChangedListener([self = Ref<SettingsControl>(this)](bool on) {
            if (self) self->MusicToggle(on);
        });
    // Nothing stored counts as on. This also writes the setting back, so after the first visit
    // "Music" is always stored.
    MusicToggle(engine().services().settings->getInt(kMusicKey, 1) == 1);
    LanguageService::of(engine()).follow(*this, [this] {
        if (CentralControl* central = CentralControl::Instance(engine()).get())
            central->updateTranslation(translation);
        UpdateDropdownValue();
        showPlayTimeOptions();
        showSwitchAccess();
    });
    const bool logging = engine().services().settings->getInt(kAnalyticsSwitchKey, 1) == 1;
    // The builder has already attached AnalyticsToggle() to this switch; notifying here would
    // store the setting again and log a change nobody made.
    if (Toggle* widget = analyticsToggle.get()) widget->setIsOnWithoutNotify(logging);
    showAnalyticsSwitch(logging);
}

void SettingsControl::start() {
    UpdateDropdownValue();
    showPlayTimeOptions();
    if (Dropdown* list = playTimeDropdown.get()) {
        const int stored = engine().services().settings->getInt(play_time_keys::kLimit, 0);
        const auto* end = std::end(PlayTimeLedger::kChoices);
        const auto* found = std::find(std::begin(PlayTimeLedger::kChoices), end, stored);
        // The setting holds minutes, the list an index. A stored limit that is not among the
        // choices shows the first option, while the stored value stays as it is.
        list->setValueWithoutNotify(
            found == end ? 0 : static_cast<int>(found - std::begin(PlayTimeLedger::kChoices)));
    }
    showSwitchAccess();
    if (Slider* slider = musicSlider.get())
        slider->setValueWithoutNotify(storedLevel(engine(), sound_levels::kMusicKey) / 100.0f);
    if (Slider* slider = effectsSlider.get())
        slider->setValueWithoutNotify(storedLevel(engine(), sound_levels::kEffectsKey) / 100.0f);
    if (CentralControl* central = CentralControl::Instance(engine()).get())
        central->updateTranslation(translation);
}

// Both places come from the saved off position, not from where the handle is now, so repeating a
// state moves nothing: off at x = -52 gives on at x = 52.
void SettingsControl::MusicToggle(bool musicOn) {
    if (Image* handle = handleDefaultImage.get())
        handle->gameObject().setAnchoredPosition(musicOn ? -handlePosition : handlePosition);
    if (Image* background = backgroundDefaultImage.get())
        background->sprite = backgroundColor[musicOn ? 0 : 1];
    engine().services().settings->setInt(kMusicKey, musicOn ? 1 : 0);
    // The choice is already stored here, so a missing mixer or parameter costs only the audible
    // change.
    if (!musicMixer ||
        !musicMixer->setFloat(
            "Volume", musicDecibels(musicOn, storedLevel(engine(), sound_levels::kMusicKey))))
        logWarning("SettingsControl: no music mixer with a \"Volume\"; the music is not switched");
}

void SettingsControl::MusicVolume(float level) {
    // Clamped first, then rounded to the nearest percent: 0.426 is stored as 43, and 1.2 as 100.
    const int percent = static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * 100.0f));
    engine().services().settings->setInt(sound_levels::kMusicKey, percent);
    // The switch keeps its meaning: off stays silent whatever the level.
    const bool musicOn = engine().services().settings->getInt(kMusicKey, 1) == 1;
    if (musicMixer) musicMixer->setFloat("Volume", musicDecibels(musicOn, percent));
}

// Effects have no on/off switch, so the level alone sets the volume.
void SettingsControl::EffectsVolume(float level) {
    const int percent = static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * 100.0f));
    engine().services().settings->setInt(sound_levels::kEffectsKey, percent);
    if (effectsMixer) effectsMixer->setFloat("Volume", levelDecibels(percent));
}

void SettingsControl::AnalyticsToggle(bool on) {
    showAnalyticsSwitch(on);
    engine().services().settings->setInt(kAnalyticsSwitchKey, on ? 1 : 0);
    engine().services().analytics->setRecording(on);
    logInfo(std::string("Activity log ") + (on ? "kept" : "no longer kept"));
}

void SettingsControl::clearAnalytics() {
    engine().services().analytics->clearLog();
}

void SettingsControl::showAnalyticsSwitch(bool on) {
    if (Image* handle = analyticsHandle.get()) {
        Vec2 at = handle->gameObject().anchoredPosition();
        // Only the sign of x changes, so no saved position is needed: -52 becomes 52 when on and
        // -52 again when off, with y kept.
        at.x = on ? std::abs(at.x) : -std::abs(at.x);
        handle->gameObject().setAnchoredPosition(at);
    }
    if (Image* background = analyticsBackground.get()) background->sprite = switchLooks[on ? 0 : 1];
}

void SettingsControl::UpdateDropdownValue() {
    Dropdown* list = languageDropdown.get();
    if (!list) return;
    // The language the screen speaks: --lang's for the run until one is chosen here, else the
    // stored one (any value out of range reads as English, as the language code does).
    list->setValueWithoutNotify(LanguageService::of(engine()).index());
}

void SettingsControl::updateLanguage(int index) {
    // The grown-up clip, this panel, the overlays and the home screen behind follow.
    LanguageService::of(engine()).choose(index);
}

// Only the texts are replaced; the chosen index stays, so the caption has to be refreshed to show
// the new words. Without a table the English fallbacks are used.
void SettingsControl::showPlayTimeOptions() {
    if (Dropdown* list = playTimeDropdown.get()) {
        auto table = loadTranslationTable(engine(), LanguageService::of(engine()).code(), nullptr);
        list->options = playTimeOptions(table ? &*table : nullptr);
        list->refreshShownValue();
    }
}

void SettingsControl::updatePlayTimeLimit(int index) {
    const int count = static_cast<int>(std::size(PlayTimeLedger::kChoices));
    // An index below the list gives the first choice, one past its end the last.
    const int minutes = PlayTimeLedger::kChoices[std::clamp(index, 0, count - 1)];
    engine().services().settings->setInt(play_time_keys::kLimit, minutes);
    logInfo(minutes == 0 ? std::string("Play time: no limit")
                         : "Play time: " + std::to_string(minutes) + " minutes a day");
    // The new limit is already in the settings when the running control hears of it; with no such
    // control it is only stored.
    if (PlayTimeControl* limit = PlayTimeControl::find(engine())) limit->limitChanged();
}

// Gives one text per entry of kChoices, in the same order, because the list's index is used
// directly as an index into kChoices.
std::vector<std::string> playTimeOptions(const TranslationTable* table) {
    std::vector<std::string> options;
    for (int minutes : PlayTimeLedger::kChoices) {
        if (minutes == 0) {
            auto it = table ? table->find("LimitOff") : TranslationTable::const_iterator{};
            // The table is tested before the iterator: with no table the iterator belongs to no
            // container and must not be compared.
            options.emplace_back(table && it != table->end() ? it->second : "No limit");
        } else {
            options.emplace_back(std::to_string(minutes) + " min");
        }
    }
    return options;
}

void SettingsControl::updateSwitchAccess(int index) {
    // The index is cast straight to SwitchMode, so the option order and the enum's values must
    // agree.
    chooseSwitchMode(engine(), static_cast<SwitchMode>(std::clamp(index, 0, 2)));
}

void SettingsControl::ScanSpeed(float level) {
    // Whole seconds only: the handle rests on the nearest of the five stops.
    const int seconds = 1 + static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * 4.0f));
    showScanSeconds(seconds);
    // A drag reports many values within one stop; only a change of whole seconds is passed on.
    if (seconds != currentSwitchAccess(engine()).seconds) chooseScanSeconds(engine(), seconds);
}

void SettingsControl::showSwitchAccess() {
    const SwitchAccess now = currentSwitchAccess(engine());
    if (Dropdown* list = switchDropdown.get()) {
        auto table = loadTranslationTable(engine(), LanguageService::of(engine()).code(), nullptr);
        list->options = switchAccessOptions(table ? &*table : nullptr);
        list->setValueWithoutNotify(static_cast<int>(now.mode));
        list->refreshShownValue();
    }
    showScanSeconds(now.seconds);
}

// The inverse of ScanSpeed(): 1 s is 0, 3 s is 0.5, 5 s is 1. Setting the slider without notifying
// keeps it from calling ScanSpeed() again.
void SettingsControl::showScanSeconds(int seconds) {
    if (Slider* slider = scanSlider.get())
        slider->setValueWithoutNotify(static_cast<float>(seconds - 1) / 4.0f);
    if (Text* shown = scanSecondsText.get()) shown->text = std::to_string(seconds) + " s";
}

std::vector<std::string> switchAccessOptions(const TranslationTable* table) {
    // In SwitchMode order, as updateSwitchAccess() and showSwitchAccess() convert between index
    // and mode by a plain cast.
    static constexpr std::array<std::pair<const char*, const char*>, 3> kOptions = {
        {{"SwitchAccessOff", "Off"},
         {"SwitchAccessOne", "1 switch"},
         {"SwitchAccessTwo", "2 switches"}}};
    std::vector<std::string> options;
    for (auto [key, fallback] : kOptions) {
        auto it = table ? table->find(key) : TranslationTable::const_iterator{};
        options.emplace_back(table && it != table->end() ? it->second : fallback);
    }
    return options;
}

void SettingsControl::rateButton() {
    openGrownUpLink(engine(), ownStorePage(marketplace(engine())));
}

// The mail body carries the app version and current language, so the sender need not type them.
void SettingsControl::sendEmail() {
    sendFeedback(std::string(kGrownUpConfig.supportMail), std::string(kFeedbackSubject),
                 feedbackMailBody(engine().services().device->appVersion(),
                                  CommonUsed::getLanguage(engine())));
}

void SettingsControl::sendFeedback(const std::string& email, const std::string& subject,
                                   const std::string& body) {
    openGrownUpLink(engine(), feedbackMailLink(email, subject, body));
}

void SettingsControl::socialLink(const std::string& link) {
    // Only links that isSettingsLink() accepts are opened; another one is logged and dropped.
    if (!isSettingsLink(link)) {
        logWarning("SettingsControl: " + link + " is not one of the app's links; not opened");
        return;
    }
    openGrownUpLink(engine(), link);
}

// ---------------------------------------------------------------- after the gate

void GrownUpHomeActions::onGrownUpPassed(HomeScreen& home, int currentState) {
    CentralControl* central = CentralControl::Instance(engine()).get();
    // These numbers are the home screen's own. In RatingControl 0 means rating this app and 1 the
    // feedback mail, so the two sets must not be mixed.
    switch (currentState) {
        case 1:
            engine().services().analytics->logScreenView(kSettingScreen, kSettingScreen);
            home.showSettingPanel();
            break;
        case 0:
            openGrownUpLink(engine(), otherAppStorePage(marketplace(engine())));
            if (central) central->OpenDialPanel();
            break;
        default:
            break;
    }
}

void SettingsControl::openAlbum() {
    // Relies on the album screen being found under this panel by its name; a second tap while it
    // is there does nothing.
    if (gameObject().find(album_names::kScreen)) return;  // one at a time
    logInfo("Album opened from the settings panel");
    buildAlbumScreen(gameObject());
}

}  // namespace bw
