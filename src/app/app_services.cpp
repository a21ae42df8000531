/*
 * Builds the Services a run works with: each maker starts from makeDesktopServices and swaps in
 * parts according to the camera choice and whether the run is headless. parseCameraChoice turns
 * the option's text into a CameraChoice, and the makers switch on its kind. A named device goes
 * through useDevice in both. Wherever the cameras are replaced the permissions are too, so the two
 * keep describing the same setup.
 */
#include "app/app_services.h"

#include "engine/core/imaging.h"
#include "engine/core/log.h"
#include "engine/fakes/fake_cameras.h"
#include "engine/fakes/fake_permissions.h"
#include "engine/fakes/fake_review_client.h"
#include "engine/fakes/fake_services.h"
#include "engine/fakes/recording_gallery.h"
#include "engine/fakes/recording_url_opener.h"
#include "engine/sdl/desktop_services.h"
#include "grownup/grownup_config.h"

namespace bw {

namespace {

std::unique_ptr<Permissions> grantedPermissions() {
    auto permissions = std::make_unique<FakePermissions>();
    permissions->setGranted(permission::kCamera, true);
    permissions->setGranted(permission::kWriteExternalStorage, true);
    return permissions;
}

void useDevice(Services& s, const std::filesystem::path& device,
               const std::filesystem::path& albumFolder) {
    // With the error_code a failed lookup counts as "not there" instead of throwing. A missing
    // device earns a warning only, and the services are still built for it.
    std::error_code ec;
    if (!std::filesystem::exists(device, ec))
        logWarning("Camera " + device.string() +
                   ": no such device; the camera screen will show its placeholder");
    s.cameras = std::make_unique<V4l2CameraService>(V4l2Nodes::device(device));
    s.permissions = std::make_unique<DesktopPermissions>(V4l2Nodes::device(device), albumFolder);
}

}  // namespace

std::optional<CameraChoice> parseCameraChoice(const std::string& value) {
    if (value.empty()) return std::nullopt;
    if (value == "test") return CameraChoice{CameraChoice::Kind::Test, {}};
    if (value == "none") return CameraChoice{CameraChoice::Kind::None, {}};
    std::filesystem::path device(value);
    // "video2" has no slash and becomes /dev/video2, while "/dev/video2" and "./video2" stay as
    // written. The two words are matched first, so a node called "test" has to be given with a
    // slash.
    if (value.find('/') == std::string::npos) device = std::filesystem::path("/dev") / value;
    return CameraChoice{CameraChoice::Kind::Device, device};
}

Services makeAppServices(const std::filesystem::path& dataDir, const CameraChoice& camera,
                         const std::filesystem::path& picturesFolder) {
    Services s = makeDesktopServices(dataDir, picturesFolder);
    s.urls = std::make_unique<DesktopUrlOpener>("xdg-open", desktopStoreForms());
    const std::filesystem::path album = picturesFolder / kGalleryAlbum;
    tidyAlbum(album);
    switch (camera.kind) {
        // Keeps the cameras and permissions that makeDesktopServices set up.
        case CameraChoice::Kind::Default:
            break;
        case CameraChoice::Kind::Device:
            useDevice(s, camera.device, album);
            break;
        case CameraChoice::Kind::Test:
        case CameraChoice::Kind::None:
            s.cameras = camera.kind == CameraChoice::Kind::Test
                            ? makeTestCamera()
                            : std::make_unique<FakeCameraService>();
            // No video node is passed, since neither choice opens one; the album still is, because
            // storage is judged by it.
            s.permissions = std::make_unique<DesktopPermissions>(std::nullopt, album);
            break;
    }
    return s;
}

Services makeHeadlessServices(const std::filesystem::path& dataDir, const CameraChoice& camera) {
    Services s = makeDesktopServices(dataDir);
    tidyAlbum(dataDir / kHeadlessPicturesFolder / kGalleryAlbum);
    s.urls = std::make_unique<RecordingUrlOpener>(dataDir / kOpenedUrlsFileName);
    s.gallery = std::make_unique<RecordingGallery>(dataDir / kHeadlessPicturesFolder);
    auto review = std::make_unique<FakeReviewClient>();
    // The store would decide; a headless run has no store, so the request is refused honestly.
    review->setRequestResult({false, {}, "not available in a headless run"});
    s.review = std::move(review);
    switch (camera.kind) {
        // Unlike on the desktop, no choice here means the test camera, so a plain headless run
        // never opens a webcam.
        case CameraChoice::Kind::Default:
        case CameraChoice::Kind::Test:
            s.cameras = makeTestCamera();
            s.permissions = grantedPermissions();
            break;
        case CameraChoice::Kind::None:
            s.cameras = std::make_unique<FakeCameraService>();
            s.permissions = grantedPermissions();
            break;
        case CameraChoice::Kind::Device:
            useDevice(s, camera.device, dataDir / kHeadlessPicturesFolder / kGalleryAlbum);
            break;
    }
    return s;
}

}  // namespace bw
