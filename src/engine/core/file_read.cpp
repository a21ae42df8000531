#include "engine/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace bw {

namespace {

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

FileRead refused(std::string why) {
    FileRead r;
    r.status = FileRead::Status::Refused;
    r.error = std::move(why);
    return r;
}

}  // namespace

std::string describeSize(std::size_t bytes) {
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return std::to_string(bytes / (1024 * 1024)) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + " bytes";
}

FileRead readRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
    // Non-blocking, so that opening a FIFO with no writer returns at once instead of waiting.
    Fd in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (in.fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {};  // ENOTDIR: a file stands in its folder's place
        return refused(std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(in.fd, &st) != 0) return refused(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return refused("not a regular file");
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        return refused("larger than " + describeSize(maxBytes));

    FileRead r;
    r.status = FileRead::Status::Read;
    r.text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // The file may grow while it is read; what lies past the cap is refused, not cut off.
    char extra[4096];
    for (;;) {
        char* at = got < r.text.size() ? r.text.data() + got : extra;
        std::size_t room = got < r.text.size() ? r.text.size() - got : sizeof extra;
        ssize_t n = ::read(in.fd, at, room);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refused(std::strerror(errno));
        if (n == 0) break;
        if (at == extra) {
            if (got + static_cast<std::size_t>(n) > maxBytes)
                return refused("larger than " + describeSize(maxBytes));
            r.text.append(extra, static_cast<std::size_t>(n));
        }
        got += static_cast<std::size_t>(n);
    }
    r.text.resize(got);
    return r;
}

}  // namespace bw
