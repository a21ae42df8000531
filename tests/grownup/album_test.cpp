/*
 * Covers the album from its folder up to its screen. The folder tests call listAlbum and
 * deleteAlbumPicture directly on a temporary directory and fix the order, the choice of files and
 * what may be deleted. The screen tests write pictures into the recording gallery's folder, open
 * the album from the settings and tap through viewer, delete question, messages and folder button.
 * Thumbnails are decoded by a worker, so these tests wait for it and then step more frames before
 * they look at the cells.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/imaging.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/fakes/recording_gallery.h"
#include "grownup/album.h"
#include "grownup/album_builder.h"
#include "grownup/album_control.h"
#include "grownup/grownup_fixture.h"
#include "grownup/link_note.h"
#include "grownup/settings_panel_builder.h"

namespace bw::testing {
namespace {

using Clock = std::filesystem::file_time_type::clock;

// A small picture written into folder, dated that many seconds before now.
std::filesystem::path picture(const std::filesystem::path& folder, const std::string& name,
                              int secondsAgo, int width = 64, int height = 48) {
    std::filesystem::create_directories(folder);
    PixelBuffer pixels(width, height);
    std::fill(pixels.rgba.begin(), pixels.rgba.end(), std::uint8_t{180});
    std::string error;
    const std::filesystem::path file = folder / name;
    EXPECT_TRUE(writePng(pixels, file, error)) << error;
    // Sets the age by hand, because files written moments apart would otherwise be too close in
    // time to order.
    std::filesystem::last_write_time(file, Clock::now() - std::chrono::seconds(secondsAgo));
    return file;
}

// Keeps the order and drops the folder, so a listing can be compared with plain names.
std::vector<std::string> names(const std::vector<AlbumPicture>& pictures) {
    std::vector<std::string> out;
    for (const auto& p : pictures)
        out.push_back(p.file.filename().string());
    return out;
}

class AlbumFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp needs the six X at the end and replaces them in place, which is why it is given
        // the string's own writable buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "bw-album-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // One level below the temporary directory, so a test can put a picture outside the album
        // and TearDown still removes it with the parent.
        dir_ = std::filesystem::path(pattern) / "Bindlewick";
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_.parent_path()); }
    std::filesystem::path dir_;
};

// Newest first by the pictures' own time; pictures of one second by name, the same at every
// listing. Only the camera's and the drawing's pictures count.
TEST_F(AlbumFolderTest, ListsOurPicturesNewestFirstTiesByName) {
    // The oldest by file time although its name carries the latest year, so it must come last: the
    // date in the name plays no part.
    picture(dir_, "Photo1-2-2027 7-06-08 AM.png", 300);
    picture(dir_, "Drawing_20270102_070618.png", 10);
    picture(dir_, "Photo12-18-2025 08-57-03.png", 50);
    // Of the three pictures aged 50 seconds, the drawing comes first because D sorts before P, and
    // "(2)" precedes the plain name because a space sorts before a dot.
    picture(dir_, "Photo12-18-2025 08-57-03 (2).png", 50);
    picture(dir_, "Drawing_20251218_085703.png", 50);
    // Not ours, or not whole yet.
    picture(dir_, "holiday.png", 1);
    // Each of these misses in one way: a foreign name, a temporary ending, a text file, and a
    // folder named like a picture.
    picture(dir_, "Photo.jpg.png.tmp-4242-1", 1);
    std::ofstream(dir_ / "Photo notes.txt") << "hello";
    std::filesystem::create_directories(dir_ / "Photo folder.png");
    const std::vector<std::string> expected = {
        "Drawing_20270102_070618.png", "Drawing_20251218_085703.png",
        "Photo12-18-2025 08-57-03 (2).png", "Photo12-18-2025 08-57-03.png",
        "Photo1-2-2027 7-06-08 AM.png"};
    EXPECT_EQ(names(listAlbum(dir_)), expected);
    EXPECT_EQ(names(listAlbum(dir_)), expected);
    // A folder that does not exist lists as empty rather than as an error.
    EXPECT_TRUE(listAlbum(dir_ / "none").empty());
}

TEST_F(AlbumFolderTest, DeletesOnlyOurPictureOfThisFolder) {
    const auto photo = picture(dir_, "Photo1.png", 5);
    const auto other = picture(dir_, "holiday.png", 5);
    const auto outside = picture(dir_.parent_path(), "Photo2.png", 5);
    std::string error;
    EXPECT_EQ(deleteAlbumPicture(dir_, other, error), AlbumDelete::Refused);
    EXPECT_EQ(deleteAlbumPicture(dir_, outside, error), AlbumDelete::Refused);
    // This path begins with the album's folder but leads out of it, so comparing the beginning of
    // the path would not be enough.
    EXPECT_EQ(deleteAlbumPicture(dir_, dir_ / "../Photo2.png", error), AlbumDelete::Refused);
    EXPECT_EQ(deleteAlbumPicture(dir_, photo, error), AlbumDelete::Deleted);
    // Deleting the same picture again is told apart from a refusal: the name is acceptable, but
    // the file is gone.
    EXPECT_EQ(deleteAlbumPicture(dir_, photo, error), AlbumDelete::Vanished);
    EXPECT_FALSE(std::filesystem::exists(photo));
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_TRUE(std::filesystem::exists(outside));
}

// The album screen behind the settings panel, on the headless gallery's folder.
class AlbumScreenTest : public GrownUpTest {
  protected:
    std::filesystem::path folder() {
        return engine().services().gallery->albumFolder(kGalleryAlbum);
    }
    RecordingGallery& gallery() {
        // A cast to a reference throws if the service is another kind of gallery, so no null can
        // come back.
        return dynamic_cast<RecordingGallery&>(*engine().services().gallery);
    }
    // Looked up at each call, since the screen exists only while the album is open.
    AlbumControl& album() {
        GameObject* screen = panel().find(album_names::kScreen);
        if (!screen) throw std::logic_error("the album is not open");
        return *screen->getComponent<AlbumControl>();
    }
    void openAlbum() {
        boot();
        openSettings();
        tapObject(settings_names::kAlbum);
        stepFrames(3);  // built, listed, its first thumbnails decoded
        // Waits until the decoding is done; the frames after it let the cells show the results, so
        // the checks do not depend on the worker's speed.
        album().waitForWorker();
        stepFrames(2);
    }
    bool active(const char* name) {
        // False both for an object that does not exist and for one that is hidden, itself or
        // through a parent.
        GameObject* o = panel().findDescendant(name);
        return o && o->activeInHierarchy();
    }
};

// Goes through the screen once: list, viewer, back to the list, and close to the settings.
TEST_F(AlbumScreenTest, ShowsThePicturesNewestFirstAndOpensOne) {
    picture(folder(), "Photo old.png", 100, 320, 180);
    picture(folder(), "Drawing_new.png", 5, 200, 150);
    openAlbum();
    EXPECT_TRUE(central().grownUpScreenShown());
    ASSERT_EQ(album().pictures().size(), 2u);
    EXPECT_FALSE(active(album_names::kEmpty));
    EXPECT_EQ(album().cellsShowingPictures(), 2);
    EXPECT_EQ(textOf(panel(), album_names::kTitle), "Photos and paintings");

    // Cells are numbered from 1 with the newest first, so the second one is the picture 100
    // seconds old.
    tapObject(album_names::cellName(2));
    stepFrames(2);
    // Opening a picture decodes it again at a larger size than a thumbnail, so the worker has to
    // finish before the pixels are checked.
    album().waitForWorker();
    stepFrames(1);
    ASSERT_TRUE(album().opened());
    EXPECT_EQ(album().opened()->filename(), "Photo old.png");
    EXPECT_TRUE(active(album_names::kViewer));
    EXPECT_EQ(textOf(panel(), album_names::kViewerName), "Photo old.png");
    const Sprite& shown =
        panel().findDescendant(album_names::kViewerPicture)->getComponent<Image>()->sprite;
    ASSERT_TRUE(shown && shown->hasPixels());
    EXPECT_EQ(shown->pixels().width, 320);  // full size: it fits the view as it is

    tapObject(album_names::kBack);
    stepFrames(1);
    EXPECT_FALSE(active(album_names::kViewer));
    EXPECT_FALSE(album().opened());
    tapObject(album_names::kClose);
    stepFrames(2);
    // Closing removes the screen from the panel; it is not merely hidden.
    EXPECT_FALSE(panel().find(album_names::kScreen));
    EXPECT_TRUE(panel().activeInHierarchy());  // back on the settings
}

TEST_F(AlbumScreenTest, AnEmptyAlbumSaysSo) {
    openAlbum();
    EXPECT_TRUE(album().pictures().empty());
    EXPECT_TRUE(active(album_names::kEmpty));
    EXPECT_NE(textOf(panel(), album_names::kEmpty).find("No photos or paintings yet"),
              std::string::npos);
}

// Delete asks first; only the answer deletes, and only the picture shown. Keep leaves it.
TEST_F(AlbumScreenTest, DeletesOnlyTheChosenPictureAfterTheQuestion) {
    const auto keep = picture(folder(), "Photo keep.png", 100);
    const auto go = picture(folder(), "Drawing_go.png", 5);
    // The newest file, but not named like an album picture. It gets no cell, so cell 1 is the
    // drawing, and it must survive the deletion.
    const auto other = picture(folder(), "notes.png", 1);
    openAlbum();
    tapObject(album_names::cellName(1));
    stepFrames(1);
    // Called directly, past the buttons, to show that the rule sits in the control and not just in
    // what can be tapped.
    album().confirmDelete();  // no question asked: nothing happens
    EXPECT_TRUE(std::filesystem::exists(go));

    tapObject(album_names::kDelete);
    stepFrames(1);
    EXPECT_TRUE(active(album_names::kConfirm));
    EXPECT_EQ(textOf(panel(), "AlbumConfirmLine"), "Delete this picture for good?");
    // Keep closes the question alone; the viewer stays on the same picture, so delete can be asked
    // again.
    tapObject(album_names::kConfirmKeep);
    stepFrames(1);
    EXPECT_FALSE(active(album_names::kConfirm));
    EXPECT_TRUE(std::filesystem::exists(go));
    EXPECT_TRUE(active(album_names::kViewer));

    tapObject(album_names::kDelete);
    stepFrames(1);
    tapObject(album_names::kConfirmDelete);
    stepFrames(2);
    EXPECT_FALSE(std::filesystem::exists(go));
    EXPECT_TRUE(std::filesystem::exists(keep));
    EXPECT_TRUE(std::filesystem::exists(other));
    // With its picture gone the viewer closes, and the list is down to the one that was kept.
    EXPECT_FALSE(active(album_names::kViewer));
    ASSERT_EQ(album().pictures().size(), 1u);
    EXPECT_EQ(album().pictures()[0].file, keep);
}

// A picture taken away behind the app's back (a file manager) is reported, and the list is
// read again.
TEST_F(AlbumScreenTest, APictureThatVanishedIsReportedAndTheListRefreshed) {
    // In place before the album opens, so that the line written during the deletion is counted.
    LogCapture capture(LogCapture::Echo::Quiet);
    picture(folder(), "Photo a.png", 100);
    const auto gone = picture(folder(), "Photo b.png", 5);
    openAlbum();
    tapObject(album_names::cellName(1));
    stepFrames(1);
    tapObject(album_names::kDelete);
    stepFrames(1);
    // Removed after the question is up and before it is answered, so the deletion itself is what
    // finds the file missing.
    std::filesystem::remove(gone);
    tapObject(album_names::kConfirmDelete);
    stepFrames(2);
    EXPECT_TRUE(active(album_names::kMessage));
    EXPECT_TRUE(active(album_names::kVanished));
    // A picture that is already gone has its own message, separate from a deletion that failed.
    EXPECT_FALSE(active(album_names::kFailed));
    EXPECT_EQ(textOf(panel(), album_names::kVanished),
              "This picture is no longer in the album. The list is up to date again.");
    EXPECT_EQ(capture.count("is no longer there; the album is read again"), 1);
    EXPECT_EQ(album().pictures().size(), 1u);
    tapObject(album_names::kMessageClose);
    stepFrames(1);
    EXPECT_FALSE(active(album_names::kMessage));
}

// "Open the folder" asks the desktop; where it cannot, the note shows the folder's path.
TEST_F(AlbumScreenTest, OpenTheFolderFallsBackToTheNote) {
    openAlbum();
    tapObject(album_names::kOpenFolder);
    stepFrames(1);
    ASSERT_EQ(gallery().foldersOpened().size(), 1u);
    EXPECT_EQ(gallery().foldersOpened()[0], folder());
    EXPECT_TRUE(std::filesystem::is_directory(folder()));  // made, so there is one to show
    // The note belongs to the central control, not to the album, and exists hidden from the start.
    GameObject* note = central().gameObject().find(link_note_names::kPanel);
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->activeSelf());

    // From here the gallery reports that it could not open the folder, which is what brings up the
    // note.
    gallery().setOpenFolderResult(false);
    tapObject(album_names::kOpenFolder);
    stepFrames(1);
    EXPECT_TRUE(note->activeSelf());
    EXPECT_EQ(textOf(*note, link_note_names::kAddress), folder().string());
    // The note serves links as well as folders, so the folder's line must replace the usual one.
    EXPECT_TRUE(note->findDescendant(link_note_names::kFolderLine)->activeSelf());
    EXPECT_FALSE(note->findDescendant(link_note_names::kLine)->activeSelf());
    EXPECT_EQ(textOf(*note, link_note_names::kFolderLine),
              "Nothing here could open the folder. Its place:");
}

// Hundreds of pictures: only the rows near the view are decoded and kept, within the budget,
// and the cells follow the scroll to the end of the list.
TEST_F(AlbumScreenTest, HundredsScrollWithOnlyWhatIsNearTheViewDecoded) {
    // Names run from Photo1000 to Photo1299 and ages from 1 to 300 seconds, so cell n shows the
    // picture numbered 999 + n.
    for (int i = 0; i < 300; ++i)
        picture(folder(), "Photo" + std::to_string(1000 + i) + ".png", i + 1, 32, 24);
    openAlbum();
    ASSERT_EQ(album().pictures().size(), 300u);
    EXPECT_EQ(album().cellsShowingPictures(), 20);
    // The count so far, from which the cost of the jump to the end is measured below.
    const std::uint64_t first = album().decodedCount();
    EXPECT_LE(first, 40u);  // the view and two rows ahead below

    album().scroll->setVerticalNormalizedPosition(0.0f);  // to the oldest
    // Several rounds, because a frame may ask for pictures that the worker then decodes, and the
    // next frame may ask for more.
    for (int i = 0; i < 3; ++i) {
        stepFrames(1);
        album().waitForWorker();
    }
    stepFrames(1);
    EXPECT_TRUE(panel().findDescendant(album_names::cellName(300)));
    // Cell 1 is no longer there under that name: cells exist only for rows near the view.
    EXPECT_FALSE(panel().findDescendant(album_names::cellName(1)));
    // The jump may cost at most 40 more; decoding all the rows passed on the way would come to
    // nearly 300.
    EXPECT_LE(album().decodedCount(), first + 40u);
    EXPECT_LE(album().thumbnailBytes(), AlbumControl::kThumbnailBudgetBytes);
    tapObject(album_names::cellName(300));
    stepFrames(1);
    // Cell 300 is the oldest, 300 seconds old, and 999 + 300 gives 1299: the cell opens the
    // picture of its own place in the list.
    EXPECT_EQ(album().opened()->filename(), "Photo1299.png");
}

}  // namespace
}  // namespace bw::testing
