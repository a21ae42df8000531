#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/audio.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/picture.h"
#include "engine/core/ref.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "shell/common_used.h"
#include "shell/hooks.h"

namespace bw {

// The settings panel of the home screen, for grown-ups: the music switch, the language list,
// rating, the feedback mail and the outside links.
class SettingsControl : public ComponentOf<SettingsControl> {
  public:
    static constexpr int kLanguageCount = 4;

    SettingsControl() = default;
    SettingsControl(const SettingsControl& other) = default;

    // Set in the scene.
    Ref<Toggle> toggle;
    std::array<Sprite, 2> backgroundColor;  // [0] music on, [1] off
    Ref<Image> backgroundDefaultImage;
    Ref<Image> handleDefaultImage;
    AudioMixerGroup* musicMixer = nullptr;  // owned by the audio system; "Volume" is exposed
    std::vector<Ref<Text>> translation;
    Ref<Dropdown> languageDropdown;  // option index = language index
    Ref<Dropdown> playTimeDropdown;  // option index = index in PlayTimeLedger::kChoices
    // The two sound levels, 0..1, and the effects' group (voices, clicks, activities' sounds).
    Ref<Slider> musicSlider;
    Ref<Slider> effectsSlider;
    AudioMixerGroup* effectsMixer = nullptr;  // owned by the audio system
    // The activity log's switch, drawn like the music switch.
    Ref<Toggle> analyticsToggle;
    Ref<Image> analyticsBackground;
    Ref<Image> analyticsHandle;
    std::array<Sprite, 2> switchLooks;  // [0] on, [1] off
    // Switch access: the list (option index = SwitchMode) and the scan speed, whole seconds
    // from 1 at the slider's left end to 5 at its right, shown beside it.
    Ref<Dropdown> switchDropdown;
    Ref<Slider> scanSlider;
    Ref<Text> scanSecondsText;

    // Once per visit, when the panel is first shown: the music-off handle position is taken
    // and the stored music state applied.
    void awake() override;
    // Right after: the stored language chosen in the list and the labels translated.
    void start() override;
    // The objects and components this one refers to, for its copies.
    template <class F>
    void forEachReference(F&& f) {
        f(toggle);
        f(backgroundDefaultImage);
        f(handleDefaultImage);
        for (auto& label : translation)
            f(label);
        f(languageDropdown);
        f(playTimeDropdown);
        f(musicSlider);
        f(effectsSlider);
        f(analyticsToggle);
        f(analyticsBackground);
        f(analyticsHandle);
        f(switchDropdown);
        f(scanSlider);
        f(scanSecondsText);
    }

    void MusicToggle(bool musicOn);
    // Stored as a percentage and heard at once.
    void MusicVolume(float level);
    void EffectsVolume(float level);
    // The activity log: stored in "Analytics" and followed at once; Clear empties it.
    void AnalyticsToggle(bool on);
    void clearAnalytics();
    void UpdateDropdownValue();
    void updateLanguage(int index);
    // The play-time list's texts in the current language.
    void showPlayTimeOptions();
    // Stores the play-time limit of that choice; the count goes on as it was.
    void updatePlayTimeLimit(int index);
    // Stored and applied at once: the scan starts, stops or changes speed as they move.
    void updateSwitchAccess(int index);
    void ScanSpeed(float level);
    // The switch list's texts in the current language, and both controls as the focus runs.
    void showSwitchAccess();
    void rateButton();
    void sendEmail();
    void socialLink(const std::string& link);
    // The album of the child's photos and paintings, over the panel.
    void openAlbum();
    void sendFeedback(const std::string& email, const std::string& subject,
                      const std::string& body);

    Vec2 musicOffHandlePosition() const { return handlePosition; }

  private:
    void showAnalyticsSwitch(bool on);
    void showScanSeconds(int seconds);

    Vec2 handlePosition;
};

// The switch list's texts: off, one switch, two switches.
std::vector<std::string> switchAccessOptions(const TranslationTable* table);

// The play-time list's texts: no limit, then the minutes of each choice.
std::vector<std::string> playTimeOptions(const TranslationTable* table);

// What the home screen does once the gate is passed: 1 opens the settings panel (with its
// music and the "setting_scene" screen view), 0 the store page of the maker's other app.
class GrownUpHomeActions : public ComponentOf<GrownUpHomeActions>, public HomeGrownUpActions {
  public:
    void onGrownUpPassed(HomeScreen& home, int currentState) override;
};

}  // namespace bw
