/*
 * Builds the service set for tests and, separately, the camera for headless runs. Each call makes
 * new objects owned by the result, so two sets share no recorded calls, though sets given the same
 * dataDir use the same settings path and pictures folder.
 */
#include "engine/fakes/fake_services.h"

#include "engine/fakes/fake_cameras.h"
#include "engine/fakes/fake_device_info.h"
#include "engine/fakes/fake_permissions.h"
#include "engine/fakes/fake_review_client.h"
#include "engine/fakes/recording_analytics.h"
#include "engine/fakes/recording_gallery.h"
#include "engine/fakes/recording_url_opener.h"

namespace bw {

Services makeFakeServices(const std::filesystem::path& dataDir) {
    Services s;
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

// Set up through the concrete type, then handed over as a CameraService that the caller owns.
std::unique_ptr<CameraService> makeTestCamera() {
    auto cameras = std::make_unique<FakeCameraService>();
    cameras->setDevices({{kTestCameraName, false}});
    cameras->setStreamProperties(640, 480, false, 0);
    return cameras;
}

}  // namespace bw
