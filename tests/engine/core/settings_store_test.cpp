/*
 * Drives SettingsStore against real files in a temporary directory and checks three things: what a
 * later store reads back, which files remain and what was logged. The usual path is to put a file
 * in place or let a store create it, change values, force the write with flush() or by ending the
 * store's scope, then open a second store on the same path, because only a new instance shows what
 * reached the disk. Where log lines are counted, the LogCapture is built before the store, since
 * loading problems are reported during construction. Some tests fork or raise a signal, so they
 * must reap the child or restore the handler before they end.
 */
#include "engine/core/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/quit_signal.h"

namespace bw {
namespace {

// GoogleTest builds a new fixture object for each TEST_F, so every test gets its own directory and
// none sees another's settings file.
class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer, and afterwards the
        // pattern holds the real directory name. A fatal failure here makes GoogleTest skip the
        // test body, so no test runs with an unset dir_.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bw-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "settings.json";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a store opens it. Binary mode and the string's own length keep embedded NUL bytes.
    void writeRaw(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }

    // A missing file and an empty one both give an empty string, so tests that rely on the file
    // being there check filesInDir() first.
    std::string readRaw(const std::filesystem::path& p) const {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // directory_iterator has no defined order, so the names are sorted to compare equal to a fixed
    // list. It does not descend into subfolders.
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path dir_;
    // SetUp only names this path and does not create it, so a store opened straight away starts
    // from a missing file.
    std::filesystem::path file_;
};

TEST_F(SettingsStoreTest, ValuesSurviveARestart) {
    LogCapture capture(LogCapture::Echo::Quiet);
    {
        // No flush() in this scope: the values can only be found below if destroying the store
        // writes them.
        SettingsStore store(file_);
        EXPECT_FALSE(store.hasKey("Language"));
        EXPECT_EQ(store.getInt("Music", 1), 1);
        EXPECT_EQ(store.getString("AppVersion", "none"), "none");
        store.setInt("Language", 2);
        store.setInt("Music", 0);
        store.setInt("Min", std::numeric_limits<int>::min());
        store.setString("AppVersion", "1.2.3");
        // Far outside the range of a 32-bit int, so this number can only be carried as a string.
        store.setString("DateInitialized", "-8585000000000000000");
        // Quotes, a newline and non-ASCII letters must come back unchanged after JSON escaping.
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
    // Asking for the other type gives the caller's default, -1 here, although hasKey() is true for
    // the key.
    EXPECT_EQ(store.getInt("Both", -1), -1);
    EXPECT_EQ(store.getString("Both"), "text");

    store.deleteAll();
    // This store is still alive when the next line opens another one, so the removal has to be
    // flushed for it to be seen.
    store.flush();
    EXPECT_FALSE(SettingsStore(file_).hasKey("Language"));
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"settings.json"});  // no temporaries left
    EXPECT_TRUE(capture.lines().empty());  // a missing file at first is no error
}

TEST_F(SettingsStoreTest, AnUnchangedValueIsNotWrittenAgainUnlessTheFileWentAway) {
    SettingsStore store(file_);
    store.setInt("Language", 2);
    store.flush();
    // A mark in the file shows whether it was written since: the store does not read it back.
    auto mark = [this] {
        // Swaps the last byte for a space. The file stays valid JSON only while that byte is
        // whitespace after the closing brace; if it were the brace itself, the reread of Language
        // below would fail.
        std::ifstream in(file_);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        std::ofstream(file_) << text.substr(0, text.size() - 1) << ' ';
    };
    mark();
    store.setInt("Language", 2);
    store.flush();
    EXPECT_EQ(SettingsStore(file_).getInt("Language"), 2);
    std::ifstream in(file_);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept.back(), ' ') << "written again with nothing changed";

    store.setInt("Language", 3);
    store.flush();
    EXPECT_EQ(SettingsStore(file_).getInt("Language"), 3);
    // The store already holds 3, so comparing with the value in memory alone would skip the next
    // write and leave no file. Setting an equal value must still bring a removed file back.
    std::filesystem::remove(file_);
    store.setInt("Language", 3);
    store.flush();
    EXPECT_EQ(SettingsStore(file_).getInt("Language"), 3);
}

