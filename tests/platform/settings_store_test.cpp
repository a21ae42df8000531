/*
 * Exercises the settings store against real files: values across a restart, damaged files, a path
 * that cannot be written and a writer process killed mid-work. The tests change values through one
 * store and open another on the same path to see what reached the disk. Log lines are captured,
 * because a load or write problem shows up there and not as an exception.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <thread>

#include "platform/log.h"

namespace bw {
namespace {

// Gives each test its own new folder, removed afterwards, so directory listings contain only what
// that test produced.
class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern must be a mutable string, and
        // afterwards it holds the real path.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bw-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "settings.json";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Binary mode keeps the bytes exactly as given, which the later comparison with the set-aside
    // file relies on.
    void writeRaw(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }

    std::string readRaw(const std::filesystem::path& p) const {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) {
            names.push_back(e.path().filename().string());
        }
        // Directory iteration has no defined order; sorting makes the result comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path dir_;
    std::filesystem::path file_;
};

TEST_F(SettingsStoreTest, ValuesSurviveARestart) {
    LogCapture capture(LogCapture::Echo::Quiet);
    {
        SettingsStore store(file_);
        EXPECT_FALSE(store.hasKey("Language"));
        EXPECT_EQ(store.getInt("Music", 1), 1);
        EXPECT_EQ(store.getString("AppVersion", "none"), "none");
        store.setInt("Language", 2);
        store.setInt("Music", 0);
        store.setInt("Min", std::numeric_limits<int>::min());
        store.setString("AppVersion", "1.2.3");
        store.setString("DateInitialized", "-8585000000000000000");
        store.setString("Text", "Grüße \"quoted\"\nline");
        store.setInt("Gone", 5);
        store.deleteKey("Gone");
        // A key holds one type: the string replaces the int.
        store.setInt("Both", 1);
        store.setString("Both", "text");
    }
    SettingsStore store(file_);
    EXPECT_EQ(store.getInt("Language"), 2);
    EXPECT_EQ(store.getInt("Music", 1), 0);
    EXPECT_EQ(store.getInt("Min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.getString("AppVersion"), "1.2.3");
    EXPECT_EQ(store.getString("DateInitialized"), "-8585000000000000000");
    EXPECT_EQ(store.getString("Text"), "Grüße \"quoted\"\nline");
    EXPECT_FALSE(store.hasKey("Gone"));
    EXPECT_TRUE(store.hasKey("Both"));
    // The key exists but holds a string, so reading it as an int yields the caller's fallback.
    EXPECT_EQ(store.getInt("Both", -1), -1);
    EXPECT_EQ(store.getString("Both"), "text");

    store.deleteAll();
    // A fresh store proves that deleteAll reached the disk and not just the memory of the first
    // store.
    EXPECT_FALSE(SettingsStore(file_).hasKey("Language"));
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"settings.json"});  // no temporaries left
    EXPECT_TRUE(capture.lines().empty());  // a missing file at first is no error
}

TEST_F(SettingsStoreTest, CorruptFileIsKeptAsideAndTheStoreStartsFromDefaults) {
    // Covers broken syntax, wrong container types and wrong value types. 99999999999 is valid JSON
    // but exceeds the int maximum of 2147483647, and the binary sample needs its explicit length
    // because it contains zero bytes.
    const std::string cases[] = {
        "",
        "{\"ints\": {\"Language\": 2",
        "[1, 2, 3]",
        "{\"ints\": [1]}",
        "{\"ints\": {\"Language\": \"two\"}}",
        "{\"ints\": {\"Language\": 99999999999}}",
        "{\"ints\": {\"Language\": 1.5}}",
        "{\"strings\": {\"AppVersion\": 7}}",
        std::string("\x89PNG\r\n\x1a\n\0\0", 10),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // Starting from an empty folder keeps the set-aside file of the previous case out of the
        // count of names below.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        writeRaw(text);

        LogCapture capture(LogCapture::Echo::Quiet);
        SettingsStore store(file_);
        EXPECT_EQ(capture.count("Corrupt settings file"), 1);
        EXPECT_FALSE(store.hasKey("Language"));
        EXPECT_FALSE(store.hasKey("AppVersion"));

        const auto names = filesInDir();
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].rfind("settings.json.corrupt-", 0), 0u) << names[0];
        EXPECT_EQ(readRaw(dir_ / names[0]), text);

        store.setInt("Language", 3);
        // Opened while the first store is still alive, so the value must have been written by
        // setInt itself, not at destruction.
        SettingsStore reread(file_);
        EXPECT_EQ(reread.getInt("Language"), 3);
        EXPECT_EQ(capture.count("Corrupt"), 1);
    }
}

TEST_F(SettingsStoreTest, WriteFailureIsLoggedAndTheValueKept) {
    // A regular file stands where the path needs a folder, so the settings file cannot be created.
    std::ofstream(dir_ / "not-a-folder") << "x";
    LogCapture capture(LogCapture::Echo::Quiet);
    SettingsStore store(dir_ / "not-a-folder" / "settings.json");
    store.setInt("Music", 0);
    EXPECT_EQ(capture.count("Cannot write settings file"), 1);
    // The fallback is 1, so reading 0 shows the value survived in memory although the write
    // failed.
    EXPECT_EQ(store.getInt("Music", 1), 0);
}

// A writer killed at any moment leaves the last complete file behind, never a torn one.
TEST_F(SettingsStoreTest, FileIsNeverCorruptWhenTheWriterIsKilled) {
    // The seed appears in failure output so the same delays can be chosen again; where the kill
    // lands still depends on scheduling.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(1, 25);

    int last = 0;
    for (int round = 0; round < 25; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child loops until it is killed and therefore never returns into the test framework.
        // It resumes from the stored counter, so values keep rising across rounds.
        if (child == 0) {
            SettingsStore store(file_);
            for (int value = store.getInt("counter") + 1;; ++value) {
                // The string goes first, so a complete file holds text == counter or counter + 1.
                store.setString("text",
                                std::string(static_cast<std::size_t>(500 + value % 300), 'x') +
                                    std::to_string(value));
                store.setInt("counter", value);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so no writer is active while the parent opens the
        // file.
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        LogCapture capture(LogCapture::Echo::Quiet);
        SettingsStore store(file_);
        // Leaving out the first letter matches the word with either a capital or a small c.
        EXPECT_EQ(capture.count("orrupt"), 0) << "round " << round;
        const int counter = store.getInt("counter");
        EXPECT_GE(counter, last) << "round " << round;
        if (store.hasKey("text")) {
            const std::string text = store.getString("text");
            const int written = std::stoi(text.substr(text.find_first_not_of('x')));
            // A kill between the two writes leaves, for example, text 7 with counter 6; a kill
            // after both leaves 7 and 7.
            EXPECT_TRUE(written == counter || written == counter + 1) << written << " " << counter;
            // For value 301 the text is 501 x's plus three digits: 504 - 3 = 501. The changing
            // length would expose a mix of two writes.
            EXPECT_EQ(text.size() - std::to_string(written).size(),
                      static_cast<std::size_t>(500 + written % 300));
        }
        last = counter;
    }
    // Without this, the test would pass even if every child died before storing anything.
    EXPECT_GT(last, 0) << "the writer never finished a write";
    for (const auto& name : filesInDir()) {
        EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
        // The last store was opened after the last kill, so a temporary left by that child must be
        // gone by now.
        EXPECT_EQ(name.find(".tmp-"), std::string::npos) << "stale temporary " << name;
    }
}

}  // namespace
}  // namespace bw
