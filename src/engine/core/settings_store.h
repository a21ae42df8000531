#pragma once

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

namespace bw {

// Persistent integers and strings, kept in one JSON file:
//   {"ints": {"Music": 1}, "strings": {"AppVersion": "1.0.0"}}
// A key holds one value: setting it as an int drops a string of the same name and vice versa.
// Every change is written to the disk atomically by a writer thread, so that the fsyncs do not
// hold up a frame: it writes the latest state, skipping those a newer one replaced before its
// turn. flush() and the destructor wait until the latest is on disk. The file keeps its
// permissions (a new one is made 600). A missing file is an empty store. A file that
// is not JSON is logged, moved aside to "<file>.corrupt-<timestamp>" and the store starts
// empty. A value of the wrong type is dropped with a log line naming it, the other keys stay;
// sections other than "ints" and "strings" are kept as they are. A file that cannot be read
// (permissions, an I/O error, a FIFO or device in its place, over kMaxFileBytes) is logged and
// left alone: nothing is written over it in this run. Main thread only.
class SettingsStore {
  public:
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    explicit SettingsStore(std::filesystem::path file);
    // Waits for the last change to be written.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool hasKey(const std::string& key) const;
    // The default is returned for a missing key and for a key that holds the other type.
    int getInt(const std::string& key, int def = 0) const;
    std::string getString(const std::string& key, std::string def = {}) const;

    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    void deleteKey(const std::string& key);
    void deleteAll();

    const std::filesystem::path& file() const;
    // False when the file could not be read, so changes stay in memory for this run.
    bool writable() const { return writable_; }
    // Returns once every change made so far is on disk (or its failure logged).
    void flush();

  private:
    void load();
    void readDocument(const nlohmann::json& doc);
    void moveAside(const std::string& problem);
    void save();
    void writeLoop();

    std::filesystem::path file_;
    std::map<std::string, int> ints_;
    std::map<std::string, std::string> strings_;
    nlohmann::json otherSections_ = nlohmann::json::object();
    bool writable_ = true;

    // Shared with the writer thread, under mutex_.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::string> pending_;  // the latest text, not yet taken by the writer
    bool writing_ = false;
    bool stopping_ = false;
    // The writer's own: what it last wrote. The same text again, with the file still there,
    // is not written (and synced to disk) a second time.
    std::string written_;
    std::thread writer_;  // started by the first change
};

}  // namespace bw
