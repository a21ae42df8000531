#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bw {

// Replaces `file` with `data` so that a crash or power loss leaves either the old or the new
// contents, never a mix: write a temporary file beside it, fsync it, rename it over, fsync the
// folder. Creates missing folders. The file keeps the permissions it had; a new one gets
// newFileMode (less the umask). A symbolic link is written through: its final target is
// replaced, the link stays. On failure returns false and describes why in `error`.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view data,
                         std::string& error, mode_t newFileMode = 0644);

// How a written file takes its final name without replacing one: link(2) by default. Tests
// pass one that fails as it does on filesystems without hard links (FAT, some network folders).
using HardLink = int (*)(const char* existing, const char* newName);

// Writes `data` as a new file in `folder` the same way, under the first name that
// `nameFor(1)`, `nameFor(2)`, ... offers that no file has yet. An existing file is never
// replaced, even one that another process makes at the same moment. The written file, or
// nothing with the reason in `error`.
std::optional<std::filesystem::path> writeNewFileAtomically(
    const std::filesystem::path& folder,
    const std::function<std::filesystem::path(int attempt)>& nameFor, std::string_view data,
    std::string& error, HardLink hardLink = &::link);

// The file a chain of symbolic links from `file` ends at (perhaps not there yet); `file` itself
// when it is no link or the chain loops. writeFileAtomically writes there.
std::filesystem::path finalTarget(const std::filesystem::path& file);

// A temporary name beside `file` that no other process of ours uses at the same time:
// "<file>.tmp-<pid>-<n>".
std::filesystem::path temporarySibling(const std::filesystem::path& file);

// Removes the temporaries in `folder` that a writer killed mid-write left behind: names
// "<final>.tmp-<pid>-<n>" where ours(final) holds and no process <pid> lives any more. Those
// of a live process (perhaps writing right now) are kept. Returns how many went.
int removeAbandonedTemporaries(const std::filesystem::path& folder,
                               const std::function<bool(std::string_view finalName)>& ours);

}  // namespace bw
