/*
 * Checks that writeNewFileAtomically() saves under the first free name its naming callback offers
 * and leaves files already there as they were. The tests hand in their own link function, so a
 * filesystem without hard links can be imitated on any machine. With three errno values the save
 * must still succeed; with EIO it must fail with a message and leave the folder empty.
 */
#include "engine/core/atomic_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/engine_fixture.h"

namespace bw {
namespace {

std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Attempts count from 1: attempt 1 gives "Photo.png" and attempt 2 gives "Photo (2).png", so no
// name carries a (1).
std::filesystem::path numbered(int attempt) {
    return attempt <= 1 ? "Photo.png" : "Photo (" + std::to_string(attempt) + ").png";
}

// Filesystems without hard links refuse link() with one of these.
template <int Errno>
int noHardLinks(const char*, const char*) {
    // Nothing is created, so errno is all that tells the caller one refusal from another.
    errno = Errno;
    return -1;
}

struct NoLinkCase {
    const char* name;
    HardLink link;
};

class NewFileWithoutHardLinks : public ::testing::TestWithParam<NoLinkCase> {};

TEST_P(NewFileWithoutHardLinks, ReservesAFreeNameAndNeverReplacesAFile) {
    testing::TempDir dir;
    // Attempts 1 and 2 are taken before the save, so the first free name comes from attempt 3.
    std::ofstream(dir.path() / "Photo.png") << "not ours";
    std::ofstream(dir.path() / "Photo (2).png") << "an older photo";

    std::string error;
    auto written =
        writeNewFileAtomically(dir.path(), numbered, "new photo", error, GetParam().link);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(*written, dir.path() / "Photo (3).png");
    EXPECT_EQ(contentsOf(*written), "new photo");
    EXPECT_EQ(contentsOf(dir.path() / "Photo.png"), "not ours");
    EXPECT_EQ(contentsOf(dir.path() / "Photo (2).png"), "an older photo");
    // Nothing left behind but the three photos: no temporary file, no empty reservation.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);

    // A second save beside the first takes the next name.
    written = writeNewFileAtomically(dir.path(), numbered, "newer photo", error, GetParam().link);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(*written, dir.path() / "Photo (4).png");
    EXPECT_EQ(contentsOf(dir.path() / "Photo (3).png"), "new photo");
}

INSTANTIATE_TEST_SUITE_P(Errnos, NewFileWithoutHardLinks,
                         ::testing::Values(NoLinkCase{"EPERM", &noHardLinks<EPERM>},
                                           NoLinkCase{"EOPNOTSUPP", &noHardLinks<EOPNOTSUPP>},
                                           NoLinkCase{"ENOSYS", &noHardLinks<ENOSYS>}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NewFileAtomically, OtherLinkFailuresAreReportedAndLeaveNothing) {
    testing::TempDir dir;
    std::string error;
    // EIO, unlike the three values above, must end the save: no path comes back, and the folder,
    // empty at the start, is empty again.
    auto written = writeNewFileAtomically(dir.path(), numbered, "photo", error, &noHardLinks<EIO>);
    EXPECT_FALSE(written);
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace bw
