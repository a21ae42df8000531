#pragma once

#include <filesystem>
#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"

namespace bw {

class Engine;

namespace link_note_names {
inline constexpr const char* kPanel = "LinkNote";
inline constexpr const char* kLine = "LinkNotOpened";          // translated
inline constexpr const char* kFolderLine = "FolderNotOpened";  // translated
inline constexpr const char* kAddress = "LinkAddress";
inline constexpr const char* kClose = "LinkNoteClose";
}  // namespace link_note_names

// Shown when nothing on the machine could open a link the grown-up asked for (the gate has
// been passed): a short line and the address to type by hand. On the persistent central
// object, above every other overlay.
class LinkNote : public ComponentOf<LinkNote> {
  public:
    Ref<Text> address;
    Ref<GameObject> linkLine;
    Ref<GameObject> folderLine;

    template <class F>
    void forEachReference(F&& f) {
        f(address);
        f(linkLine);
        f(folderLine);
    }

    void show(const std::string& url);
    // The same for a folder the file manager could not show: its path, as it is.
    void showFolder(const std::string& path);
    void close();
    bool shown() const { return gameObject().activeSelf(); }
};

// Opens an address for a grown-up; when the device cannot, the note shows it. True when opened.
bool openGrownUpLink(Engine& engine, const std::string& url);

// Shows the note with a folder's path; false when there is no note to show.
bool showFolderNote(Engine& engine, const std::filesystem::path& folder);

// The hidden note under the central object, its line added to the translated labels.
LinkNote& buildLinkNote(GameObject& centralRoot);

}  // namespace bw
