#pragma once

#include <string>

namespace bw {

class AlbumControl;
class GameObject;

// Object names of the album screen, for tests and scripts. A picture's cell is named
// "AlbumPicture" + its place in the list, from 1 (the newest).
namespace album_names {
inline constexpr const char* kScreen = "AlbumScreen";
inline constexpr const char* kClose = "closeAlbum";
inline constexpr const char* kTitle = "AlbumTitle";  // translated
inline constexpr const char* kOpenFolder = "openAlbumFolder";
inline constexpr const char* kGrid = "AlbumGrid";
inline constexpr const char* kEmpty = "AlbumEmpty";  // translated
inline constexpr const char* kViewer = "AlbumViewer";
inline constexpr const char* kViewerPicture = "AlbumViewerPicture";
inline constexpr const char* kViewerName = "AlbumViewerName";
inline constexpr const char* kBack = "closeViewer";
inline constexpr const char* kDelete = "askDelete";
inline constexpr const char* kConfirm = "AlbumConfirm";
inline constexpr const char* kConfirmDelete = "confirmDelete";
inline constexpr const char* kConfirmKeep = "cancelDelete";
inline constexpr const char* kMessage = "AlbumMessage";
inline constexpr const char* kVanished = "AlbumVanished";    // translated
inline constexpr const char* kFailed = "AlbumDeleteFailed";  // translated
inline constexpr const char* kMessageClose = "closeMessage";
inline std::string cellName(int place) {
    return "AlbumPicture" + std::to_string(place);
}
}  // namespace album_names

// The album screen over everything on parent (the settings panel's canvas): the grid of the
// album's pictures with its viewer, question and note. It is a grown-up screen; closing it
// destroys it with its worker.
AlbumControl& buildAlbumScreen(GameObject& parent);

}  // namespace bw
