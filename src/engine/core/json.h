#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace bw {

// Every JSON the app reads from a file goes through readJson, so that no file can nest deep
// enough to overflow the stack in the recursive copy, compare and dump that follow, nor be so
// large that reading it takes minutes and gigabytes.
struct JsonLimits {
    static constexpr int kMaxDepth = 64;
    static constexpr std::size_t kMaxBytes = 1024 * 1024;
    int maxDepth = kMaxDepth;          // arrays and objects inside one another
    std::size_t maxBytes = kMaxBytes;  // the text
};

inline constexpr const char* kNotJson = "not JSON";

struct JsonRead {
    enum class Status {
        Parsed,   // doc holds the document
        Missing,  // no such file (readJsonFile only)
        Refused,  // unreadable, too large, not JSON or too deep
        Stopped,  // a quit signal came first: says nothing about the file
    };
    Status status = Status::Refused;
    nlohmann::json doc;
    std::string error;  // why it was refused; kNotJson + ": ..." when the text is no JSON

    bool ok() const { return status == Status::Parsed; }
};

// Parses text within the limits. Never throws. A quit signal stops a long parse early.
JsonRead parseJson(std::string_view text, JsonLimits limits = {});
// Reads a regular file (never a FIFO or device) of at most limits.maxBytes, then parses it.
JsonRead readJsonFile(const std::filesystem::path& file, JsonLimits limits = {});

// How deeply arrays and objects nest in doc (a scalar is 0, [] is 1).
int jsonDepth(const nlohmann::json& doc);

struct StringMapResult {
    std::optional<std::map<std::string, std::string>> map;
    std::string error;  // set when map is empty
};

// Parses a JSON object whose members are all strings. Never throws: malformed text, a value
// that is not an object, or a member that is not a string give no map and an error description.
StringMapResult parseStringMap(std::string_view text);

}  // namespace bw
