/*
 * Finds the album's pictures in a folder and deletes single ones on request. Both paths go through
 * isAlbumPicture, so a file that would not be listed by name cannot be deleted either. File system
 * trouble is taken through error codes rather than exceptions, since files may disappear while the
 * code is looking at them.
 */
#include "grownup/album.h"

#include <algorithm>
#include <system_error>

#include "engine/core/log.h"

namespace bw {

namespace {

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

bool isAlbumPicture(const std::string& fileName) {
    // The case of the letters counts. "Photo1.png" passes, while "photo1.png" and
    // "Photo1.png.tmp-1-2" do not.
    const bool png = fileName.size() > 4 && fileName.compare(fileName.size() - 4, 4, ".png") == 0;
    return png && (startsWith(fileName, "Photo") || startsWith(fileName, "Drawing_"));
}

std::vector<AlbumPicture> listAlbum(const std::filesystem::path& folder) {
    std::vector<AlbumPicture> pictures;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return pictures;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) {
            logWarning("Album " + folder.string() + ": " + ec.message() + "; listed what was read");
            break;
        }
        const std::filesystem::directory_entry& entry = *it;
        if (!isAlbumPicture(entry.path().filename().string())) continue;
        std::error_code fileEc;
        // An entry that cannot be examined also counts as not regular and is passed over, without
        // ending the listing.
        if (!entry.is_regular_file(fileEc)) continue;
        const auto time = entry.last_write_time(fileEc);
        if (fileEc) continue;  // gone while we looked
        pictures.push_back({entry.path(), time});
    }
    std::sort(pictures.begin(), pictures.end(), [](const AlbumPicture& a, const AlbumPicture& b) {
        if (a.time != b.time) return a.time > b.time;
        return a.file.filename() < b.file.filename();
    });
    return pictures;
}

AlbumDelete deleteAlbumPicture(const std::filesystem::path& folder,
                               const std::filesystem::path& file, std::string& error) {
    // Paths are compared as written, without asking the disk, so file must spell its folder
    // exactly as folder does.
    if (file.parent_path() != folder || !isAlbumPicture(file.filename().string())) {
        error = file.string() + " is not a picture of the album " + folder.string();
        return AlbumDelete::Refused;
    }
    std::error_code ec;
    // Looks at the entry itself and does not follow a link, so a symbolic link is refused below as
    // not a plain file.
    const auto status = std::filesystem::symlink_status(file, ec);
    if (!std::filesystem::exists(status)) return AlbumDelete::Vanished;
    if (!std::filesystem::is_regular_file(status)) {
        error = file.string() + " is not a plain file";
        return AlbumDelete::Refused;
    }
    if (!std::filesystem::remove(file, ec)) {
        // remove() returns false without an error code when there was nothing to remove.
        if (!ec) return AlbumDelete::Vanished;  // went between the look and the removal
        error = "cannot delete " + file.string() + ": " + ec.message();
        return AlbumDelete::Failed;
    }
    return AlbumDelete::Deleted;
}

}  // namespace bw
