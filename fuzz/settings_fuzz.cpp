// The settings file as found on disk: any bytes load without a crash, and whatever loads is
// written back in a form that loads again to the same values.
#include <nlohmann/json.hpp>

#include "engine/core/settings_store.h"
#include "fuzz_support.h"

namespace {

// The keys the file names, read independently of the store.
std::vector<std::string> keysIn(std::string_view text) {
    std::vector<std::string> keys;
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return keys;
    for (const char* section : {"ints", "strings"}) {
        auto it = doc.find(section);
        if (it == doc.end() || !it->is_object()) continue;
        for (const auto& [key, value] : it->items())
            keys.push_back(key);
    }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bw::fuzz::checkJsonLimits(bw::fuzz::bytes(data, size));
    const bw::fuzz::LogLinesChecked logLines;
    static bw::fuzz::Scratch scratch;
    auto& log = bw::fuzz::quietLog();
    scratch.clear();
    log.clear();
    const std::string_view text = bw::fuzz::bytes(data, size);
    auto file = scratch.write("settings.json", text);

    bw::SettingsStore first(file);
    if (log.count("[error]") > 0) return 0;  // refused, moved aside: starts empty
    first.setInt("FuzzTouched", 1);          // writes the file back
    if (log.count("[error]") > 0) bw::fuzz::fail("cannot write back: " + log.lines().back());

    bw::SettingsStore second(file);
    if (log.count("[error]") > 0)
        bw::fuzz::fail("written file does not load: " + log.lines().back());
    for (const std::string& key : keysIn(text)) {
        if (first.getInt(key, -7) != second.getInt(key, -7) ||
            first.getString(key, "\x01") != second.getString(key, "\x01") ||
            first.hasKey(key) != second.hasKey(key))
            bw::fuzz::fail("\"" + key + "\" changed on the way through the disk");
    }
    return 0;
}
