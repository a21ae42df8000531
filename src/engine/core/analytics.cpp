#include "engine/core/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

void AnalyticsClient::logLevelStart(const std::string& levelName) {
    logEvent(analytics::kEventLevelStart, {{analytics::kParamLevelName, levelName}});
}

void AnalyticsClient::logLevelEnd(const std::string& levelName) {
    logEvent(analytics::kEventLevelEnd, {{analytics::kParamLevelName, levelName}});
}

void AnalyticsClient::logScreenView(const std::string& screenName, const std::string& screenClass) {
    logEvent(analytics::kEventScreenView, {{analytics::kParamScreenName, screenName},
                                           {analytics::kParamScreenClass, screenClass}});
}

namespace {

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
    : file_(std::move(file)), thread_([this] { run(); }) {}

FileAnalytics::~FileAnalytics() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
    if (fd_ >= 0) ::close(fd_);
}

void FileAnalytics::checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    Task task;
    task.check = done ? std::move(done) : [](DependencyStatus) {};
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
        ++queued_;
    }
    wake_.notify_one();
}

void FileAnalytics::logEvent(const std::string& name, const EventParams& params) {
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

std::string FileAnalytics::defaultAppHandle() const {
    return "file:" + file_.string();
}

const std::filesystem::path& FileAnalytics::file() const {
    return file_;
}

void FileAnalytics::flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = queued_;
    done_.wait(lock, [&] { return finished_ >= target; });
}

bool FileAnalytics::ensureOpen() {
    if (fd_ >= 0) return true;
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0 && !reportedOpenFailure_) {
        reportedOpenFailure_ = true;
        logError("Analytics: cannot open " + file_.string() + " (" + std::strerror(errno) +
                 "); events are dropped");
    }
    return fd_ >= 0;
}

bool FileAnalytics::appendWhole(const std::string& line) {
    struct stat st {};
    const bool sized = ::fstat(fd_, &st) == 0;
    std::size_t done = 0;
    int error = 0;
    while (done < line.size()) {
        ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (done == line.size()) {
        if (failing_) logInfo("Analytics: writing to " + file_.string() + " again");
        failing_ = false;
        return true;
    }
    // Take the torn line back, so the next one starts on a line of its own.
    bool tornLeft = done > 0 && !(sized && ::ftruncate(fd_, st.st_size) == 0);
    if (!failing_)
        logError("Analytics: cannot write to " + file_.string() + " (" + std::strerror(error) +
                 "); events are dropped until it can" +
                 (tornLeft ? "; a part of a line is left in it" : ""));
    failing_ = true;
    return false;
}

void FileAnalytics::write(const Task& task) {
    if (task.check) {
        task.check(ensureOpen() ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
        return;
    }
    if (!ensureOpen()) return;
    nlohmann::ordered_json line;
    line["time"] = isoTime(task.unixMillis);
    line["event"] = task.name;
    line["params"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : task.params)
        line["params"][key] = value;
    appendWhole(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
}

void FileAnalytics::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) break;  // stop requested and all written
        std::deque<Task> batch;
        batch.swap(queue_);
        lock.unlock();
        for (const Task& task : batch)
            write(task);
        lock.lock();
        finished_ += batch.size();
        done_.notify_all();
    }
}

}  // namespace bw
