#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/lru_budget.h"
#include "engine/core/object.h"
#include "engine/core/picture.h"
#include "engine/core/picture_worker.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "grownup/album.h"

namespace bw {

// The grown-up's album: the photos and paintings of the album folder as a grid of large
// thumbnails, newest first, one of them full size, and deleting one after a question. Only
// the rows near the view have cells (moved along as the grid scrolls) and decoded pictures;
// a worker of its own decodes them, and it stops with the screen.
class AlbumControl : public ComponentOf<AlbumControl> {
  public:
    static constexpr int kColumns = 4;
    static constexpr Vec2 kCellPitch{450.0f, 320.0f};
    static constexpr Vec2 kThumbnailBox{404.0f, 244.0f};  // canvas units, inside a cell
    static constexpr Vec2 kFullBox{1720.0f, 820.0f};
    // Rows decoded ahead above and below the view, so a scroll finds them ready.
    static constexpr int kRowsAhead = 2;
    // Decoded thumbnails kept on the main thread, least recently shown out first: some
    // eighty large ones, twice what the view and the rows ahead need.
    static constexpr std::size_t kThumbnailBudgetBytes = 32u << 20;

    struct Cell {
        Ref<GameObject> object;
        Ref<Image> thumbnail;
        int index = -1;  // in pictures(); -1 while unused
    };

    // Set by the builder.
    std::filesystem::path folder;
    std::string album;
    Ref<ScrollRect> scroll;
    Ref<GameObject> content;
    Ref<GameObject> emptyNote;
    Ref<GameObject> viewer;
    Ref<Image> viewerPicture;
    Ref<Text> viewerName;
    Ref<GameObject> confirm;
    Ref<GameObject> message;
    Ref<GameObject> vanishedLine;
    Ref<GameObject> failedLine;
    std::vector<Cell> cells;
    std::vector<Ref<Text>> translation;

    template <class F>
    void forEachReference(F&& f) {
        f(scroll);
        f(content);
        f(emptyNote);
        f(viewer);
        f(viewerPicture);
        f(viewerName);
        f(confirm);
        f(message);
        f(vanishedLine);
        f(failedLine);
        for (Cell& cell : cells) {
            f(cell.object);
            f(cell.thumbnail);
        }
        for (auto& label : translation)
            f(label);
    }

    void awake() override;
    void start() override;
    void lateUpdate() override;

    // Reads the folder again and shows what it holds.
    void relist();
    const std::vector<AlbumPicture>& pictures() const;
    // The picture shown full size; nothing while the grid shows.
    std::optional<std::filesystem::path> opened() const;

    // Bound to the screen's buttons.
    void openCell(int cell);
    void openPicture(int index);
    void closeViewer();
    void askDelete();
    void confirmDelete();
    void cancelDelete();
    void closeMessage();
    void openFolder();
    void close();

    // What the main thread keeps and what the worker did, for tests and the benchmark.
    std::size_t thumbnailsKept() const;
    std::size_t thumbnailBytes() const;
    std::uint64_t decodedCount() const;
    // The cells showing a decoded picture now.
    int cellsShowingPictures() const;
    // Blocks until the worker has done all it was asked (tests, the benchmark).
    void waitForWorker() const;

  private:
    struct Live {
        std::vector<AlbumPicture> pictures;
        std::unique_ptr<PictureWorker> worker;
        LruBudget<std::string, Sprite> thumbnails{kThumbnailBudgetBytes};
        std::vector<std::uint64_t> wanted;  // what the worker was last asked for
        std::optional<int> opened;
        Sprite full;
        std::uint64_t fullId = 0;
    };
    Live& state();  // made on first use: a copy of the screen starts with nothing
    const Live* peek() const { return live_->get(); }
    void takeDecoded();
    void placeCells();
    void askWorker();
    void showMessage(bool vanished);
    void pictureGone(const std::filesystem::path& file);

    FreshOnCopy<std::shared_ptr<Live>> live_;
};

}  // namespace bw
