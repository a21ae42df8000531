/*
 * Writes real picture files under the given folder, but merely records requests to open the
 * settings page or an album folder. Saves are noted whether they succeed or fail, together with
 * what the caller got back. The preset results steer the answers and leave the recording as it is.
 */
#include "engine/fakes/recording_gallery.h"

#include "engine/core/imaging.h"
#include "engine/core/log.h"

namespace bw {

RecordingGallery::RecordingGallery(std::filesystem::path picturesFolder)
    : picturesFolder_(std::move(picturesFolder)) {}

std::optional<std::filesystem::path> RecordingGallery::savePng(const std::string& album,
                                                               const std::string& fileName,
                                                               const PixelBuffer& pixels) {
    // Stays empty both when saving is switched off and when savePngToAlbum gives no path, so the
    // caller cannot tell the two apart.
    std::optional<std::filesystem::path> path;
    if (failSaves_) {
        logError("Gallery: cannot save " + fileName + ": saving switched off");
    } else {
        path = savePngToAlbum(picturesFolder_, album, fileName, pixels);
        if (path) logInfo("Saved photo (recorded): " + path->string());
    }
    // Recorded last because the entry carries the outcome; of the pixels it keeps just the size.
    saves_.push_back({album, fileName, pixels.width, pixels.height, path});
    return path;
}

bool RecordingGallery::openAppSettings() {
    ++appSettingsOpened_;
    logInfo("App settings page opened (recorded)");
    return appSettingsResult_;
}

std::filesystem::path RecordingGallery::albumFolder(const std::string& album) const {
    return picturesFolder_ / album;
}

bool RecordingGallery::openAlbumFolder(const std::string& album) {
    // The folder is neither checked nor created, so an album without photos gets the same answer
    // as a full one.
    foldersOpened_.push_back(albumFolder(album));
    logInfo("Album folder opened (recorded): " + albumFolder(album).string());
    return openFolderResult_;
}

const std::vector<RecordingGallery::Save>& RecordingGallery::saves() const {
    return saves_;
}

int RecordingGallery::appSettingsOpened() const {
    return appSettingsOpened_;
}

void RecordingGallery::setFailSaves(bool fail) {
    failSaves_ = fail;
}

void RecordingGallery::setAppSettingsResult(bool result) {
    appSettingsResult_ = result;
}

const std::filesystem::path& RecordingGallery::picturesFolder() const {
    return picturesFolder_;
}

}  // namespace bw
