/*
 * Shows an album folder as a scrolling grid, opens one picture full size and deletes it after a
 * question. A fixed set of cells is reused: placeCells moves them to the rows in view, askWorker
 * requests the thumbnails missing around them, and takeDecoded stores what the worker has finished
 * in the cache placeCells draws from. They share the Live state, and lateUpdate runs them as take,
 * place, ask. The viewer remembers an index into the picture list, so deleting or losing a file
 * closes it before relist replaces that list.
 */
#include "grownup/album_control.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "grownup/album_builder.h"
#include "grownup/link_note.h"
#include "shell/central_control.h"
#include "shell/language.h"

namespace bw {

namespace {

// Tint of a cell without a sprite, whether its picture is still being decoded or could not be.
constexpr Color kLoading{0.92f, 0.94f, 0.96f, 1.0f};
constexpr float kGridPadding = 10.0f;

// The lowest bit of an id tells the two kinds of request for one file apart: 0 is a thumbnail, 1
// is full size. The shift makes room for it, and takeDecoded reads it back from the result.
std::uint64_t thumbnailId(const std::filesystem::path& file) {
    return (std::hash<std::string>{}(file.string()) << 1) | 0u;
}
std::uint64_t fullId(const std::filesystem::path& file) {
    return (std::hash<std::string>{}(file.string()) << 1) | 1u;
}

// The error_code overload reports a failed look-up without throwing.
bool gone(const std::filesystem::path& file) {
    std::error_code ec;
    return !std::filesystem::exists(file, ec);
}

}  // namespace

// Creates the state when there is none. The const readers go through peek() instead, so they
// create nothing and must cope with null.
AlbumControl::Live& AlbumControl::state() {
    if (!*live_) live_ = std::make_shared<Live>();
    return **live_;
}

const std::vector<AlbumPicture>& AlbumControl::pictures() const {
    // Static, so that the returned reference stays valid when there is no state yet.
    static const std::vector<AlbumPicture> none;
    return peek() ? peek()->pictures : none;
}

// Pictures that failed to decode count too, as they are kept as empty entries.
std::size_t AlbumControl::thumbnailsKept() const {
    return peek() ? peek()->thumbnails.size() : 0;
}

std::size_t AlbumControl::thumbnailBytes() const {
    return peek() ? peek()->thumbnails.bytes() : 0;
}

std::uint64_t AlbumControl::decodedCount() const {
    return peek() && peek()->worker ? peek()->worker->decodedCount() : 0;
}

void AlbumControl::waitForWorker() const {
    if (peek() && peek()->worker) peek()->worker->waitIdle();
}

std::optional<std::filesystem::path> AlbumControl::opened() const {
    const Live* s = peek();
    // The bounds check covers an index that outlived a shorter list. The path is returned as a
    // copy, so it survives a later relist.
    if (!s || !s->opened || *s->opened >= static_cast<int>(s->pictures.size())) return {};
    return s->pictures[static_cast<std::size_t>(*s->opened)].file;
}

int AlbumControl::cellsShowingPictures() const {
    int shown = 0;
    for (const Cell& cell : cells)
        if (cell.object && cell.object->activeSelf() && cell.thumbnail && cell.thumbnail->sprite)
            ++shown;
    return shown;
}

void AlbumControl::awake() {
    // The worker has to exist before start(), whose relist already asks it for the first
    // thumbnails.
    state().worker = std::make_unique<PictureWorker>(engine().pictureDecoder());
    LanguageService::of(engine()).follow(*this, [this] {
        if (CentralControl* central = CentralControl::Instance(engine()).get())
            central->updateTranslation(translation);
    });
}

void AlbumControl::start() {
    if (CentralControl* central = CentralControl::Instance(engine()).get())
        central->updateTranslation(translation);
    relist();
}

void AlbumControl::relist() {
    Live& s = state();
    s.pictures = listAlbum(folder);
    logInfo("Album " + folder.string() + ": " + std::to_string(s.pictures.size()) + " pictures");
    // Rounds up to whole rows: 9 pictures in 4 columns give (9 + 3) / 4 = 3 rows, so the content
    // becomes 3 * 320 + 2 * 10 = 980 high.
    const int rows = (static_cast<int>(s.pictures.size()) + kColumns - 1) / kColumns;
    if (GameObject* grid = content.get())
        grid->setSizeDelta({0.0f, static_cast<float>(rows) * kCellPitch.y + 2.0f * kGridPadding});
    if (GameObject* note = emptyNote.get()) note->setActive(s.pictures.empty());
    // The same index may now mean another picture, so each cell is made to place itself anew.
    // Cached thumbnails stay, as they are keyed by path and not by index.
    for (Cell& cell : cells)
        cell.index = -1;
    placeCells();
    askWorker();
}

void AlbumControl::lateUpdate() {
    // Taking first lets a picture finished by now show in this frame, and asking last leaves out
    // what has just arrived.
    takeDecoded();
    placeCells();
    askWorker();
}

void AlbumControl::takeDecoded() {
    Live& s = state();
    if (!s.worker) return;
    // A fixed step must repeat exactly: what was asked a frame ago is there now.
    if (engine().clock().fixedStep()) s.worker->waitIdle();
    for (PictureWorker::Result& result : s.worker->take()) {
        const bool full = (result.id & 1u) != 0;
        if (!result.pixels) {
            if (gone(result.file)) {
                // Only the picture open now raises the note. A thumbnail whose file is gone just
                // gets an empty entry below.
                if (full && result.id == s.fullId) pictureGone(result.file);
            } else {
                logOnce(LogLevel::Warning, "Album: " + result.error);
            }
            // The null sprite is a real entry: find() returns a pointer to it, so askWorker skips
            // the file while placeCells still draws the cell as empty. It is charged one byte of
            // the budget.
            if (!full) s.thumbnails.put(result.file.string(), nullptr, 1);  // not asked again
            continue;
        }
        // Must be read before the pixels are moved into the sprite.
        const std::size_t bytes = result.pixels->rgba.size();
        Sprite picture =
            Picture::fromPixels(result.file.filename().string(), std::move(*result.pixels));
        if (full) {
            if (result.id != s.fullId) continue;  // another picture was opened since
            s.full = picture;
            if (Image* image = viewerPicture.get()) image->sprite = picture;
        } else {
            s.thumbnails.put(result.file.string(), std::move(picture), bytes);
        }
    }
}

void AlbumControl::placeCells() {
    Live& s = state();
    GameObject* grid = content.get();
    if (!grid || cells.empty()) return;
    // The y position grows as the grid scrolls down; a pull past the top gives a negative value,
    // which is held at row 0.
    const float scrolled = std::max(0.0f, grid->anchoredPosition().y - kGridPadding);
    const int firstRow = static_cast<int>(std::floor(scrolled / kCellPitch.y));
    for (std::size_t k = 0; k < cells.size(); ++k) {
        Cell& cell = cells[k];
        GameObject* object = cell.object.get();
        if (!object) continue;
        // Cell k always takes the k-th place counted from the first row in view. Scrolled to y =
        // 970, firstRow is 960 / 320 = 3; cell 5 then gets row 4, column 1 and index 17, is named
        // "AlbumPicture18" and sits at (685, -1450).
        const int row = firstRow + static_cast<int>(k) / kColumns;
        const int column = static_cast<int>(k) % kColumns;
        const int index = row * kColumns + column;
        if (index >= static_cast<int>(s.pictures.size())) {
            object->setActive(false);
            // A hidden cell must hold -1: the test below then sees a change when the cell is
            // needed again, and that is what activates it.
            cell.index = -1;
            continue;
        }
        if (index != cell.index) {
            cell.index = index;
            object->setName(album_names::cellName(index + 1));
            object->setAnchoredPosition(
                {kGridPadding + (static_cast<float>(column) + 0.5f) * kCellPitch.x,
                 -kGridPadding - (static_cast<float>(row) + 0.5f) * kCellPitch.y});
            object->setActive(true);
        }
        // Checked even when the cell has not moved, since its thumbnail may have arrived or been
        // dropped from the cache meanwhile.
        if (Image* thumbnail = cell.thumbnail.get()) {
            const Sprite* kept =
                s.thumbnails.find(s.pictures[static_cast<std::size_t>(index)].file.string());
            Sprite shown = kept ? *kept : nullptr;
            if (thumbnail->sprite != shown) {
                thumbnail->sprite = shown;
                thumbnail->color = shown ? kWhite : kLoading;
            }
        }
    }
}

void AlbumControl::askWorker() {
    Live& s = state();
    if (!s.worker) return;
    std::vector<PictureWorker::Request> requests;
    // The boxes are in canvas units, so a scaled-up canvas needs larger pictures. A factor below 1
    // does not shrink them.
    const float scale = std::max(1.0f, engine().scaleFactor());
    if (auto file = opened(); file && !s.full)
        requests.push_back({fullId(*file), *file, kFullBox * scale});
    // The rows in view first, then those just below and above.
    int firstRow = 0;
    // Has to match the first row computed in placeCells, or the worker would decode other rows
    // than the cells show.
    if (GameObject* grid = content.get())
        firstRow = static_cast<int>(
            std::floor(std::max(0.0f, grid->anchoredPosition().y - kGridPadding) / kCellPitch.y));
    const int viewRows = static_cast<int>(cells.size()) / kColumns;
    std::vector<int> rows;
    for (int r = firstRow; r < firstRow + viewRows; ++r)
        rows.push_back(r);
    // With firstRow 3 and 5 rows of cells, the order is 3 to 7, then 8, 2, 9, 1. Rows before the
    // start or past the end are skipped below.
    for (int a = 1; a <= kRowsAhead; ++a) {
        rows.push_back(firstRow + viewRows - 1 + a);
        rows.push_back(firstRow - a);
    }
    for (int row : rows) {
        for (int column = 0; column < kColumns; ++column) {
            const int index = row * kColumns + column;
            if (row < 0 || index >= static_cast<int>(s.pictures.size())) continue;
            const auto& file = s.pictures[static_cast<std::size_t>(index)].file;
            if (s.thumbnails.find(file.string())) continue;
            requests.push_back({thumbnailId(file), file, kThumbnailBox * scale});
        }
    }
    std::vector<std::uint64_t> ids;
    ids.reserve(requests.size());
    for (const auto& r : requests)
        ids.push_back(r.id);
    // This runs every frame, so the worker hears only of a changed list. Each thumbnail that
    // arrives drops out of the list and so causes a new, shorter request.
    if (ids == s.wanted) return;
    s.wanted = ids;
    s.worker->want(std::move(requests));
}

void AlbumControl::openCell(int cell) {
    if (cell < 0 || cell >= static_cast<int>(cells.size())) return;
    // An unused cell passes -1, which openPicture turns away.
    openPicture(cells[static_cast<std::size_t>(cell)].index);
}

void AlbumControl::openPicture(int index) {
    Live& s = state();
    if (index < 0 || index >= static_cast<int>(s.pictures.size())) return;
    const std::filesystem::path& file = s.pictures[static_cast<std::size_t>(index)].file;
    s.opened = index;
    // Dropping the old full picture is what makes askWorker request the new one, and the new
    // fullId lets takeDecoded discard a late result for the old.
    s.full.reset();
    s.fullId = fullId(file);
    if (Image* image = viewerPicture.get()) {
        const Sprite* thumbnail = s.thumbnails.find(file.string());
        image->sprite = thumbnail ? *thumbnail : nullptr;  // until the full one is there
    }
    if (Text* name = viewerName.get()) name->text = file.filename().string();
    if (GameObject* panel = viewer.get()) panel->setActive(true);
    askWorker();
}

void AlbumControl::closeViewer() {
    Live& s = state();
    s.opened.reset();
    s.full.reset();
    // Full-size ids are odd, so 0 matches none and a result still on its way is dropped.
    s.fullId = 0;
    if (Image* image = viewerPicture.get()) image->sprite = nullptr;
    if (GameObject* panel = confirm.get()) panel->setActive(false);
    if (GameObject* panel = viewer.get()) panel->setActive(false);
}

void AlbumControl::askDelete() {
    if (!opened()) return;
    if (GameObject* panel = confirm.get()) panel->setActive(true);
}

void AlbumControl::cancelDelete() {
    if (GameObject* panel = confirm.get()) panel->setActive(false);
}

void AlbumControl::confirmDelete() {
    // Only an answer to the question deletes.
    GameObject* question = confirm.get();
    const auto file = opened();
    if (!question || !question->activeSelf() || !file) return;
    // Hidden before deleting, so a second press finds no open question and does nothing.
    question->setActive(false);
    std::string error;
    switch (deleteAlbumPicture(folder, *file, error)) {
        case AlbumDelete::Deleted:
            logInfo("Album: deleted " + file->string());
            state().thumbnails.erase(file->string());
            // With picture 2 deleted, index 2 would mean the former picture 3 after relist, so the
            // viewer has to close first.
            closeViewer();
            relist();
            break;
        case AlbumDelete::Vanished:
            pictureGone(*file);
            break;
        // The picture is still in the list, so the viewer stays open behind the note.
        case AlbumDelete::Refused:
        case AlbumDelete::Failed:
            logWarning("Album: " + error);
            showMessage(false);
            break;
    }
}

void AlbumControl::pictureGone(const std::filesystem::path& file) {
    logWarning("Album: " + file.string() + " is no longer there; the album is read again");
    state().thumbnails.erase(file.string());
    closeViewer();
    showMessage(true);
    relist();
}

void AlbumControl::showMessage(bool vanished) {
    // Both lines share one panel, so one is hidden whenever the other is shown.
    if (GameObject* line = vanishedLine.get()) line->setActive(vanished);
    if (GameObject* line = failedLine.get()) line->setActive(!vanished);
    if (GameObject* panel = message.get()) panel->setActive(true);
}

void AlbumControl::closeMessage() {
    if (GameObject* panel = message.get()) panel->setActive(false);
}

void AlbumControl::openFolder() {
    // An empty album has no folder yet; the file manager shows it empty rather than failing.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    Gallery* gallery = engine().services().gallery.get();
    if (gallery && gallery->openAlbumFolder(album)) return;
    logWarning("Album: the folder " + folder.string() + " could not be opened; its path is shown");
    showFolderNote(engine(), folder);
}

void AlbumControl::close() {
    engine().destroy(gameObject());
}

}  // namespace bw
