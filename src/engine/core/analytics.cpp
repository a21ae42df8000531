/*
 * Turns calls from other threads into tasks that one background thread carries out in order, so
 * disk work stays off the callers. Each public call that needs the file builds a Task, pushes it
 * and raises queued_ under mutex_, then wakes run(), which takes the whole queue and passes its
 * tasks to write(). There a task becomes a dependency check, an emptying of the file or one JSON
 * line. flush() compares queued_ with finished_ to learn when earlier work is done.
 */
#include "engine/core/analytics.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace bw {

std::string toString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "Unknown";
}

AnalyticsClient::~AnalyticsClient() = default;

// The switch is tested in these helpers and not in FileAnalytics::logEvent, so an event passed
// straight to logEvent is queued even while recording is off.
void AnalyticsClient::logLevelStart(const std::string& levelName) {
    if (!recording()) return;
    logEvent(analytics::kEventLevelStart, {{analytics::kParamLevelName, levelName}});
}

void AnalyticsClient::logLevelEnd(const std::string& levelName) {
    if (!recording()) return;
    logEvent(analytics::kEventLevelEnd, {{analytics::kParamLevelName, levelName}});
}

void AnalyticsClient::logScreenView(const std::string& screenName, const std::string& screenClass) {
    if (!recording()) return;
    logEvent(analytics::kEventScreenView, {{analytics::kParamScreenName, screenName},
                                           {analytics::kParamScreenClass, screenClass}});
}

namespace {

// Splits the milliseconds into whole seconds and a remainder: 1746093600007 gives
// 2025-05-01T10:00:00 and 7, written as "2025-05-01T10:00:00.007Z".
std::string isoTime(std::int64_t unixMillis) {
    const std::time_t seconds = static_cast<std::time_t>(unixMillis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(unixMillis % 1000));
    return text;
}

}  // namespace

FileAnalytics::FileAnalytics(std::filesystem::path file)
    : file_(std::move(file)), out_(file_), thread_([this] { run(); }) {}

FileAnalytics::~FileAnalytics() {
    {
        // Set under the lock, so the change cannot fall between the writer's test of stop_ and its
        // going to sleep, where the wake-up would be lost.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void FileAnalytics::checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    Task task;
    // write() knows a check by its non-empty callback. An empty one is replaced by a no-op, or the
    // task would be written as an event without a name.
    task.check = done ? std::move(done) : [](DependencyStatus) {};
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
        ++queued_;
    }
    wake_.notify_one();
}

void FileAnalytics::logEvent(const std::string& name, const EventParams& params) {
    // The time is taken here on the calling thread, so a line shows when its event happened and
    // not when the writer reached it.
    Task task{name,
              params,
              std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count(),
              {}};
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
        ++queued_;
    }
    wake_.notify_one();
}

void FileAnalytics::clearLog() {
    Task task;
    task.clear = true;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
        ++queued_;
    }
    wake_.notify_one();
}

std::string FileAnalytics::defaultAppHandle() const {
    return "file:" + file_.string();
}

const std::filesystem::path& FileAnalytics::file() const {
    return file_;
}

void FileAnalytics::flush() {
    std::unique_lock lock(mutex_);
    // Fixes the goal at entry: with 5 queued and 3 finished it waits for 5, and later events do
    // not prolong the wait. Calling this from a check's callback would block forever, since that
    // runs on the thread that raises finished_.
    const std::uint64_t target = queued_;
    done_.wait(lock, [&] { return finished_ >= target; });
}

bool FileAnalytics::ensureOpen() {
    std::string error;
    if (out_.open(error)) return true;
    // The open is tried again for each task that needs it, but its failure is logged once in the
    // object's life.
    if (!reportedOpenFailure_) {
        reportedOpenFailure_ = true;
        logError("Analytics: cannot open " + file_.string() + " (" + error +
                 "); events are dropped");
    }
    return false;
}

bool FileAnalytics::appendWhole(const std::string& line) {
    const LineFile::Append a = out_.append(line);
    if (a.written) {
        if (failing_) logInfo("Analytics: writing to " + file_.string() + " again");
        failing_ = false;
        return true;
    }
    if (!failing_)
        logError("Analytics: cannot write to " + file_.string() + " (" + std::strerror(a.error) +
                 "); events are dropped until it can" +
                 (a.tornLeft ? "; a part of a line is left in it" : ""));
    failing_ = true;
    return false;
}

void FileAnalytics::write(const Task& task) {
    if (task.check) {
        task.check(ensureOpen() ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
        return;
    }
    if (task.clear) {
        std::string error;
        if (out_.clear(error))
            logInfo("Analytics: " + file_.string() + " and its previous file emptied");
        else
            logError("Analytics: cannot empty " + file_.string() + " (" + error + ")");
        return;
    }
    if (!ensureOpen()) return;
    nlohmann::ordered_json line;
    line["time"] = isoTime(task.unixMillis);
    line["event"] = task.name;
    // Set explicitly so that an event without parameters gets {} and not null.
    line["params"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : task.params)
        line["params"][key] = value;
    // Without indentation, and with line breaks inside strings escaped, an event stays on one
    // line. Invalid UTF-8 is replaced, because the default handler would throw on the writer
    // thread and end the program.
    appendWhole(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
}

void FileAnalytics::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) break;  // stop requested and all written
        std::deque<Task> batch;
        // Taking the whole queue lets callers go on adding tasks while this batch is written
        // without the lock.
        batch.swap(queue_);
        lock.unlock();
        for (const Task& task : batch)
            write(task);
        lock.lock();
        // Raised once per batch, after its last task, so flush() may also wait for later tasks
        // that share the batch.
        finished_ += batch.size();
        done_.notify_all();
    }
}

}  // namespace bw
