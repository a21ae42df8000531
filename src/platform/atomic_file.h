#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace bw {

// Replaces `file` with `data` so that a crash or power loss leaves either the old or the new
// contents, never a mix: write a temporary file beside it, fsync it, rename it over, fsync the
// folder. Creates missing folders. On failure returns false and describes why in `error`.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view data,
                         std::string& error);

// The second half of the above for a temporary file written by someone else (an encoder that
// only writes to paths): fsync `tmp`, rename it to `file`, fsync the folder.
bool commitFileAtomically(const std::filesystem::path& tmp, const std::filesystem::path& file,
                          std::string& error);

// A temporary name beside `file` that no other process of ours uses at the same time.
std::filesystem::path temporarySibling(const std::filesystem::path& file);

}  // namespace bw
