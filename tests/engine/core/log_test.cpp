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
        EXPECT_EQ(capture.count("two"), 2);
        EXPECT_TRUE(capture.contains("[error] two pears"));
        EXPECT_FALSE(capture.contains("before"));
        {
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
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 250; ++i)
                logInfo("thread " + std::to_string(t));
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(capture.lines().size(), 1000u);
    EXPECT_EQ(capture.count("thread 3"), 250);
}

TEST(LogTest, FileReceivesLinesAtOrAboveTheMinimumLevel) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("bw-log-test-" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(file);
    {
        LogCapture quiet(LogCapture::Echo::Quiet);
        setLogFile(file);
        logInfo("to the file");
        logDebug("not to the file");
        setMinLogLevel(LogLevel::Debug);
        logDebug("now to the file");
        setMinLogLevel(LogLevel::Info);
        setLogFile({});
        logInfo("after closing");
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[info] to the file\n[debug] now to the file\n");
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace bw
