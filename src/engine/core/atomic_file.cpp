/*
 * Writes files so that a crash leaves no half-written contents under the final name. Both writers
 * fill and fsync a temporary file in the destination's folder, give it the final name in one step,
 * then fsync the folder. writeFileAtomically renames over what is there, while
 * writeNewFileAtomically links, which fails on a taken name. A process killed in between leaves
 * its temporary behind, and removeAbandonedTemporaries recognises it by its name and dead process
 * id.
 */
#include "engine/core/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace bw {
namespace {

// Reads errno, so it must run before a close or unlink can overwrite it; writeTemporary builds its
// messages ahead of the cleanup for that reason.
std::string errnoText(const char* what, const std::filesystem::path& p) {
    return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}

bool fsyncPath(const std::filesystem::path& p, int flags, std::string& error) {
    int fd = ::open(p.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        error = errnoText("cannot open", p);
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    if (!ok) error = errnoText("cannot fsync", p);
    ::close(fd);
    return ok;
}

std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

bool allDigits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::filesystem::path finalTarget(const std::filesystem::path& file) {
    std::filesystem::path p = file;
    // The hop limit ends a loop of links. A path that does not exist is no symlink either, so a
    // dangling link yields its missing target.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(p, ec))) return p;
        const std::filesystem::path next = std::filesystem::read_symlink(p, ec);
        if (ec) return p;
        // A relative link counts from the folder holding it, not from the working directory: /a/l
        // pointing to ../b/x gives /a/../b/x.
        p = next.is_absolute() ? next : folderOf(p) / next;
    }
    return file;
}

int removeAbandonedTemporaries(const std::filesystem::path& folder,
                               const std::function<bool(std::string_view finalName)>& ours) {
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // Searching from the right lets the final name contain ".tmp-" itself. For
        // save.json.tmp-4242-0, tmp is 9, rest is 4242-0 and dash is 4.
        const std::size_t tmp = name.rfind(".tmp-");
        if (tmp == std::string::npos || tmp == 0) continue;
        const std::string_view rest = std::string_view(name).substr(tmp + 5);
        const std::size_t dash = rest.find('-');
        // At most nine digits of process id pass, so stol below cannot overflow.
        if (dash == std::string_view::npos || !allDigits(rest.substr(0, dash)) ||
            !allDigits(rest.substr(dash + 1)) || dash > 9)
            continue;
        if (!ours(std::string_view(name).substr(0, tmp))) continue;
        const long pid = std::stol(std::string(rest.substr(0, dash)));
        // Signal 0 only probes. Just ESRCH proves the process gone; EPERM means it lives under
        // another user, so its file stays. An id of 0 would address the caller's own process
        // group.
        if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code removeError;
        if (std::filesystem::remove(entry.path(), removeError)) ++removed;
    }
    return removed;
}

std::filesystem::path temporarySibling(const std::filesystem::path& file) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path tmp = file;
    // += extends the file name, where / would add a path element. Staying in the same folder keeps
    // the later rename or link within one filesystem, and the counter separates threads of this
    // process.
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    return tmp;
}

namespace {

// Writes and flushes a temporary file beside `file`; its path, or nothing with the reason.
// A file that replaces another takes over its permissions (keepMode), so a user's chmod holds.
std::optional<std::filesystem::path> writeTemporary(const std::filesystem::path& file,
                                                    std::string_view data, std::string& error,
                                                    mode_t newFileMode,
                                                    std::optional<mode_t> keepMode) {
    std::error_code ec;
    std::filesystem::create_directories(folderOf(file), ec);
    const std::filesystem::path tmp = temporarySibling(file);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, newFileMode);
    if (fd < 0) {
        error = errnoText("cannot create", tmp);
        return std::nullopt;
    }
    // open() applies the umask to its mode but fchmod does not, so the old permissions come back
    // exactly.
    if (keepMode && ::fchmod(fd, *keepMode) != 0) {
        error = errnoText("cannot set the permissions of", tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return std::nullopt;
    }
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = errnoText("cannot write", tmp);
            ::close(fd);
            ::unlink(tmp.c_str());
            return std::nullopt;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the file gets its final name, or a power loss could
    // leave that name on partial contents.
    if (::fsync(fd) != 0) {
        error = errnoText("cannot fsync", tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return std::nullopt;
    }
    if (::close(fd) != 0) {
        error = errnoText("cannot close", tmp);
        ::unlink(tmp.c_str());
        return std::nullopt;
    }
    return tmp;
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& asked, std::string_view data,
                         std::string& error, mode_t newFileMode) {
    // Renaming over a link would swap the user's link for a plain file of its own.
    const std::filesystem::path file = finalTarget(asked);
    std::optional<mode_t> keepMode;
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) keepMode = st.st_mode & 07777;
    auto tmp = writeTemporary(file, data, error, newFileMode, keepMode);
    if (!tmp) return false;
    if (::rename(tmp->c_str(), file.c_str()) != 0) {
        error = errnoText("cannot rename onto", file);
        ::unlink(tmp->c_str());
        return false;
    }
    // The new name is an entry in the folder, which needs its own fsync. If this fails the result
    // is false, although the new contents already stand under the name.
    return fsyncPath(folderOf(file), O_RDONLY | O_DIRECTORY, error);
}

std::optional<std::filesystem::path> writeNewFileAtomically(
    const std::filesystem::path& folder,
    const std::function<std::filesystem::path(int attempt)>& nameFor, std::string_view data,
    std::string& error, HardLink hardLink) {
    auto tmp = writeTemporary(folder / nameFor(1), data, error, 0644, std::nullopt);
    if (!tmp) return std::nullopt;
    // link() refuses a name that exists, so two savers can never take the same one.
    constexpr int kMaxAttempts = 10000;
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        const std::filesystem::path target = folder / nameFor(attempt);
        // On success both names lead to the same finished file, so the temporary one can go.
        // EEXIST passes by the fallback and tries the next name.
        if (hardLink(tmp->c_str(), target.c_str()) == 0) {
            ::unlink(tmp->c_str());
            if (!fsyncPath(folder, O_RDONLY | O_DIRECTORY, error)) return std::nullopt;
            return target;
        }
        if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS) {
            // No hard links here (FAT, some network folders): reserve the name, then move in.
            int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0 && errno == EEXIST) continue;
            if (fd >= 0) {
                ::close(fd);
                // This replaces the empty file O_EXCL has just made here, and the target takes the
                // temporary's contents and mode.
                if (::rename(tmp->c_str(), target.c_str()) == 0) {
                    if (!fsyncPath(folder, O_RDONLY | O_DIRECTORY, error)) return std::nullopt;
                    return target;
                }
                ::unlink(target.c_str());
            }
        }
        if (errno != EEXIST) {
            error = errnoText("cannot create", target);
            ::unlink(tmp->c_str());
            return std::nullopt;
        }
    }
    error = "no free name in " + folder.string();
    ::unlink(tmp->c_str());
    return std::nullopt;
}

}  // namespace bw
