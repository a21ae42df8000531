/*
 * Picks the place the window opens at and carries it between runs. fitWindowPlace works on its
 * arguments alone: it walks the displays in order, takes the first that still shows enough of the
 * saved window's top edge, and otherwise falls back to a centred default. Loading and storing
 * share four keys, and storing loads the old place first to see whether a write is needed.
 */
#include "engine/sdl/window_place.h"

#include <algorithm>

#include "engine/core/settings_store.h"

namespace bw {

namespace {

constexpr const char* kX = "WindowX";
constexpr const char* kY = "WindowY";
constexpr const char* kWidth = "WindowWidth";
constexpr const char* kHeight = "WindowHeight";

// How much of the window's top edge must lie on a display for the saved place to count: enough
// to grab the title bar.
constexpr int kGrabWidth = 100;
constexpr int kGrabHeight = 20;
constexpr int kTopStrip = 40;

int roomWide(const DisplayArea& d) {
    return std::max(1, d.width - kWindowFrameWidth);
}
int roomHigh(const DisplayArea& d) {
    return std::max(1, d.height - kWindowFrameHeight);
}

// Intersects the window's top 40 rows with the display. On a display at x 0, 1920 wide, a window
// at x 1850 shows 70 columns and fails; one narrower than 100 never passes.
bool topEdgeShows(const WindowPlace& p, const DisplayArea& d) {
    int left = std::max(p.x, d.x);
    int right = std::min(p.x + p.width, d.x + d.width);
    int top = std::max(p.y, d.y);
    int bottom = std::min(p.y + kTopStrip, d.y + d.height);
    return right - left >= kGrabWidth && bottom - top >= kGrabHeight;
}

}  // namespace

WindowPlace fitWindowPlace(const std::optional<WindowPlace>& saved, int defaultWidth,
                           int defaultHeight, const std::vector<DisplayArea>& displays) {
    if (displays.empty()) return saved.value_or(WindowPlace{0, 0, defaultWidth, defaultHeight});
    if (saved && saved->width > 0 && saved->height > 0) {
        for (const DisplayArea& d : displays) {
            if (!topEdgeShows(*saved, d)) continue;
            WindowPlace p = *saved;
            p.width = std::min(p.width, roomWide(d));
            p.height = std::min(p.height, roomHigh(d));
            // The size was cut first, so the upper bound cannot fall below the lower one, as
            // std::clamp requires.
            p.x = std::clamp(p.x, d.x, d.x + d.width - p.width);
            p.y = std::clamp(p.y, d.y, d.y + d.height - p.height);
            return p;
        }
    }
    const DisplayArea& d = displays.front();
    // A 1280x720 default on a 1280x720 display has 1264x672 of room; the smaller ratio, about
    // 0.933, gives a width of 1194 and 43 free columns on either side.
    double scale = std::min({1.0, static_cast<double>(roomWide(d)) / std::max(1, defaultWidth),
                             static_cast<double>(roomHigh(d)) / std::max(1, defaultHeight)});
    WindowPlace p;
    p.width = std::max(1, static_cast<int>(defaultWidth * scale));
    p.height = std::max(1, static_cast<int>(defaultHeight * scale));
    p.x = d.x + (d.width - p.width) / 2;
    p.y = d.y + (d.height - p.height) / 2;
    return p;
}

std::optional<WindowPlace> loadWindowPlace(const SettingsStore& settings) {
    for (const char* key : {kX, kY, kWidth, kHeight})
        if (!settings.hasKey(key)) return std::nullopt;
    WindowPlace p{settings.getInt(kX), settings.getInt(kY), settings.getInt(kWidth),
                  settings.getInt(kHeight)};
    if (p.width <= 0 || p.height <= 0) return std::nullopt;
    return p;
}

void storeWindowPlace(SettingsStore& settings, const WindowPlace& place) {
    // An empty optional equals no place, so missing or unusable settings do get written.
    if (loadWindowPlace(settings) == place) return;  // no write when nothing moved
    settings.setInt(kX, place.x);
    settings.setInt(kY, place.y);
    settings.setInt(kWidth, place.width);
    settings.setInt(kHeight, place.height);
}

}  // namespace bw
