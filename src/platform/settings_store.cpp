/*
 * Keeps integer and string settings in memory and mirrors them in one JSON file. Construction
 * clears leftover temporary files and loads the settings; after that reads are answered from the
 * two maps, and a change writes the whole file again by atomic replacement. Setting a key under
 * one type removes it from the other. A file that cannot be understood is moved aside and the
 * store starts empty. A failed write is only logged, and memory keeps the new value.
 */
#include "platform/settings_store.h"

#include <signal.h>

#include <cerrno>
#include <ctime>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/atomic_file.h"
#include "platform/log.h"

namespace bw {
namespace {

using nlohmann::json;

std::string timestampNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Temporary files of writers that died mid-write (see writeFileAtomically) would pile up.
void removeStaleTemporaries(const std::filesystem::path& file) {
    std::error_code ec;
    // A bare file name has an empty parent path, which cannot be listed, so the current folder
    // stands in.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const std::string prefix = file.filename().string() + ".tmp-";
    // With the error code, a folder that does not exist yet gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        // Parsing stops at the first non-digit, and a name without a number gives 0. That must not
        // reach kill, where 0 means the caller's own process group.
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        // Signal 0 sends nothing and only asks whether the process exists. Failing with another
        // error, such as EPERM, means it is alive under another user, so its file stays.
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::filesystem::remove(entry.path(), ec);
        }
    }
}

// Returns an empty string when the document has the expected shape, else what is wrong.
std::string readDocument(const json& doc, std::map<std::string, int>& ints,
                         std::map<std::string, std::string>& strings) {
    if (!doc.is_object()) return "not a JSON object";
    // A missing section is fine and simply adds nothing.
    if (auto it = doc.find("ints"); it != doc.end()) {
        if (!it->is_object()) return "\"ints\" is not an object";
        for (const auto& [key, value] : it->items()) {
            if (!value.is_number_integer()) return "int \"" + key + "\" is not an integer";
            // Checked as unsigned first, because a huge value turns negative when read as signed:
            // 18446744073709551615 would become -1 and pass the range test below.
            const bool tooBig = value.is_number_unsigned() &&
                                value.get<std::uint64_t>() > std::numeric_limits<int>::max();
            const auto v = value.get<std::int64_t>();
            if (tooBig || v < std::numeric_limits<int>::min() ||
                v > std::numeric_limits<int>::max()) {
                return "int \"" + key + "\" is out of range";
            }
            // Entries are stored as they are read, so a later bad one leaves the maps half filled;
            // load() clears them in that case.
            ints[key] = static_cast<int>(v);
        }
    }
    if (auto it = doc.find("strings"); it != doc.end()) {
        if (!it->is_object()) return "\"strings\" is not an object";
        for (const auto& [key, value] : it->items()) {
            if (!value.is_string()) return "string \"" + key + "\" is not a string";
            strings[key] = value.get<std::string>();
        }
    }
    return {};
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {
    removeStaleTemporaries(file_);
    load();
}

void SettingsStore::load() {
    std::error_code ec;
    // No file is the normal first start and is not logged.
    if (!std::filesystem::exists(file_, ec)) return;

    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        // A file that cannot be opened is not taken for corrupt and stays where it is.
        logError("Cannot read settings file " + file_.string() + "; starting from defaults");
        return;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    in.close();

    std::string problem;
    // Malformed text, an empty file included, throws from parse; a wrong shape comes back as a
    // message. Both end up in problem.
    try {
        json doc = json::parse(buffer.str());
        problem = readDocument(doc, ints_, strings_);
    } catch (const std::exception& e) {
        problem = e.what();
    }
    if (problem.empty()) return;

    ints_.clear();
    strings_.clear();
    std::filesystem::path aside = file_;
    aside += ".corrupt-" + timestampNow();
    // A second corrupt file within the same second would take the first one's name, so it gets
    // "-2", then "-3" and so on.
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
        aside = file_;
        aside += ".corrupt-" + timestampNow() + "-" + std::to_string(n);
    }
    // A successful rename clears ec, so the message below reports on the move alone and not on the
    // earlier exists calls.
    std::filesystem::rename(file_, aside, ec);
    logError("Corrupt settings file " + file_.string() + " (" + problem + "); kept as " +
             (ec ? std::string("nothing, cannot move it: ") + ec.message() : aside.string()) +
             "; starting from defaults");
}

void SettingsStore::save() const {
    // Both sections are written even when empty, so an empty store still yields a document that
    // readDocument accepts.
    json doc = {{"ints", json::object()}, {"strings", json::object()}};
    for (const auto& [key, value] : ints_)
        doc["ints"][key] = value;
    for (const auto& [key, value] : strings_)
        doc["strings"][key] = value;
    std::string text;
    try {
        // Invalid UTF-8 in a string is replaced rather than refused, so the file stays writable.
        text = doc.dump(2, ' ', false, json::error_handler_t::replace);
    } catch (const std::exception& e) {
        logError(std::string("Cannot encode settings: ") + e.what());
        return;
    }
    text += '\n';
    std::string error;
    if (!writeFileAtomically(file_, text, error)) {
        logError("Cannot write settings file: " + error);
    }
}

bool SettingsStore::hasKey(const std::string& key) const {
    return ints_.contains(key) || strings_.contains(key);
}

// There is no conversion between types: a key held as a string gives def here, though hasKey says
// true.
int SettingsStore::getInt(const std::string& key, int def) const {
    auto it = ints_.find(key);
    return it == ints_.end() ? def : it->second;
}

std::string SettingsStore::getString(const std::string& key, std::string def) const {
    auto it = strings_.find(key);
    return it == strings_.end() ? def : it->second;
}

void SettingsStore::setInt(const std::string& key, int value) {
    // Erasing the string first stops an old value from answering getString once the key has become
    // an integer.
    strings_.erase(key);
    ints_[key] = value;
    save();
}

void SettingsStore::setString(const std::string& key, const std::string& value) {
    ints_.erase(key);
    strings_[key] = value;
    save();
}

void SettingsStore::deleteKey(const std::string& key) {
    // The sum makes both erases run, where a logical or would stop after the first success. An
    // unknown key gives 0 and writes nothing.
    if (ints_.erase(key) + strings_.erase(key) > 0) save();
}

void SettingsStore::deleteAll() {
    ints_.clear();
    strings_.clear();
    // The file is not removed but rewritten with two empty sections.
    save();
}

const std::filesystem::path& SettingsStore::file() const {
    return file_;
}

}  // namespace bw
