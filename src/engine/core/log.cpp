#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace bw {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel minLevel = LogLevel::Info;
    std::ofstream file;
    std::vector<LogCapture*> captures;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

const char* toString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void log(LogLevel level, std::string_view text) {
    std::string line;
    line.reserve(text.size() + 12);
    line += '[';
    line += toString(level);
    line += "] ";
    line += text;

    LogState& s = state();
    std::lock_guard lock(s.mutex);
    bool quiet = false;
    for (LogCapture* capture : s.captures) {
        capture->lines_.push_back(line);
        quiet = quiet || capture->echo_ == LogCapture::Echo::Quiet;
    }
    if (level < s.minLevel) return;
    if (!quiet) {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }
    if (s.file.is_open()) {
        s.file << line << '\n';
        s.file.flush();
    }
}

void logDebug(std::string_view text) {
    log(LogLevel::Debug, text);
}
void logInfo(std::string_view text) {
    log(LogLevel::Info, text);
}
void logWarning(std::string_view text) {
    log(LogLevel::Warning, text);
}
void logError(std::string_view text) {
    log(LogLevel::Error, text);
}

void setMinLogLevel(LogLevel level) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.minLevel = level;
}

void setLogFile(const std::filesystem::path& file) {
    LogState& s = state();
    std::unique_lock lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    if (file.empty()) return;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    s.file.open(file, std::ios::app);
    if (!s.file.is_open()) {
        lock.unlock();
        logError("Cannot open log file " + file.string());
    }
}

LogCapture::LogCapture(Echo echo) : echo_(echo) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::erase(s.captures, this);
}

const std::vector<std::string>& LogCapture::lines() const {
    return lines_;
}

std::vector<std::string> LogCapture::snapshot() const {
    std::lock_guard lock(state().mutex);
    return lines_;
}

bool LogCapture::contains(std::string_view text) const {
    return count(text) > 0;
}

int LogCapture::count(std::string_view text) const {
    std::lock_guard lock(state().mutex);
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
        return l.find(text) != std::string::npos;
    }));
}

void LogCapture::clear() {
    std::lock_guard lock(state().mutex);
    lines_.clear();
}

std::vector<std::string> LogCapture::take() {
    std::lock_guard lock(state().mutex);
    std::vector<std::string> out;
    out.swap(lines_);
    return out;
}

}  // namespace bw
