#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

enum class LogLevel { Debug, Info, Warning, Error };

// Writes "[level] text" as one line to stderr (and to the log file, if one is set) and hands it
// to every live LogCapture. Safe to call from any thread.
void log(LogLevel level, std::string_view text);
void logDebug(std::string_view text);
void logInfo(std::string_view text);
void logWarning(std::string_view text);
void logError(std::string_view text);

// Lines below this level are not written to stderr or the file; captures still see them.
// The default is Info.
void setMinLogLevel(LogLevel level);

// Appends every later line to this file too; an empty path closes the file.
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
