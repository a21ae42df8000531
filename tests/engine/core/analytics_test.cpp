/*
 * Checks FileAnalytics against a real file in a temporary folder, and RecordingAnalytics in
 * memory. The file tests log events, which are queued, then push them out with flush() or by
 * destroying the object, and read the file back as one JSON object per line. Reading before either
 * step could miss lines still in the queue. Failures are staged with an impossible path and with a
 * file size limit, while a LogCapture counts the messages they cause.
 */
#include "engine/core/analytics.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>

#include "engine/core/line_file.h"
#include "engine/core/log.h"
#include "engine/fakes/recording_analytics.h"
#include "support/full_disk.h"

namespace bw {
namespace {

class AnalyticsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp fills in the six X in place, so it needs a writable buffer; dir_ is taken from
        // pattern after the call, when it holds the real name.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bw-analytics-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Parses each line on its own, so a torn line throws and fails the test. A file that does not
    // exist reads as no lines.
    std::vector<nlohmann::json> readLines(const std::filesystem::path& file) const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    std::filesystem::path dir_;
};

TEST_F(AnalyticsFileTest, WritesEveryEventInOrderAndFlushesOnDestruction) {
    const auto file = dir_ / "sub" / "analytics.jsonl";
    const auto caller = std::this_thread::get_id();
    // Has to outlive analytics: the callback holds it by reference and runs on another thread.
    std::promise<std::pair<DependencyStatus, std::thread::id>> check;
    {
        FileAnalytics analytics(file);
        analytics.checkAndFixDependenciesAsync([&](DependencyStatus status) {
            check.set_value({status, std::this_thread::get_id()});
        });
        analytics.logLevelStart("Music");
        analytics.logScreenView("MusicScreen", "MusicScreen");
        for (int i = 0; i < 500; ++i) {
            analytics.logEvent("tap", {{"index", std::to_string(i)}, {"b", "2"}, {"a", "1"}});
        }
        analytics.logLevelEnd("Music");
        // Destroyed at once: whatever is still queued must reach the file.
    }
    const auto [status, thread] = check.get_future().get();
    EXPECT_EQ(status, DependencyStatus::Available);
    EXPECT_NE(thread, caller);

    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 503u);
    EXPECT_EQ(lines[0]["event"], analytics::kEventLevelStart);
    EXPECT_EQ(lines[0]["params"], (nlohmann::json{{analytics::kParamLevelName, "Music"}}));
    EXPECT_EQ(lines[1]["event"], "screen_view");
    EXPECT_EQ(lines[1]["params"]["screen_name"], "MusicScreen");
    EXPECT_EQ(lines[1]["params"]["screen_class"], "MusicScreen");
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(lines[static_cast<std::size_t>(i) + 2]["params"]["index"], std::to_string(i));
    }
    EXPECT_EQ(lines[502]["event"], "level_end");
    EXPECT_EQ(lines[0]["time"].get<std::string>().size(),
              std::string("2025-01-01T00:00:00.000Z").size());

    // Parameters keep the order they were given in.
    std::ifstream in(file);
    // The raw text is needed because nlohmann::json sorts object keys, which would hide the order.
    // The third getline leaves the first tap, index 0, in raw.
    std::string raw;
    std::getline(in, raw);
    std::getline(in, raw);
    std::getline(in, raw);
    EXPECT_NE(raw.find(R"("params":{"index":"0","b":"2","a":"1"})"), std::string::npos) << raw;

    // A second run appends.
    {
        FileAnalytics analytics(file);
        analytics.logEvent("again", {});
        // The object is still alive when the file is read, so flush() alone must get the line out:
        // 503 old lines and one new make 504.
        analytics.flush();
        EXPECT_EQ(readLines(file).size(), 504u);
    }
}

TEST_F(AnalyticsFileTest, TheSwitchStopsTheStandardEventsAndClearEmptiesTheFile) {
    const auto file = dir_ / "analytics.jsonl";
    FileAnalytics analytics(file);
    analytics.logLevelStart("Pet");
    // The switch acts from here on: the Pet start logged before it stays, and the three Music
    // calls leave no line.
    analytics.setRecording(false);
    analytics.logLevelStart("Music");
    analytics.logScreenView("MusicScreen", "MusicScreen");
    analytics.logLevelEnd("Music");
    analytics.flush();
    ASSERT_EQ(readLines(file).size(), 1u);
    EXPECT_EQ(readLines(file)[0]["params"][analytics::kParamLevelName], "Pet");

    analytics.setRecording(true);
    // This event comes before the clear and Camera after it, so finding Camera alone shows that
    // clearing keeps its place in the order of calls.
    analytics.logLevelEnd("Pet");
    std::ofstream(LineFile::previousOf(file)) << "{}\n";  // as a rotation leaves it
    analytics.clearLog();                                 // after what came before it
    analytics.logLevelStart("Camera");
    analytics.flush();
    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["params"][analytics::kParamLevelName], "Camera");
    EXPECT_FALSE(std::filesystem::exists(LineFile::previousOf(file)));
}

