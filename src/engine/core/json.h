#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace bw {

struct StringMapResult {
    std::optional<std::map<std::string, std::string>> map;
    std::string error;  // set when map is empty
};

// Parses a JSON object whose members are all strings. Never throws: malformed text, a value
// that is not an object, or a member that is not a string give no map and an error description.
StringMapResult parseStringMap(std::string_view text);

}  // namespace bw
