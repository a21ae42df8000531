#include "app/app_services.h"

#include "platform/fakes/fake_permissions.h"
#include "platform/fakes/fake_review_client.h"
#include "platform/fakes/fake_services.h"
#include "platform/fakes/recording_gallery.h"
#include "platform/fakes/recording_url_opener.h"
#include "platform/sdl/desktop_services.h"

namespace bw {

Services makeHeadlessServices(const std::filesystem::path& dataDir) {
    Services s = makeDesktopServices(dataDir);
    s.urls = std::make_unique<RecordingUrlOpener>(dataDir / kOpenedUrlsFileName);
    s.gallery = std::make_unique<RecordingGallery>(dataDir / kHeadlessPicturesFolder);
    auto review = std::make_unique<FakeReviewClient>();
    // The store would decide; a headless run has no store, so the request is refused honestly.
    review->setRequestResult({false, {}, "not available in a headless run"});
    s.review = std::move(review);
    s.cameras = makeTestCamera();
    auto permissions = std::make_unique<FakePermissions>();
    permissions->setGranted(permission::kCamera, true);
    permissions->setGranted(permission::kWriteExternalStorage, true);
    s.permissions = std::move(permissions);
    return s;
}

}  // namespace bw
