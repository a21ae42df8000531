#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bw {

// The index of the assets folder, read from <assetsDir>/catalogue.json:
//   {"assets": {key: relpath}, "labels": {label: [key or relpath, ...]}, "texts": {textpath:
//   relpath}}
// Paths are relative to the assets folder; anything that would leave it ("..", absolute paths)
// is refused with a log line.
class AssetCatalogue {
  public:
    AssetCatalogue() = default;
    explicit AssetCatalogue(std::filesystem::path root);

    // Logs and gives an empty catalogue (still rooted at assetsDir) when the file is missing or
    // broken; a single bad entry is logged and skipped.
    static AssetCatalogue load(const std::filesystem::path& assetsDir);

    // A catalogue key, or else a plain relative path under the root; only existing regular
    // files resolve.
    std::optional<std::filesystem::path> resolve(const std::string& key) const;
    // The keys or relative paths of a labelled set, in catalogue order.
    std::optional<std::vector<std::string>> label(const std::string& label) const;
    // The file of a text resource path such as "fr/Translations/Translation".
    std::optional<std::filesystem::path> text(const std::string& path) const;
    // An asset's name: the file stem of its resolved path.
    std::optional<std::string> name(const std::string& key) const;

    const std::filesystem::path& root() const;

  private:
    std::filesystem::path root_;
    std::map<std::string, std::string> assets_;
    std::map<std::string, std::vector<std::string>> labels_;
    std::map<std::string, std::string> texts_;
};

// The assets folder: $BW_ASSETS if set; else the first of <exe dir>/../share/bindlewick (an
// install tree, wherever it was copied), <exe dir>/../assets and <exe dir>/assets that holds a
// catalogue.json; else the source tree's assets folder.
std::filesystem::path findAssetsDir();

// True for a non-empty relative path without ".." parts.
bool isContainedRelativePath(const std::string& path);

}  // namespace bw