TEST_F(SettingsStoreTest, CorruptFileIsKeptAsideAndTheStoreStartsFromDefaults) {
    // Covers text that does not parse and also valid JSON whose top level is not an object, such
    // as the array and the bare string. The binary case passes its length of 10 because the string
    // constructor would otherwise stop at the first NUL.
    const std::string cases[] = {
        "",
        "{\"ints\": {\"Language\": 2",
        "[1, 2, 3]",
        "\"just text\"",
        std::string("\x89PNG\r\n\x1a\n\0\0", 10),
        // Deep enough to overflow the stack in a recursive copy: refused for its shape.
        "{\"other\": " + std::string(60000, '[') + std::string(60000, ']') + "}",
    };
    for (const std::string& text : cases) {
        // The nested case is over 120,000 characters long, so the trace shows just the start.
        SCOPED_TRACE(text.substr(0, 40));
        // The previous round left both a file moved aside and a new settings.json, which would
        // break the check below for exactly one name.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        writeRaw(text);

        LogCapture capture(LogCapture::Echo::Quiet);
        SettingsStore store(file_);
        EXPECT_EQ(capture.count("Corrupt settings file"), 1);
        EXPECT_FALSE(store.hasKey("Language"));
        EXPECT_FALSE(store.hasKey("AppVersion"));

        // One name means the bad file was moved rather than copied, and that no new file is
        // written before the first change.
        const auto names = filesInDir();
        ASSERT_EQ(names.size(), 1u);
        // rfind with position 0 can match only at the start, which makes this a prefix check.
        EXPECT_EQ(names[0].rfind("settings.json.corrupt-", 0), 0u) << names[0];
        EXPECT_EQ(readRaw(dir_ / names[0]), text);

        store.setInt("Language", 3);
        store.flush();
        SettingsStore reread(file_);
        EXPECT_EQ(reread.getInt("Language"), 3);
        // Still 1 after the reread: the file written in place of the corrupt one loads without a
        // further report.
        EXPECT_EQ(capture.count("Corrupt"), 1);
    }
}

