#include "engine/core/json.h"

#include <nlohmann/json.hpp>

namespace bw {

StringMapResult parseStringMap(std::string_view text) {
    StringMapResult result;
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        result.error = std::string("Malformed JSON: ") + e.what();
        return result;
    }
    if (!doc.is_object()) {
        result.error = std::string("JSON is not an object but ") + doc.type_name();
        return result;
    }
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
