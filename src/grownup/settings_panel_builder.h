#pragma once

namespace bw {

class GameObject;
class HomeScreen;
class SettingsControl;

// Object names of the settings panel, for tests and scripts.
namespace settings_names {
inline constexpr const char* kPanel = "SettingPanel";
inline constexpr const char* kBoard = "SettingsBoard";
inline constexpr const char* kToggle = "MusicToggle";
inline constexpr const char* kHandle = "Handle";
inline constexpr const char* kLanguageList = "languageDropdown";
inline constexpr const char* kClose = "closeSettingPanel";
inline constexpr const char* kRate = "rateButton";
inline constexpr const char* kMail = "sendEmail";
inline constexpr const char* kWebsite = "socialLinkWebsite";
inline constexpr const char* kPrivacy = "socialLinkPrivacy";
inline constexpr const char* kVersion = "VersionNumber";
inline constexpr const char* kPlayTimeList = "playTimeDropdown";
inline constexpr const char* kMusicLevel = "MusicVolumeSlider";
inline constexpr const char* kEffectsLevel = "EffectsVolumeSlider";
inline constexpr const char* kSliderHandle = "SliderHandle";
inline constexpr const char* kAnalyticsToggle = "AnalyticsToggle";
inline constexpr const char* kAnalyticsHandle = "AnalyticsHandle";
inline constexpr const char* kClearLog = "clearAnalytics";
inline constexpr const char* kAlbum = "openAlbum";
inline constexpr const char* kSwitchAccessList = "switchAccessDropdown";
inline constexpr const char* kScanSpeed = "ScanSpeedSlider";
inline constexpr const char* kScanSeconds = "ScanSecondsShown";
}  // namespace settings_names

// Builds the settings panel, hidden, over the home screen's canvas and hands it to home with
// the panel's music. Its close button calls home.closeSettingPanel(). Also puts what the home
// screen does after the gate on the canvas.
SettingsControl& buildSettingsPanel(GameObject& canvas, HomeScreen& home);

}  // namespace bw
