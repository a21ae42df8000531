#include "engine/core/line_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine/core/analytics.h"
#include "engine/core/log.h"
#include "support/full_disk.h"

namespace bw {
namespace {

class LineFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "bw-lines-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    static std::string read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path dir_;
};

TEST_F(LineFileTest, RotatesBeforeALineWouldPassTheCapKeepingOnePreviousFile) {
    const auto file = dir_ / "app.log";
    LineFile out(file, 20);
    std::string error;
    ASSERT_TRUE(out.open(error)) << error;
    for (const char* line : {"one 12345\n", "two 12345\n", "three 123\n", "four 1\n", "five\n"})
        ASSERT_TRUE(out.append(line).written);
    EXPECT_EQ(read(LineFile::previousOf(file)), "three 123\nfour 1\n");  // "one", "two" are gone
    EXPECT_EQ(read(file), "five\n");
    // A line longer than the cap still gets a file of its own rather than being lost.
    ASSERT_TRUE(out.append(std::string(30, 'x') + "\n").written);
    EXPECT_EQ(read(file), std::string(30, 'x') + "\n");
    EXPECT_EQ(read(LineFile::previousOf(file)), "five\n");
}

// Two runs on one data folder: when one rotates, the other follows into the new file.
TEST_F(LineFileTest, AFileRotatedByAnotherWriterIsFollowed) {
    const auto file = dir_ / "app.log";
    LineFile first(file, 100);
    LineFile second(file, 100);
    std::string error;
    ASSERT_TRUE(first.open(error) && second.open(error));
    ASSERT_TRUE(first.append("a\n").written);
    std::filesystem::rename(file, LineFile::previousOf(file));
    ASSERT_TRUE(second.append("b\n").written);
    ASSERT_TRUE(first.append("c\n").written);
    EXPECT_EQ(read(file), "b\nc\n");
    EXPECT_EQ(read(LineFile::previousOf(file)), "a\n");
}

// The app log and the analytics log both stop at 1 MiB a file, with one previous file kept.
TEST_F(LineFileTest, TheAppLogAndTheAnalyticsLogRotateAtOneMebibyte) {
    const auto log = dir_ / "bindlewick.log";
    const auto events = dir_ / "analytics.jsonl";
    {
        LogCapture quiet(LogCapture::Echo::Quiet);
        setLogFile(log);
        FileAnalytics analytics(events);
        const std::string filler(900, 'z');
        for (int i = 0; i < 2600; ++i) {
            logInfo("line " + std::to_string(i) + " " + filler);
            analytics.logEvent("tap", {{"filler", filler}});
        }
        analytics.flush();
        setLogFile({});
    }
    for (const auto& file : {log, events}) {
        SCOPED_TRACE(file.string());
        const auto previous = LineFile::previousOf(file);
        ASSERT_TRUE(std::filesystem::exists(previous));
        EXPECT_LE(std::filesystem::file_size(file), LineFile::kRotateAt);
        EXPECT_LE(std::filesystem::file_size(previous), LineFile::kRotateAt);
        EXPECT_GT(std::filesystem::file_size(previous), LineFile::kRotateAt - 2000);
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".2"));
    }
    EXPECT_NE(read(log).find("line 2599 "), std::string::npos);
}

// A disk that fills mid-line: the file size limit lets the kernel write part of the line and
// refuse the rest. The part is taken back, so the log holds whole lines only.
TEST_F(LineFileTest, AFullDiskNeverLeavesACutLogLine) {
    const auto log = dir_ / "bindlewick.log";
    LogCapture quiet(LogCapture::Echo::Quiet);
    setLogFile(log);
    logInfo("before");
    const auto whole = std::filesystem::file_size(log);

    {
        testing::FullDiskAt full(whole + 10);
        ASSERT_TRUE(full.ok());
        logInfo("this line does not fit on the disk");
    }
    logInfo("after");
    setLogFile({});
    EXPECT_EQ(read(log), "[info] before\n[info] after\n");
}

}  // namespace
}  // namespace bw
