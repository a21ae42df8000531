#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace bw {

// The contents of a small file, read without ever blocking on a FIFO or a device.
struct FileRead {
    enum class Status {
        Read,     // text holds the whole file
        Missing,  // there is no such file
        Refused,  // not a regular file, over the size cap, or unreadable; error says which
    };
    Status status = Status::Missing;
    std::string text;
    std::string error;

    bool ok() const { return status == Status::Read; }
};

// Reads a regular file of at most maxBytes. Anything else (a FIFO, a device, a folder, a file
// over the cap, one that cannot be opened or read) is refused and left untouched.
FileRead readRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

// "1 MiB", "300 KiB", "12 bytes": a size for log lines.
std::string describeSize(std::size_t bytes);

}  // namespace bw