TEST_F(AnalyticsFileTest, UnwritableFileReportsUnavailableAndLogsOnce) {
    // A regular file where a folder is needed makes the path impossible to create or open,
    // whatever rights the test runs with.
    std::ofstream(dir_ / "not-a-folder") << "x";
    LogCapture capture(LogCapture::Echo::Quiet);
    std::promise<DependencyStatus> check;
    {
        FileAnalytics analytics(dir_ / "not-a-folder" / "analytics.jsonl");
        analytics.checkAndFixDependenciesAsync([&](DependencyStatus s) { check.set_value(s); });
        analytics.logEvent("lost", {});
        analytics.logEvent("lost", {});
    }
    EXPECT_EQ(check.get_future().get(), DependencyStatus::UnavailableOther);
    EXPECT_EQ(capture.count("Analytics: cannot open"), 1);
}

// A full disk: the file size limit makes the kernel write part of a line, then refuse the rest,
// as a disk running full does. The torn part is taken back; one line says so, one the recovery.
TEST_F(AnalyticsFileTest, AFullDiskLeavesOnlyWholeLinesAndLogsTheFirstFailure) {
    const auto file = dir_ / "analytics.jsonl";
    std::ofstream(file) << "{\"event\":\"earlier\"}\n";
    const auto before = std::filesystem::file_size(file);
    LogCapture capture(LogCapture::Echo::Quiet);
    FileAnalytics analytics(file);
    analytics.logEvent("first", {});
    analytics.flush();
    // The size with whole lines only: the limit below is set from it, and a torn write must be cut
    // back to it.
    const auto whole = std::filesystem::file_size(file);

    {
        // The time value alone takes 24 characters, so 20 bytes cannot hold a whole line and the
        // write is bound to stop midway.
        testing::FullDiskAt full(whole + 20);  // room for a part of the next line
        ASSERT_TRUE(full.ok());
        for (int i = 0; i < 3; ++i)
            analytics.logEvent("lost", {{"index", std::to_string(i)}});
        // Flushing inside the block makes the writes happen while the limit holds; left in the
        // queue, they could succeed after it is lifted.
        analytics.flush();
    }

    EXPECT_EQ(std::filesystem::file_size(file), whole);
    EXPECT_EQ(capture.count("Analytics: cannot write to " + file.string()), 1);
    analytics.logEvent("later", {});
    analytics.flush();
    EXPECT_EQ(capture.count("Analytics: writing to " + file.string() + " again"), 1);

    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "earlier");
    EXPECT_EQ(lines[1]["event"], "first");
    EXPECT_EQ(lines[2]["event"], "later");
    EXPECT_GT(whole, before);
}

TEST(AnalyticsRecordingTest, RecordsEventsAndCompletesChecksAsTold) {
    RecordingAnalytics analytics;
    analytics.logLevelStart("Camera");
    analytics.logScreenView("CameraScreen", "CameraScreen");
    analytics.logLevelEnd("Camera");
    analytics.logScreenView("setting_scene", "setting_scene");
    const auto events = analytics.events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0], (RecordingAnalytics::Event{"level_start", {{"level_name", "Camera"}}}));
    EXPECT_EQ(events[1].param("screen_class"), "CameraScreen");
    // Without a value to match, both screen views count; with "setting_scene" just the one
    // carrying that parameter does.
    EXPECT_EQ(analytics.countEvent(analytics::kEventScreenView), 2);
    EXPECT_EQ(analytics.countEvent(analytics::kEventScreenView, "setting_scene"), 1);
    EXPECT_EQ(analytics.countEvent(analytics::kEventLevelEnd, "Music"), 0);

    std::vector<DependencyStatus> seen;
    analytics.setDependencyStatus(DependencyStatus::UnavailableMissing);
    analytics.checkAndFixDependenciesAsync([&](DependencyStatus s) { seen.push_back(s); });
    // Read right after the call with no waiting, so in the default mode the callback has run
    // before checkAndFixDependenciesAsync returns.
    EXPECT_EQ(seen, std::vector<DependencyStatus>{DependencyStatus::UnavailableMissing});

    analytics.setCompletion(RecordingAnalytics::Completion::Manual);
    analytics.setDependencyStatus(DependencyStatus::Available);
    analytics.checkAndFixDependenciesAsync([&](DependencyStatus s) { seen.push_back(s); });
    // Manual mode holds the callback back: the size stays 1 until completePendingChecks() delivers
    // it.
    EXPECT_EQ(seen.size(), 1u);
    analytics.completePendingChecks();
    EXPECT_EQ(seen.back(), DependencyStatus::Available);

    analytics.setCompletion(RecordingAnalytics::Completion::OtherThread);
    std::promise<std::thread::id> where;
    analytics.checkAndFixDependenciesAsync(
        [&](DependencyStatus) { where.set_value(std::this_thread::get_id()); });
    EXPECT_NE(where.get_future().get(), std::this_thread::get_id());
    EXPECT_EQ(analytics.dependencyChecks(), 3);
    EXPECT_EQ(toString(DependencyStatus::UnavailableOther), "UnavailableOther");
}

}  // namespace
}  // namespace bw
