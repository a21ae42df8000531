/*
 * Parses JSON under limits on size and nesting, and reports the outcome as a status with a reason
 * instead of an exception. Files are read through readRegularFile and then take the same path as
 * text in memory. The string map parser builds on that path too, adding its own checks on the
 * document's shape.
 */
#include "engine/core/json.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/file_read.h"
#include "engine/core/quit_signal.h"

namespace bw {
namespace {

using nlohmann::json;

// Thrown from the parser's callback to stop it at once; the partial document unwinds.
struct StopParse {
    JsonRead::Status status;
    std::string why;
};

JsonRead refused(std::string why, JsonRead::Status status = JsonRead::Status::Refused) {
    JsonRead r;
    r.status = status;
    r.error = std::move(why);
    return r;
}

}  // namespace

JsonRead parseJson(std::string_view text, JsonLimits limits) {
    if (text.size() > limits.maxBytes)
        return refused("larger than " + describeSize(limits.maxBytes));
    std::size_t events = 0;
    // depth counts the containers around the event, so a new container sits at depth + 1.
    auto check = [&](int depth, json::parse_event_t event, json&) {
        // With maxDepth 2, "[[" passes at depths 0 and 1, while a third "[" arrives at depth 2 and
        // stops the parse before anything deeper is built.
        if ((event == json::parse_event_t::object_start ||
             event == json::parse_event_t::array_start) &&
            depth >= limits.maxDepth)
            throw StopParse{JsonRead::Status::Refused,
                            "nested deeper than " + std::to_string(limits.maxDepth)};
        // The quit signal is looked at once in 4096 events, so a long parse can end early at
        // little cost.
        if (++events % 4096 == 0 && quitSignalled())
            throw StopParse{JsonRead::Status::Stopped, "the app is quitting"};
        // True keeps the value; false would make the parser drop it from the document.
        return true;
    };
    JsonRead r;
    try {
        r.doc = json::parse(text, check);
    } catch (const StopParse& stop) {
        return refused(stop.why, stop.status);
    } catch (const std::exception& e) {
        return refused(std::string(kNotJson) + ": " + e.what());
    }
    r.status = JsonRead::Status::Parsed;
    return r;
}

JsonRead readJsonFile(const std::filesystem::path& file, JsonLimits limits) {
    // The byte cap is applied while reading as well, so an oversized file is refused before it is
    // parsed.
    FileRead read = readRegularFile(file, limits.maxBytes);
    if (read.status == FileRead::Status::Missing) {
        JsonRead r;
        r.status = JsonRead::Status::Missing;
        r.error = "missing";
        return r;
    }
    if (!read.ok()) return refused(read.error);
    return parseJson(read.text, limits);
}

// Counts nested containers: a bare number gives 0, "[]" gives 1. For {"a":[1]} the object at depth
// 0 gives 1, its array at depth 1 gives 2, and the number is skipped.
int jsonDepth(const json& doc) {
    // Iterative, so that measuring a deep document cannot overflow the stack either.
    int deepest = 0;
    std::vector<std::pair<const json*, int>> todo{{&doc, 0}};
    while (!todo.empty()) {
        auto [value, depth] = todo.back();
        todo.pop_back();
        if (!value->is_structured()) continue;
        deepest = std::max(deepest, depth + 1);
        for (const json& child : *value)
            todo.emplace_back(&child, depth + 1);
    }
    return deepest;
}

StringMapResult parseStringMap(std::string_view text) {
    StringMapResult result;
    JsonRead read = parseJson(text);
    if (!read.ok()) {
        const std::string_view why(read.error);
        // Drops kNotJson and the ": " after it, so the message does not say twice that the text is
        // malformed.
        result.error =
            "Malformed JSON: " +
            std::string(why.starts_with(kNotJson) ? why.substr(std::strlen(kNotJson) + 2) : why);
        return result;
    }
    const json& doc = read.doc;
    if (!doc.is_object()) {
        result.error = std::string("JSON is not an object but ") + doc.type_name();
        return result;
    }
    // Filled apart from the result and moved in at the end, so a member that is not a string
    // leaves no partial map behind.
    std::map<std::string, std::string> map;
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_string()) {
            result.error = "JSON member \"" + key + "\" is " + value.type_name() + ", not a string";
            return result;
        }
        map.emplace(key, value.get<std::string>());
    }
    result.map = std::move(map);
    return result;
}

}  // namespace bw
