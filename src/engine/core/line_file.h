#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace bw {

// An append-only file of whole lines that cannot grow without end: once a line would take it
// past rotateAt bytes, the file becomes "<file>.1" (replacing the older one) and a new file
// starts. A line that cannot be written whole (a full disk) is taken back, so the file only
// ever holds whole lines. Not thread-safe: one owner writes.
class LineFile {
  public:
    static constexpr std::size_t kRotateAt = 1024 * 1024;

    explicit LineFile(std::filesystem::path file, std::size_t rotateAt = kRotateAt,
                      mode_t newFileMode = 0600);
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    // Opens the file for appending (creating it and its folders) unless it is open; false with
    // errno's text in error.
    bool open(std::string& error);
    bool isOpen() const { return fd_ >= 0; }

    struct Append {
        bool written = false;
        int error = 0;          // errno of the failure
        bool tornLeft = false;  // part of the line stayed in the file (it could not be cut off)
    };
    // line ends with its '\n'.
    Append append(std::string_view line);

    // Empties the file and removes its previous one; appending goes on in the emptied file.
    // False with errno's text in error.
    bool clear(std::string& error);

    const std::filesystem::path& file() const { return file_; }
    // Where the file goes when it rotates.
    static std::filesystem::path previousOf(const std::filesystem::path& file);

  private:
    void reopenIfMoved();
    void rotate();

    std::filesystem::path file_;
    std::size_t rotateAt_;
    mode_t mode_;
    int fd_ = -1;
};

}  // namespace bw
