/*
 * Turns messages into single bounded lines and hands each to the live captures, to stderr and to
 * an optional file. The other logging functions all end in log(), which formats the line first and
 * then delivers it under one process-wide mutex. That mutex is not recursive, so code that holds
 * it must let go before it logs, as logOnce and setLogFile do.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_set>

#include "engine/core/line_file.h"

namespace bw {
namespace {

// The captures are borrowed pointers: each LogCapture adds itself when built and removes itself
// when destroyed. The mutex guards their lines_ as well as the fields here.
struct LogState {
    std::mutex mutex;
    LogLevel minLevel = LogLevel::Info;
    std::unique_ptr<LineFile> file;
    bool fileFailing = false;  // said once on stderr until a line goes through again
    std::vector<LogCapture*> captures;
    // Hashes of the texts rather than the texts, so long messages take no more room; two texts
    // with equal hashes count as the same one.
    std::unordered_set<std::size_t> onceSeen;
};

// UTF-8 continuation bytes look like 10xxxxxx: 0xA9 & 0xC0 is 0x80, while the lead byte 0xC3 gives
// 0xC0.
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

void appendEscaped(std::string& out, char c) {
    static const char hex[] = "0123456789abcdef";
    switch (c) {
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            // The cast to unsigned char keeps the shift free of sign extension; 0x1b comes out as
            // "\x1b", from the digits at 1 and 11.
            out += "\\x";
            out += hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            out += hex[static_cast<unsigned char>(c) & 0xF];
    }
}

LogState& state() {
    // Built on first use, so logging already works while other files' static objects are being
    // initialised.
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

std::string formatLogLine(LogLevel level, std::string_view text) {
    std::string line;
    line += '[';
    line += toString(level);
    line += "] ";
    std::size_t i = 0;
    // Stops soon after the limit, so a huge text is not copied whole. The last escape can
    // overshoot by at most four bytes, and the size checks below rely on the line being over the
    // limit exactly when it must be cut.
    for (; i < text.size() && line.size() <= kMaxLogLineBytes; ++i) {
        const char c = text[i];
        // A newline or terminal escape from a file name or a device must not forge lines.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            appendEscaped(line, c);
        else
            line += c;
    }
    if (line.size() <= kMaxLogLineBytes) return line;
    // The size given is that of the text before escaping. For 5000 bytes the mark takes 29, so the
    // line is first cut to 1024 - 29 = 995.
    const std::string mark = " [... cut, " + std::to_string(text.size()) + " bytes in all]";
    line.resize(kMaxLogLineBytes - mark.size());
    // Cut at a character's start, so the line stays valid UTF-8.
    while (!line.empty() && isContinuationByte(line.back()))
        line.pop_back();
    // What is left above 0x7F is a lead byte without its tail, so it goes too. A character that
    // happened to end right at the cut is dropped the same way.
    if (!line.empty() && (static_cast<unsigned char>(line.back()) & 0x80)) line.pop_back();
    return line + mark;
}

void log(LogLevel level, std::string_view text) {
    const std::string line = formatLogLine(level, text);

    LogState& s = state();
    std::lock_guard lock(s.mutex);
    bool quiet = false;
    // Captures come before the level check, so they also see lines below the minimum. One Quiet
    // capture silences stderr for everybody, but not the file.
    for (LogCapture* capture : s.captures) {
        capture->lines_.push_back(line);
        quiet = quiet || capture->echo_ == LogCapture::Echo::Quiet;
    }
    if (level < s.minLevel) return;
    if (!quiet) {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }
    if (s.file && s.file->isOpen()) {
        const LineFile::Append a = s.file->append(line + '\n');
        // Written to stderr directly, because log() would lock the mutex this thread already
        // holds. fileFailing limits it to one message per run of failures.
        if (!a.written && !s.fileFailing)
            std::fprintf(stderr, "bindlewick: cannot write the log file %s (%s)%s\n",
                         s.file->file().c_str(), std::strerror(a.error),
                         a.tornLeft ? "; a part of a line is left in it" : "");
        s.fileFailing = !a.written;
    }
}

bool logOnce(LogLevel level, std::string_view text) {
    {
        // The inner block releases the mutex before log() takes it again.
        LogState& s = state();
        std::lock_guard lock(s.mutex);
        // Bounded: a run that meets endless different problems repeats some rather than grow.
        if (s.onceSeen.size() >= 10'000) s.onceSeen.clear();
        if (!s.onceSeen.insert(std::hash<std::string_view>{}(text)).second) return false;
    }
    log(level, text);
    return true;
}

// Seven problems give "subject: 7 problems: a; b; c; d; e; and 2 more". The finished line is what
// logOnce remembers, so a different count or a change among the first five is logged again.
bool logProblemsOnce(LogLevel level, std::string_view subject,
                     const std::vector<std::string>& problems) {
    if (problems.empty()) return false;
    constexpr std::size_t kShown = 5;
    std::string line(subject);
    line += ": ";
    if (problems.size() > 1) line += std::to_string(problems.size()) + " problems: ";
    for (std::size_t i = 0; i < problems.size() && i < kShown; ++i)
        line += (i ? "; " : "") + problems[i];
    if (problems.size() > kShown)
        line += "; and " + std::to_string(problems.size() - kShown) + " more";
    return logOnce(level, line);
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
    // The old file is closed before the new one is opened, so if opening fails, logging goes on
    // without a file.
    s.file.reset();
    s.fileFailing = false;
    if (file.empty()) return;
    // Readable by the user's other tools, as a log is; the analytics file is private.
    s.file = std::make_unique<LineFile>(file, LineFile::kRotateAt, 0644);
    std::string error;
    if (!s.file->open(error)) {
        // The file is dropped and the mutex released before logError, which needs the lock itself;
        // the message then reaches stderr and the captures only.
        s.file.reset();
        lock.unlock();
        logError("Cannot open log file " + file.string() + " (" + error + ")");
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
    // Removed by value rather than from the end, so captures may be destroyed in any order.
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
