/*
 * Holds string constants only: paths of pictures, sounds and music, and one suffix that becomes a
 * key once it is joined with a language. Being inline constexpr, each constant is one object
 * however many source files include the header. Nothing is loaded or checked here, so a mistyped
 * path still compiles and shows up only when the asset is asked for.
 */
#pragma once

#include <array>
#include <string>

// Every asset the grown-up area loads, in one place. Paths are relative to the assets folder;
// keys that start with "Assets/" are catalogue keys of per-language assets.
namespace bw::grownup_assets {

// Parental gate.
inline constexpr const char* kDimOverlay = "pictures/common/dim_overlay.svg";
inline constexpr const char* kGatePopup = "pictures/grownup/gate_popup.svg";
inline constexpr const char* kGateButton = "pictures/grownup/gate_button.svg";
// ParentAuth knows a picked number by comparing sprites, so this has to stay a different picture
// from kGateButton.
inline constexpr const char* kGateButtonSelected = "pictures/grownup/gate_button_selected.svg";
// In number order from 1, so number n is at index n - 1: entry 3 is the picture of 4. ParentAuth
// counts its numbers the same way, 0 to 8, and translates index + 1.
inline constexpr std::array<const char*, 9> kGateDigits = {
    "pictures/grownup/gate_digit_1.svg", "pictures/grownup/gate_digit_2.svg",
    "pictures/grownup/gate_digit_3.svg", "pictures/grownup/gate_digit_4.svg",
    "pictures/grownup/gate_digit_5.svg", "pictures/grownup/gate_digit_6.svg",
    "pictures/grownup/gate_digit_7.svg", "pictures/grownup/gate_digit_8.svg",
    "pictures/grownup/gate_digit_9.svg",
};
// link_note.cpp names this file in a constant of its own, so moving the picture means changing
// both.
inline constexpr const char* kCloseButton = "pictures/common/button_close.svg";
inline constexpr const char* kGateSound = "sounds/grownup/gate.ogg";
// Not a whole key: ParentAuth::LoadGrownUpSprite passes it with the current language code to
// shell_assets::languageAsset and loads the key that comes back.
inline constexpr const char* kGrownUpsTitleSuffix = "/Textures/grown-ups_title.png";

// Settings panel.
inline constexpr const char* kSettingsPanel = "pictures/grownup/settings_panel.svg";
// ChildLockSwitch holds its pair of backgrounds as [0] on, [1] off; filling it the other way round
// would show the lock's state reversed.
inline constexpr const char* kSwitchOn = "pictures/grownup/switch_on.svg";
inline constexpr const char* kSwitchOff = "pictures/grownup/switch_off.svg";
// One picture is enough for both states, as ChildLockSwitch mirrors the handle's position for on.
inline constexpr const char* kSwitchHandle = "pictures/grownup/switch_handle.svg";
inline constexpr const char* kDropdown = "pictures/grownup/dropdown.svg";
inline constexpr const char* kDropdownArrow = "pictures/grownup/dropdown_arrow.svg";
inline constexpr const char* kDropdownList = "pictures/grownup/dropdown_list.svg";
inline constexpr const char* kDropdownItem = "pictures/grownup/dropdown_item.svg";
inline constexpr const char* kRateButton = "pictures/grownup/button_rate.svg";
inline constexpr const char* kMailButton = "pictures/grownup/button_mail.svg";
inline constexpr const char* kLinkButton = "pictures/grownup/button_link.svg";
inline constexpr const char* kMusicIcon = "pictures/grownup/icon_music.svg";
inline constexpr const char* kLanguageIcon = "pictures/grownup/icon_language.svg";
inline constexpr const char* kSoundsIcon = "pictures/grownup/icon_sounds.svg";
inline constexpr const char* kPlayTimeIcon = "pictures/grownup/icon_play_time.svg";
inline constexpr const char* kPrivacyIcon = "pictures/grownup/icon_privacy.svg";
inline constexpr const char* kSwitchAccessIcon = "pictures/grownup/icon_switch_access.svg";
inline constexpr const char* kScanSpeedIcon = "pictures/grownup/icon_scan_speed.svg";
inline constexpr const char* kSliderTrack = "pictures/grownup/slider_track.svg";
inline constexpr const char* kSliderHandle = "pictures/grownup/slider_handle.svg";
// The same file as kWindowButton, so redrawing it changes both buttons.
inline constexpr const char* kClearButton = "pictures/common/button_wide_blue.svg";
inline constexpr const char* kSettingsMusic = "music/settings.ogg";

// Child lock: its settings row and the offers past the gate.
inline constexpr const char* kLockIcon = "pictures/grownup/icon_lock.svg";
inline constexpr const char* kExitPanel = "pictures/grownup/exit_panel.svg";
inline constexpr const char* kQuitButton = "pictures/common/button_wide_red.svg";
inline constexpr const char* kWindowButton = "pictures/common/button_wide_blue.svg";

// The album behind the settings panel.
inline constexpr const char* kAlbumButton = "pictures/grownup/button_album.svg";
inline constexpr const char* kBackButton = "pictures/grownup/button_back.svg";
inline constexpr const char* kAlbumCell = "pictures/grownup/album_cell.svg";
inline constexpr const char* kAlbumCard = "pictures/grownup/album_card.svg";
inline constexpr const char* kAlbumEmpty = "pictures/grownup/album_empty.svg";

// The play-time limit's break.
inline constexpr const char* kBreakPicture = "pictures/grownup/break_screen.svg";
inline constexpr const char* kBreakChime = "sounds/grownup/break.ogg";  // calm music-box notes

// Shared.
inline constexpr const char* kClick = "sounds/ui/click_pop.ogg";

}  // namespace bw::grownup_assets
