#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/line_file.h"

namespace bw {

namespace analytics {
// The client's own standard event and parameter names.
inline constexpr const char* kEventLevelStart = "level_start";
inline constexpr const char* kEventLevelEnd = "level_end";
inline constexpr const char* kEventScreenView = "screen_view";
inline constexpr const char* kParamLevelName = "level_name";
inline constexpr const char* kParamScreenName = "screen_name";
inline constexpr const char* kParamScreenClass = "screen_class";
}  // namespace analytics

enum class DependencyStatus { Available, UnavailableMissing, UnavailableOther };
std::string toString(DependencyStatus status);

using EventParams = std::vector<std::pair<std::string, std::string>>;

// Safe to call from any thread. Events carry only what the app passes: no device identifiers.
class AnalyticsClient {
  public:
    virtual ~AnalyticsClient();
    // `done` may run on another thread, and after this call has returned.
    virtual void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    virtual void logEvent(const std::string& name, const EventParams& params) = 0;
    virtual std::string defaultAppHandle() const = 0;
    // Forgets every event kept so far.
    virtual void clearLog() = 0;

    // The grown-up's switch: while off, the standard events below are not kept.
    void setRecording(bool on) { recording_ = on; }
    bool recording() const { return recording_; }

    // The standard events, in the client's own names.
    void logLevelStart(const std::string& levelName);
    void logLevelEnd(const std::string& levelName);
    void logScreenView(const std::string& screenName, const std::string& screenClass);

  private:
    std::atomic<bool> recording_{true};
};

// The settings-store switch for the activity log: 1 (the default) keeps it, 0 does not.
inline constexpr const char* kAnalyticsSwitchKey = "Analytics";

// Appends one JSON line per event to a file on this device, e.g.
//   {"time":"2025-05-01T10:00:00.000Z","event":"level_start","params":{"level_name":"Music"}}
// A background thread does the writing, so logEvent never waits for the disk; the destructor
// writes what is still queued and joins. A line that cannot be written whole (a full disk) is
// taken back, so the file only ever holds whole lines; the first failure is logged, and so is
// the recovery. At 1 MiB the file rotates into "<file>.1", keeping one previous file. Nothing
// is ever sent off the device.
class FileAnalytics : public AnalyticsClient {
  public:
    explicit FileAnalytics(std::filesystem::path file);
    ~FileAnalytics() override;
    FileAnalytics(const FileAnalytics&) = delete;
    FileAnalytics& operator=(const FileAnalytics&) = delete;

    // Available when the file can be opened for appending; completes on the writer thread.
    void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void logEvent(const std::string& name, const EventParams& params) override;
    std::string defaultAppHandle() const override;
    // Empties the file, after the events logged before it; on the writer thread.
    void clearLog() override;

    // Blocks until every event logged before this call is written and flushed.
    void flush();
    const std::filesystem::path& file() const;

  private:
    struct Task {
        std::string name;
        EventParams params;
        std::int64_t unixMillis = 0;
        std::function<void(DependencyStatus)> check;  // set for a dependency check
        bool clear = false;                           // empties the file
    };
    void run();
    bool ensureOpen();
    void write(const Task& task);
    bool appendWhole(const std::string& line);

    std::filesystem::path file_;
    LineFile out_;  // writer thread only
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Task> queue_;
    std::uint64_t queued_ = 0;
    std::uint64_t finished_ = 0;
    bool stop_ = false;
    // Writer thread only.
    bool reportedOpenFailure_ = false;
    bool failing_ = false;  // the last write failed; logged once until one succeeds
    std::thread thread_;    // last: starts after everything above exists
};

}  // namespace bw
