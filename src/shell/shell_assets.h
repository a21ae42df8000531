#pragma once

#include <string>

// Every asset the shell loads, in one place. Paths are relative to the assets folder; keys
// that start with "Assets/" are catalogue keys of per-language assets.
namespace bw::shell_assets {

// Splash.
inline constexpr const char* kSplashBackground = "pictures/shell/splash.svg";
inline constexpr const char* kProgressBarBack = "pictures/shell/progress_bar_back.svg";
inline constexpr const char* kProgressBarFill = "pictures/shell/progress_bar_fill.svg";

// Home screen.
inline constexpr const char* kHomeBackground = "pictures/shell/home_background.svg";
inline constexpr const char* kPhoneBody = "pictures/shell/phone_body.svg";
inline constexpr const char* kSettingsButton = "pictures/shell/button_settings.svg";
inline constexpr const char* kMoreAppsButton = "pictures/shell/button_more_apps.svg";
// Every activity.
inline constexpr const char* kHomeButton = "pictures/common/button_home.svg";

// Sounds and music.
inline constexpr const char* kOpeningMusic = "music/opening.ogg";
inline constexpr const char* kMainMusic = "music/main.ogg";
inline constexpr const char* kClickPop = "sounds/ui/click_pop.ogg";
inline constexpr const char* kClickBubble = "sounds/ui/click_bubble.ogg";

// Per language: "Assets/Games/Languages/" + code + suffix.
inline constexpr const char* kLanguageAssetsPrefix = "Assets/Games/Languages/";
inline constexpr const char* kTitleSuffix = "/Textures/fizzlet_title.png";
inline constexpr const char* kGrownUpClipSuffix = "/VoiceOvers/CallAGrownUp.mp3";
inline constexpr const char* kTranslationSuffix = "/Translations/Translation";

inline std::string languageAsset(const std::string& code, const char* suffix) {
    return kLanguageAssetsPrefix + code + suffix;
}

}  // namespace bw::shell_assets
