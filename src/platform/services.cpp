/*
 * Fills the bundle of services the app runs on in three ways: the real desktop, the desktop with
 * some parts swapped for a headless run, and fakes for all but the settings. Each way keeps the
 * settings file in the given folder, so that folder decides which saved state a run sees. A helper
 * takes the folder from the command line.
 */
#include "platform/services.h"

#include "platform/fakes/fake_cameras.h"
#include "platform/fakes/fake_device_info.h"
#include "platform/fakes/fake_permissions.h"
#include "platform/fakes/fake_review_client.h"
#include "platform/fakes/recording_analytics.h"
#include "platform/fakes/recording_gallery.h"
#include "platform/fakes/recording_url_opener.h"
#include "platform/log.h"
#include "platform/sdl/desktop_services.h"

namespace bw {

Services makeDesktopServices(const std::filesystem::path& dataDir) {
    Services s;
    s.settings = std::make_unique<SettingsStore>(dataDir / kSettingsFileName);
    s.analytics = std::make_unique<FileAnalytics>(dataDir / kAnalyticsFileName);
    s.urls = std::make_unique<DesktopUrlOpener>();
    s.permissions = std::make_unique<DesktopPermissions>();
    s.cameras = std::make_unique<V4l2CameraService>();
    s.gallery = std::make_unique<DesktopGallery>();
    s.review = std::make_unique<DesktopReviewClient>();
    s.device = std::make_unique<DesktopDeviceInfo>();
    return s;
}

Services makeHeadlessServices(const std::filesystem::path& dataDir) {
    // Whatever is not replaced below stays real: settings, analytics, permissions, cameras and
    // device details. Opened addresses and saved pictures are redirected into dataDir.
    Services s = makeDesktopServices(dataDir);
    s.urls = std::make_unique<RecordingUrlOpener>(dataDir / kOpenedUrlsFileName);
    s.gallery = std::make_unique<RecordingGallery>(dataDir / kHeadlessPicturesFolder);
    auto review = std::make_unique<FakeReviewClient>();
    // The store would decide; a headless run has no store, so the request is refused honestly.
    review->setRequestResult({false, {}, "not available in a headless run"});
    s.review = std::move(review);
    return s;
}

Services makeFakeServices(const std::filesystem::path& dataDir) {
    Services s;
    // Settings still go to a real file, so two runs on one folder see each other's values.
    s.settings = std::make_unique<SettingsStore>(dataDir / kSettingsFileName);
    s.analytics = std::make_unique<RecordingAnalytics>();
    s.urls = std::make_unique<RecordingUrlOpener>();
    s.permissions = std::make_unique<FakePermissions>();
    s.cameras = std::make_unique<FakeCameraService>();
    s.gallery = std::make_unique<RecordingGallery>(dataDir / kHeadlessPicturesFolder);
    s.review = std::make_unique<FakeReviewClient>();
    s.device = std::make_unique<FakeDeviceInfo>();
    return s;
}

// Accepts the folder as the next argument or after "="; the first occurrence decides. An absent
// flag and a flag without a folder both return nothing, but only the latter is logged.
std::optional<std::filesystem::path> dataDirArgument(const std::vector<std::string>& args) {
    static const std::string kFlag = "--data-dir";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == kFlag) {
            if (i + 1 < args.size() && !args[i + 1].empty()) return args[i + 1];
            logError("--data-dir needs a folder");
            return std::nullopt;
        }
        // With "=" in the prefix, a longer flag such as "--data-directory" does not match.
        if (args[i].rfind(kFlag + "=", 0) == 0) {
            const std::string dir = args[i].substr(kFlag.size() + 1);
            if (!dir.empty()) return dir;
            logError("--data-dir needs a folder");
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace bw
