/*
 * Checks the logger through three outlets: the in-memory capture, the log file and the text of a
 * formatted line. Most tests open a capture, log, then compare the collected lines, while the
 * formatting test calls the formatter directly. The minimum level and the log file are set through
 * free functions and outlast a scope, so the file test puts both back before it ends.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace bw {
namespace {

TEST(LogTest, CaptureCollectsFormattedLinesWhileAlive) {
    logInfo("before the capture");
    {
        LogCapture capture(LogCapture::Echo::Quiet);
        logInfo("one");
        logWarning("two apples");
        logError("two pears");
        logDebug("quiet detail");  // below the stderr level, still captured
        EXPECT_EQ(capture.lines(),
                  (std::vector<std::string>{"[info] one", "[warning] two apples",
                                            "[error] two pears", "[debug] quiet detail"}));
        // Counts lines that contain the text: "two apples" and "two pears" make 2.
        EXPECT_EQ(capture.count("two"), 2);
        EXPECT_TRUE(capture.contains("[error] two pears"));
        EXPECT_FALSE(capture.contains("before"));
        {
            // Captures nest: the inner one starts empty and gets the line, and the outer one gets
            // it as well.
            LogCapture inner(LogCapture::Echo::Quiet);
            logInfo("nested");
            EXPECT_EQ(inner.lines().size(), 1u);
        }
        EXPECT_EQ(capture.count("nested"), 1);
    }
    LogCapture later(LogCapture::Echo::Quiet);
    EXPECT_TRUE(later.lines().empty());
}

TEST(LogTest, CaptureIsThreadSafe) {
    LogCapture capture(LogCapture::Echo::Quiet);
    std::vector<std::thread> threads;
    // 4 threads of 250 lines must give exactly 1000; a lost or torn append would show in the total
    // or in one thread's share.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 250; ++i)
                logInfo("thread " + std::to_string(t));
        });
    }
    // Joined before the lines are read and before the capture goes out of scope.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(capture.lines().size(), 1000u);
    EXPECT_EQ(capture.count("thread 3"), 250);
}

TEST(LogTest, FileReceivesLinesAtOrAboveTheMinimumLevel) {
    // The process id keeps test processes running side by side from sharing a file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("bw-log-test-" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(file);
    {
        LogCapture quiet(LogCapture::Echo::Quiet);
        setLogFile(file);
        logInfo("to the file");
        logDebug("not to the file");
        // The same debug call is dropped before this and written after it, though a capture is
        // active throughout.
        setMinLogLevel(LogLevel::Debug);
        logDebug("now to the file");
        setMinLogLevel(LogLevel::Info);
        // An empty path closes the file, so the next line must be missing from the comparison
        // below.
        setLogFile({});
        logInfo("after closing");
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[info] to the file\n[debug] now to the file\n");
    std::filesystem::remove(file);
}

// A file name or device name with a newline or a terminal escape cannot split or forge lines,
// and a million-entry content file cannot write a line of megabytes.
TEST(LogTest, ControlCharactersAreEscapedAndLongLinesCutWithAMark) {
    EXPECT_EQ(formatLogLine(LogLevel::Warning, "cam\n[error] forged\r\t\x1b[31m\x7f"),
              "[warning] cam\\n[error] forged\\r\\t\\x1b[31m\\x7f");
    EXPECT_EQ(formatLogLine(LogLevel::Info, "Grüße"), "[info] Grüße");

    const std::string fits(kMaxLogLineBytes - 7, 'a');  // "[info] " is 7 bytes
    EXPECT_EQ(formatLogLine(LogLevel::Info, fits), "[info] " + fits);
    // The limit applies to the escaped text: 600 newlines become 1200 bytes and 300 control bytes
    // become 1200 too. The mark gives the size before escaping, here 600 and 300.
    for (const std::string& text :
         {fits + "a", std::string(35'000'000, 'x'), std::string(600, '\n'),
          std::string(2000, 'a') + "\xc3\xa9", std::string(300, '\x01')}) {
        const std::string line = formatLogLine(LogLevel::Info, text);
        EXPECT_LE(line.size(), kMaxLogLineBytes);
        EXPECT_NE(line.find("[... cut, " + std::to_string(text.size()) + " bytes in all]"),
                  std::string::npos)
            << line.substr(0, 60);
    }
    // Cut between characters, not inside one.
    std::string accents;
    for (int i = 0; i < 600; ++i)
        accents += "\xc3\xa9";
    const std::string cut = formatLogLine(LogLevel::Info, accents);
    // Strips the 7-byte "[info] " and the mark. Every character here takes two bytes, so an odd
    // remainder would mean one was split.
    const std::string kept = cut.substr(7, cut.find(" [... cut") - 7);
    EXPECT_EQ(kept.size() % 2, 0u);
    EXPECT_EQ(kept.substr(0, 2), "\xc3\xa9");
}

TEST(LogTest, AProblemIsLoggedOncePerRunWithItsCount) {
    LogCapture capture(LogCapture::Echo::Quiet);
    const std::string subject = "Content " + std::to_string(::getpid()) + ".json";
    std::vector<std::string> many;
    for (int i = 0; i < 1000; ++i)
        many.push_back("entry " + std::to_string(i) + " is bad");
    // Three visits repeat the same calls. The long list and "no list" differ, so each is logged
    // once; the empty list logs nothing, which leaves 2 lines. The long one names five entries and
    // counts the other 1000 - 5 = 995.
    for (int visit = 0; visit < 3; ++visit) {
        logProblemsOnce(LogLevel::Warning, subject, many);
        logProblemsOnce(LogLevel::Warning, subject, {"no list"});
        logProblemsOnce(LogLevel::Warning, subject, {});
    }
    ASSERT_EQ(capture.count(subject), 2);
    EXPECT_TRUE(capture.contains(
        "[warning] " + subject +
        ": 1000 problems: entry 0 is bad; entry 1 is bad; entry 2 is bad; entry 3 is bad; "
        "entry 4 is bad; and 995 more"));
    EXPECT_TRUE(capture.contains("[warning] " + subject + ": no list"));
}

}  // namespace
}  // namespace bw
