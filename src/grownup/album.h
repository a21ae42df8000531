#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bw {

// The album's pictures as the grown-up's album screen sees them: the camera's photos
// ("Photo….png") and the drawing's paintings ("Drawing_….png"), nothing else that lies there.
struct AlbumPicture {
    std::filesystem::path file;
    std::filesystem::file_time_type time;  // when it was written
};

// Whether a file name is one of our pictures. A save's temporary ("….png.tmp-<pid>-<n>") and
// any other file are not.
bool isAlbumPicture(const std::string& fileName);

// Our pictures in the folder, newest first; those of the same time by name, so that the order
// holds from one listing to the next. Empty when the folder is missing or unreadable.
std::vector<AlbumPicture> listAlbum(const std::filesystem::path& folder);

enum class AlbumDelete {
    Deleted,
    Vanished,  // it was not there any more
    Refused,   // not one of our pictures in this folder
    Failed,    // the system said no; see error
};

// Deletes one picture of the folder and nothing else.
AlbumDelete deleteAlbumPicture(const std::filesystem::path& folder,
                               const std::filesystem::path& file, std::string& error);

}  // namespace bw
