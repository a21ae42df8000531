#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace bw {

// Persistent integers and strings, kept in one JSON file:
//   {"ints": {"Music": 1}, "strings": {"AppVersion": "1.0.0"}}
// A key holds one value: setting it as an int drops a string of the same name and vice versa.
// Every change is written through to the disk atomically before the call returns. A missing
// file is an empty store; a corrupt one is logged, moved aside to
// "<file>.corrupt-<timestamp>" and the store starts empty. Main thread only.
class SettingsStore {
  public:
    explicit SettingsStore(std::filesystem::path file);

    bool hasKey(const std::string& key) const;
    // The default is returned for a missing key and for a key that holds the other type.
    int getInt(const std::string& key, int def = 0) const;
    std::string getString(const std::string& key, std::string def = {}) const;

    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    void deleteKey(const std::string& key);
    void deleteAll();

    const std::filesystem::path& file() const;

  private:
    void load();
    void save() const;

    std::filesystem::path file_;
    std::map<std::string, int> ints_;
    std::map<std::string, std::string> strings_;
};

}  // namespace bw
