/*
 * Loads the settings into two maps on construction, answers reads from them and saves the whole
 * document after a change. save() encodes the maps on the caller's thread and leaves the text in
 * pending_, a slot for one text; writeLoop() takes it and writes the file without holding the
 * lock. The slot and its flags are shared under mutex_, while the maps stay with the caller's
 * thread and need no lock. Once writable_ is false, save() does nothing for the rest of the run.
 */
#include "engine/core/settings_store.h"

#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/atomic_file.h"
#include "engine/core/file_read.h"
#include "engine/core/json.h"
#include "engine/core/log.h"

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

// The value as it stood in the file, short enough for a log line.
std::string shown(const json& value) {
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    // A dump of 61 bytes becomes its first 57 and three dots, 60 in all.
    return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}

// A value held as a float is refused, even 3.0. Unsigned values are tested on their own, because
// one above the int64_t range would wrap when read as signed: 18446744073709551615 would pass as
// -1.
std::optional<int> asInt(const json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(v);
    }
    auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(v);
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {
    // Writes go through a link to its target, so their temporaries lie beside the target.
    const std::filesystem::path target = finalTarget(file_);
    const std::string name = target.filename().string();
    // A bare file name has no parent path, so "." stands in for it. The filter accepts this file's
    // name and no other.
    removeAbandonedTemporaries(target.has_parent_path() ? target.parent_path() : ".",
                               [&](std::string_view finalName) { return finalName == name; });
    load();
}

void SettingsStore::load() {
    FileRead read = readRegularFile(file_, kMaxFileBytes);
    // writable_ stays true here, so the first change creates the file.
    if (read.status == FileRead::Status::Missing) return;
    if (!read.ok()) {
        // Writing now would replace what could not be read: the language, the rating answers
        // and the first-start date would be lost.
        writable_ = false;
        logError("Cannot read settings file " + file_.string() + " (" + read.error +
                 "); it is left as it is, and settings changed in this run are not saved");
        return;
    }
    JsonRead parsed = parseJson(read.text, {JsonLimits::kMaxDepth, kMaxFileBytes});
    if (parsed.status == JsonRead::Status::Stopped) {
        writable_ = false;  // quitting: the file was not judged, so it is not replaced either
        return;
    }
    if (!parsed.ok()) {
        moveAside(parsed.error);
        return;
    }
    if (!parsed.doc.is_object()) {
        moveAside("not a JSON object");
        return;
    }
    readDocument(parsed.doc);
}

void SettingsStore::readDocument(const json& doc) {
    auto dropped = [this](const std::string& what, const json& value, const char* why) {
        logWarning("Settings file " + file_.string() + ": dropped " + what + " = " + shown(value) +
                   " (" + why + "); the other settings are kept");
    };
    for (const auto& [section, body] : doc.items()) {
        if (section != "ints" && section != "strings") {
            otherSections_[section] = body;  // another version's, kept for it
            continue;
        }
        if (!body.is_object()) {
            dropped("section \"" + section + "\"", body, "not an object");
            continue;
        }
        for (const auto& [key, value] : body.items()) {
            const std::string what = "\"" + key + "\"";
            if (section == "ints") {
                // This tests whether there is a value, not the value itself, so a stored 0 is
                // kept.
                if (auto v = asInt(value))
                    ints_[key] = *v;
                else
                    dropped(what, value, "not a whole number that fits an int");
            } else if (value.is_string()) {
                strings_[key] = value.get<std::string>();
            } else {
                dropped(what, value, "not a string");
            }
        }
    }
}

void SettingsStore::moveAside(const std::string& problem) {
    std::error_code ec;
    std::filesystem::path aside = file_;
    aside += ".corrupt-" + timestampNow();
    // A name already taken, as by a file moved aside in the same second, gets -2, then -3 and so
    // on. An error from exists() reads as false and ends the search.
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
        aside = file_;
        aside += ".corrupt-" + timestampNow() + "-" + std::to_string(n);
    }
    std::filesystem::rename(file_, aside, ec);
    if (ec) writable_ = false;  // cannot keep it aside, so it must not be written over
    logError("Corrupt settings file " + file_.string() + " (" + problem + "); kept as " +
             (ec ? std::string("it is, cannot move it: ") + ec.message() : aside.string()) +
             "; starting from defaults");
}

void SettingsStore::save() {
    if (!writable_) return;
    // Starting from the other sections writes them back along with the two built here.
    json doc = otherSections_;
    doc["ints"] = json::object();
    doc["strings"] = json::object();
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
    {
        std::lock_guard lock(mutex_);
        // Replaces a text the writer has not taken yet, so three quick changes may end in one
        // write that holds them all.
        pending_ = std::move(text);
        if (!writer_.joinable()) writer_ = std::thread([this] { writeLoop(); });
    }
    // flush() may be waiting on the same condition variable, and notify_one() could wake it
    // instead of the writer.
    changed_.notify_all();
}

void SettingsStore::writeLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return pending_ || stopping_; });
        if (!pending_) return;  // stopping with everything written
        std::string text = std::move(*pending_);
        pending_.reset();
        // Set before the lock is released; otherwise flush() could find the slot empty and return
        // while the text is still being written.
        writing_ = true;
        lock.unlock();
        std::error_code ec;
        // The write is skipped when the text equals the last one written and the file still has
        // its size. A missing file makes file_size() fail, so the text is written again. written_
        // starts empty, so the first text is written in any case.
        if (text != written_ || std::filesystem::file_size(file_, ec) != text.size() || ec) {
            std::string error;
            // Private to the user: the first-start date and the rating answers are nobody
            // else's.
            if (writeFileAtomically(file_, text, error, 0600)) {
                written_ = std::move(text);
            } else {
                logError("Cannot write settings file: " + error);
                // After a failure the next text is written even if it equals the one that last
                // succeeded.
                written_.clear();
            }
        }
        lock.lock();
        writing_ = false;
        // Wakes flush(). The loop tests pending_ before it sleeps, so a text saved during the
        // write is taken next.
        changed_.notify_all();
    }
}

void SettingsStore::flush() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !pending_ && !writing_; });
}

SettingsStore::~SettingsStore() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that it cannot fall between the writer's test and its sleep, which
        // would lose the wakeup and leave join() waiting.
        stopping_ = true;
    }
    changed_.notify_all();
    // The writer takes what is pending before it sees stopping_, so the last change is written.
    if (writer_.joinable()) writer_.join();
}

bool SettingsStore::hasKey(const std::string& key) const {
    return ints_.contains(key) || strings_.contains(key);
}

int SettingsStore::getInt(const std::string& key, int def) const {
    auto it = ints_.find(key);
    return it == ints_.end() ? def : it->second;
}

std::string SettingsStore::getString(const std::string& key, std::string def) const {
    auto it = strings_.find(key);
    return it == strings_.end() ? def : it->second;
}

void SettingsStore::setInt(const std::string& key, int value) {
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
    // Both erases run, and a key found in neither map causes no write.
    if (ints_.erase(key) + strings_.erase(key) > 0) save();
}

// otherSections_ is left alone, so those sections outlast this call.
void SettingsStore::deleteAll() {
    ints_.clear();
    strings_.clear();
    save();
}

const std::filesystem::path& SettingsStore::file() const {
    return file_;
}

}  // namespace bw
