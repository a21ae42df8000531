#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/analytics.h"
#include "engine/core/device.h"
#include "engine/core/settings_store.h"

namespace bw {

// Everything the app asks of the device, created once at start-up.
struct Services {
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<AnalyticsClient> analytics;
    std::unique_ptr<UrlOpener> urls;
    std::unique_ptr<Permissions> permissions;
    std::unique_ptr<CameraService> cameras;
    std::unique_ptr<Gallery> gallery;
    std::unique_ptr<ReviewClient> review;
    std::unique_ptr<DeviceInfo> device;
};

// File names inside the data folder.
inline constexpr const char* kSettingsFileName = "settings.json";
inline constexpr const char* kAnalyticsFileName = "analytics.jsonl";
inline constexpr const char* kOpenedUrlsFileName = "opened_urls.txt";
inline constexpr const char* kHeadlessPicturesFolder = "Pictures";

// The folder given with "--data-dir <dir>" or "--data-dir=<dir>", else nothing.
std::optional<std::filesystem::path> dataDirArgument(const std::vector<std::string>& args);

}  // namespace bw
