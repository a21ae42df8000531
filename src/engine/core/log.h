#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

enum class LogLevel { Debug, Info, Warning, Error };

// One line is at most this long; longer text is cut and marked with its full size.
inline constexpr std::size_t kMaxLogLineBytes = 1024;

// Writes "[level] text" as one line to stderr (and to the log file, if one is set) and hands it
// to every live LogCapture. Control characters in text are escaped ("\n", "\x1b"), so text from
// outside cannot break or forge a line; a line over kMaxLogLineBytes is cut with a mark. Safe
// to call from any thread.
void log(LogLevel level, std::string_view text);
// The line log() writes for text.
std::string formatLogLine(LogLevel level, std::string_view text);
void logDebug(std::string_view text);
void logInfo(std::string_view text);
void logWarning(std::string_view text);
void logError(std::string_view text);

// Lines below this level are not written to stderr or the file; captures still see them.
// The default is Info.
void setMinLogLevel(LogLevel level);

// Logs text unless the same text was logged through here before in this run; true when it
// was written. For problems that come back at every visit (a broken content file).
bool logOnce(LogLevel level, std::string_view text);
// "subject: 3 problems: a; b; c", the first few and how many more, once per run (logOnce).
bool logProblemsOnce(LogLevel level, std::string_view subject,
                     const std::vector<std::string>& problems);

// Appends every later line to this file too; an empty path closes the file. The file rotates
// at 1 MiB into "<file>.1", keeping one previous file; a line that does not fit on the disk is
// taken back whole.
void setLogFile(const std::filesystem::path& file);

const char* toString(LogLevel level);

// While alive, collects every logged line ("[level] text"), from all threads. Captures nest.
class LogCapture {
  public:
    enum class Echo { ToStderr, Quiet };
    explicit LogCapture(Echo echo = Echo::ToStderr);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Read lines() once other threads have stopped logging; snapshot() copies under the lock.
    const std::vector<std::string>& lines() const;
    std::vector<std::string> snapshot() const;
    bool contains(std::string_view text) const;
    // Number of lines that contain the text.
    int count(std::string_view text) const;
    void clear();
    // The lines collected since the last take, leaving the capture empty; nothing is lost to
    // a line logged in between, as it could be with snapshot() then clear().
    std::vector<std::string> take();

  private:
    friend void log(LogLevel, std::string_view);
    Echo echo_;
    std::vector<std::string> lines_;
};

}  // namespace bw