// One bad value costs only itself: the language, the rating answers and the first-start date
// beside it stay, and so do sections this version does not know.
TEST_F(SettingsStoreTest, AWrongTypedValueIsDroppedAndEverythingElseKept) {
    // bad is a JSON member spliced into the document built below; named is the text the log must
    // show after "dropped ".
    struct Case {
        const char* bad;
        const char* named;
    };
    // 99999999999 is a whole number but lies above the int maximum of 2147483647, so it is dropped
    // like a wrong type instead of being cut down. Music follows the bad value each time, to show
    // that its neighbour in the same section survives.
    const Case cases[] = {
        {"\"ints\": {\"Language\": \"abc\", \"Music\": 0}", "\"Language\" = \"abc\""},
        {"\"ints\": {\"Language\": 1e30, \"Music\": 0}", "\"Language\" = 1e+30"},
        {"\"ints\": {\"Language\": 99999999999, \"Music\": 0}", "\"Language\" = 99999999999"},
        {"\"ints\": {\"Language\": 1.5, \"Music\": 0}", "\"Language\" = 1.5"},
        {"\"ints\": {\"Language\": null, \"Music\": 0}", "\"Language\" = null"},
        {"\"ints\": {\"Language\": [2], \"Music\": 0}", "\"Language\" = [2]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bad);
        writeRaw(std::string("{") + c.bad +
                 ", \"strings\": {\"DateInitialized\": \"-8585000000000000000\","
                 " \"Broken\": 7}, \"future\": {\"Theme\": [1, 2]}}");
        LogCapture capture(LogCapture::Echo::Quiet);
        {
            SettingsStore store(file_);
            EXPECT_EQ(capture.count(std::string("dropped ") + c.named), 1);
            EXPECT_EQ(capture.count("dropped \"Broken\" = 7"), 1);
            EXPECT_EQ(capture.count("Corrupt"), 0);
            EXPECT_FALSE(store.hasKey("Language"));
            EXPECT_FALSE(store.hasKey("Broken"));
            EXPECT_EQ(store.getInt("Music", 1), 0);
            EXPECT_EQ(store.getString("DateInitialized"), "-8585000000000000000");
            // Forces a rewrite when the scope ends. Without a change, the checks below would only
            // see the original file and prove nothing about what a write keeps.
            store.setString("AppVersion", "1.0.0");
        }
        EXPECT_EQ(filesInDir(), std::vector<std::string>{"settings.json"});
        // Parsed directly, since the unknown section has to be compared as it stands in the file.
        auto doc = nlohmann::json::parse(readRaw(file_));
        EXPECT_EQ(doc["future"], nlohmann::json::parse("{\"Theme\": [1, 2]}"));
        SettingsStore reread(file_);
        EXPECT_EQ(reread.getInt("Music", 1), 0);
        EXPECT_EQ(reread.getString("AppVersion"), "1.0.0");
        EXPECT_EQ(reread.getString("DateInitialized"), "-8585000000000000000");
    }
    // Here the section itself has the wrong type: it is dropped whole with one log line, and the
    // strings beside it still load.
    writeRaw("{\"ints\": [1], \"strings\": {\"AppVersion\": \"2.0\"}}");
    LogCapture capture(LogCapture::Echo::Quiet);
    SettingsStore store(file_);
    EXPECT_EQ(capture.count("dropped section \"ints\" = [1]"), 1);
    EXPECT_EQ(store.getString("AppVersion"), "2.0");
}

// What cannot be read is never written over: a FIFO would hang the start, a device read
// without end, and an unreadable file would be replaced by defaults.
TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsLeftAloneAndNotWrittenOver) {
    // make creates the obstacle at the given path, and why is the reason expected in brackets in
    // the log line.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* why;
    };
    std::vector<Case> cases = {
        {"fifo", [](const auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         "not a regular file"},
        {"device", [](const auto& f) { std::filesystem::create_symlink("/dev/zero", f); },
         "not a regular file"},
        {"folder", [](const auto& f) { std::filesystem::create_directory(f); },
         "not a regular file"},
        {"too big",
         [](const auto& f) {
             // The padding alone is as long as the limit, so the JSON around it pushes the file
             // just over. The content is otherwise valid, which leaves size as the only ground for
             // refusal.
             std::ofstream(f) << "{\"strings\": {\"Pad\": \""
                              << std::string(SettingsStore::kMaxFileBytes, 'x') << "\"}}";
         },
         "larger than 1 MiB"},
    };
    if (::geteuid() != 0)  // root reads anything
        cases.push_back({"no permission",
                         [](const auto& f) {
                             // The stream closes at the end of this statement, before the
                             // permissions are taken away. Deleting the file depends on the
                             // directory's mode, so TearDown can still remove it.
                             std::ofstream(f) << "{\"ints\": {\"Language\": 2}}";
                             std::filesystem::permissions(f, std::filesystem::perms::none);
                         },
                         "Permission denied"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        c.make(file_);
        // symlink_status looks at the link itself, so a link replaced by a regular file shows up
        // as a changed type.
        const auto before = std::filesystem::symlink_status(file_).type();

        LogCapture capture(LogCapture::Echo::Quiet);
        SettingsStore store(file_);
        EXPECT_EQ(capture.count(std::string("Cannot read settings file ") + file_.string() + " (" +
                                c.why + ")"),
                  1);
        EXPECT_FALSE(store.writable());
        store.setInt("Language", 3);
        EXPECT_EQ(store.getInt("Language"), 3);  // in memory for this run
        EXPECT_EQ(std::filesystem::symlink_status(file_).type(), before);
        EXPECT_EQ(filesInDir(), std::vector<std::string>{"settings.json"});
    }
}

TEST_F(SettingsStoreTest, TheFileKeepsItsModeAndANewOneIsPrivate) {
    {
        SettingsStore store(file_);
        store.setInt("Music", 1);
    }
    EXPECT_EQ(std::filesystem::status(file_).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Group read distinguishes a kept mode from the owner-only mode a new file gets: 0640 must not
    // fall back to 0600.
    std::filesystem::permissions(file_, std::filesystem::perms::owner_read |
                                            std::filesystem::perms::owner_write |
                                            std::filesystem::perms::group_read);
    SettingsStore store(file_);
    store.setInt("Music", 0);
    store.setString("AppVersion", "1.0.0");
    store.flush();
    EXPECT_EQ(std::filesystem::status(file_).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

// A settings file kept elsewhere through a link (dotfiles) stays a link: the target is
// replaced, keeping its mode; a dangling link gets a private target.
TEST_F(SettingsStoreTest, ALinkedFileIsWrittenThroughToItsTargetKeepingItsMode) {
    using std::filesystem::perms;
    const auto target = dir_ / "kept" / "real.json";
    std::filesystem::create_directories(target.parent_path());
    for (perms mode : {perms::owner_read | perms::owner_write,
                       perms::owner_read | perms::owner_write | perms::group_read}) {
        // Removes only the link left by the previous round, not its target; in the first round
        // there is nothing to remove.
        std::filesystem::remove(file_);
        std::ofstream(target) << "{\"ints\": {\"Language\": 1}}";
        std::filesystem::permissions(target, mode);
        // A relative link is resolved from the folder that holds it, so this one leads to
        // kept/real.json under dir_.
        std::filesystem::create_symlink("kept/real.json", file_);
        SettingsStore store(file_);
        EXPECT_EQ(store.getInt("Language"), 1);
        store.setInt("Music", 0);
        store.flush();
        EXPECT_TRUE(std::filesystem::is_symlink(file_));
        EXPECT_EQ(std::filesystem::status(target).permissions() & perms::all, mode);
        // Opened by the target's own path, to prove that the change landed there.
        EXPECT_EQ(SettingsStore(target).getInt("Music", 1), 0);
    }
    std::filesystem::remove(file_);
    std::filesystem::remove(target);
    std::filesystem::create_symlink("kept/real.json", file_);
    // A write through the link killed midway left its temporary beside the target.
    const pid_t gone = ::fork();
    // The child exits at once and is then reaped, which yields the id of a process that no longer
    // runs. _exit skips the test program's own exit handlers in the child.
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // The name has to match the store's own pattern for temporaries: with process id 4242 it is
    // real.json.tmp-4242-0.
    const auto abandoned = target.parent_path() / ("real.json.tmp-" + std::to_string(gone) + "-0");
    std::ofstream(abandoned) << "{\"ints\":";
    // The unnamed store is destroyed at the end of this statement, so its change is written before
    // the checks run.
    SettingsStore(file_).setInt("Music", 1);
    EXPECT_FALSE(std::filesystem::exists(abandoned));
    EXPECT_TRUE(std::filesystem::is_symlink(file_));
    EXPECT_EQ(std::filesystem::status(target).permissions() & perms::all,
              perms::owner_read | perms::owner_write);
}

// A quit signal while a large file is parsed says nothing about the file: it is neither moved
// aside nor written over.
TEST_F(SettingsStoreTest, AQuitDuringTheParseLeavesTheFileAsItIs) {
    std::string text = "{\"ints\": {\"Language\": 2, \"later\": [";
    for (int i = 0; i < 20'000; ++i)
        text += "1,";
    text += "1]}}";
    writeRaw(text);
    // With a null new action, sigaction only reads the current one, which is kept to be restored
    // at the end.
    struct ::sigaction previous {};
    ::sigaction(SIGTERM, nullptr, &previous);
    // Must come before the raise, because the default action of SIGTERM would end the test
    // program. The signal is raised before the store is built, so the result does not depend on
    // hitting the parse at the right moment.
    installQuitSignals();
    ::raise(SIGTERM);
    {
        LogCapture capture(LogCapture::Echo::Quiet);
        SettingsStore store(file_);
        // Leaves a change pending, so that a store which wrongly wrote on destruction would alter
        // the file compared below.
        store.setInt("Music", 0);
        EXPECT_FALSE(store.writable());
        EXPECT_EQ(capture.count("Corrupt"), 0);
    }
    // Both the quit state and the handler belong to the whole process, so they are reset for the
    // tests that run after this one.
    clearQuitSignal();
    ::sigaction(SIGTERM, &previous, nullptr);
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"settings.json"});
    EXPECT_EQ(readRaw(file_), text);
}

// Changes are written by a thread of the store's own, so a burst of them costs the caller no
// disk wait; whatever happens, the last one is on disk once the store is gone or flushed,
// while other threads read and change it.
TEST_F(SettingsStoreTest, TheLastOfABurstOfChangesIsWrittenAtTheEnd) {
    for (int burst : {1, 2, 50}) {
        SCOPED_TRACE(burst);
        {
            // The scope ends without a flush(), so the destructor alone must bring the last change
            // to disk. The file of the previous round is still there, and a lost write would show
            // up as an older number.
            SettingsStore store(file_);
            for (int i = 1; i <= burst; ++i) {
                store.setInt("Language", i);
                store.setString("Last", std::to_string(i));
            }
        }
        SettingsStore reread(file_);
        EXPECT_EQ(reread.getInt("Language"), burst);
        EXPECT_EQ(reread.getString("Last"), std::to_string(burst));
        EXPECT_EQ(filesInDir(), std::vector<std::string>{"settings.json"});
    }
    SettingsStore store(file_);
    std::thread flusher([&] {
        for (int i = 0; i < 20; ++i)
            store.flush();
    });
    for (int i = 0; i < 200; ++i)
        store.setInt("Counter", i);
    // The thread uses the store by reference and must finish before the store goes. The flush
    // after the join comes later than every change, so 199 is on disk however the two threads
    // interleaved.
    flusher.join();
    store.flush();
    EXPECT_EQ(SettingsStore(file_).getInt("Counter"), 199);
}

TEST_F(SettingsStoreTest, WriteFailureIsLoggedAndTheValueKept) {
    // A regular file stands where the parent folder should be, so the write fails even for root,
    // which a permission error would not ensure.
    std::ofstream(dir_ / "not-a-folder") << "x";
    LogCapture capture(LogCapture::Echo::Quiet);
    SettingsStore store(dir_ / "not-a-folder" / "settings.json");
    store.setInt("Music", 0);
    store.flush();
    EXPECT_EQ(capture.count("Cannot write settings file"), 1);
    EXPECT_EQ(store.getInt("Music", 1), 0);
}

// A writer killed at any moment leaves the last complete file behind, never a torn one.
TEST_F(SettingsStoreTest, FileIsNeverCorruptWhenTheWriterIsKilled) {
    const unsigned seed = std::random_device{}();
    // A failure prints the seed, so the same delays can be tried again, though the exact moment of
    // each kill still depends on scheduling.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(1, 25);

    int last = 0;
    for (int round = 0; round < 25; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves the loop below, so it cannot run on into the rest of the
            // test; the SIGKILL ends it. Each child goes on from the counter on disk, which is why
            // the number may not fall from round to round.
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
        // Waits until the writer is really gone, so that the store opened next does not share the
        // file with it.
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        LogCapture capture(LogCapture::Echo::Quiet);
        SettingsStore store(file_);
        // Leaves out the first letter to match both "Corrupt" and "corrupt".
        EXPECT_EQ(capture.count("orrupt"), 0) << "round " << round;
        const int counter = store.getInt("counter");
        EXPECT_GE(counter, last) << "round " << round;
        // The first children may be killed before any write, and then there is no text yet.
        if (store.hasKey("text")) {
            const std::string text = store.getString("text");
            const int written = std::stoi(text.substr(text.find_first_not_of('x')));
            // A write can fall between the two calls in the child, so the file may hold text 8
            // with counter 7, but never a counter ahead of its text.
            EXPECT_TRUE(written == counter || written == counter + 1) << written << " " << counter;
            EXPECT_EQ(text.size() - std::to_string(written).size(),
                      static_cast<std::size_t>(500 + written % 300));
        }
        last = counter;
    }
    // Without this, the test would pass even if every child had been killed before its first
    // write.
    EXPECT_GT(last, 0) << "the writer never finished a write";
    // The parent's stores change nothing, so a temporary left by a killed child has to vanish
    // merely from opening and closing a store.
    for (const auto& name : filesInDir()) {
        EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
        EXPECT_EQ(name.find(".tmp-"), std::string::npos) << "stale temporary " << name;
    }
}

}  // namespace
}  // namespace bw
