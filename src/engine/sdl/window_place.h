#pragma once

#include <optional>
#include <vector>

namespace bw {

class SettingsStore;

// A window's place on the desktop: its top left corner and its size, in screen coordinates.
struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowPlace&) const = default;
};

// The part of a display that windows may use (without panels and docks).
struct DisplayArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Room left on a display for the window manager's title bar and borders.
inline constexpr int kWindowFrameWidth = 16;
inline constexpr int kWindowFrameHeight = 48;

// Where the window opens. A saved place is kept while its top edge still shows on one of the
// displays, shrunk to fit that display and moved in so that all of it shows. Otherwise the
// default size, scaled down evenly until it fits, is centred on the first display. Without any
// display: the saved place, else the default size at 0, 0.
WindowPlace fitWindowPlace(const std::optional<WindowPlace>& saved, int defaultWidth,
                           int defaultHeight, const std::vector<DisplayArea>& displays);

// The window's place across runs, in the settings store ("WindowX", "WindowY", "WindowWidth",
// "WindowHeight"). Nothing when any is missing or the size is not positive.
std::optional<WindowPlace> loadWindowPlace(const SettingsStore& settings);
void storeWindowPlace(SettingsStore& settings, const WindowPlace& place);

}  // namespace bw
