#include "engine/core/line_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bw {

LineFile::LineFile(std::filesystem::path file, std::size_t rotateAt, mode_t newFileMode)
    : file_(std::move(file)), rotateAt_(rotateAt), mode_(newFileMode) {}

LineFile::~LineFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::filesystem::path LineFile::previousOf(const std::filesystem::path& file) {
    std::filesystem::path p = file;
    p += ".1";
    return p;
}

bool LineFile::open(std::string& error) {
    if (fd_ >= 0) return true;
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, mode_);
    if (fd_ < 0) error = std::strerror(errno);
    return fd_ >= 0;
}

// Another run on the same folder may have rotated the file away (or a person removed it):
// go on in the file that now has the name, not in the one that was moved.
void LineFile::reopenIfMoved() {
    struct stat held {};
    struct stat named {};
    if (::fstat(fd_, &held) != 0) return;
    if (::stat(file_.c_str(), &named) == 0 && named.st_ino == held.st_ino &&
        named.st_dev == held.st_dev)
        return;
    ::close(fd_);
    fd_ = -1;
    std::string ignored;
    open(ignored);
}

bool LineFile::clear(std::string& error) {
    if (!open(error)) return false;
    reopenIfMoved();
    if (::ftruncate(fd_, 0) != 0) {
        error = std::strerror(errno);
        return false;
    }
    std::error_code ec;
    std::filesystem::remove(previousOf(file_), ec);
    if (ec) error = ec.message();
    return !ec;
}

void LineFile::rotate() {
    if (::rename(file_.c_str(), previousOf(file_).c_str()) != 0) return;  // keep writing here
    ::close(fd_);
    fd_ = -1;
    std::string ignored;
    open(ignored);
}

LineFile::Append LineFile::append(std::string_view line) {
    Append result;
    if (fd_ < 0) {
        result.error = EBADF;
        return result;
    }
    reopenIfMoved();
    struct stat st {};
    bool sized = fd_ >= 0 && ::fstat(fd_, &st) == 0;
    if (sized && st.st_size > 0 && static_cast<std::size_t>(st.st_size) + line.size() > rotateAt_) {
        rotate();
        sized = fd_ >= 0 && ::fstat(fd_, &st) == 0;
    }
    if (fd_ < 0) {
        result.error = errno ? errno : EBADF;
        return result;
    }
    std::size_t done = 0;
    while (done < line.size()) {
        ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            result.error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    result.written = done == line.size();
    // Take the torn line back, so the next one starts on a line of its own.
    if (!result.written && done > 0)
        result.tornLeft = !(sized && ::ftruncate(fd_, st.st_size) == 0);
    return result;
}

}  // namespace bw
