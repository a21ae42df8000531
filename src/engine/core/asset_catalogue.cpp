/*
 * Maps asset keys, labels and text paths to files under one root folder, and finds that folder.
 * load() reads catalogue.json into three maps, passing keys, paths and label members through
 * isContainedRelativePath() before keeping them. The lookups then join a stored path to root_ and
 * ask the disk each time whether a regular file is there, so an entry may be listed and still not
 * resolve. findAssetsDir() uses the presence of the same catalogue.json to recognise an assets
 * folder beside the executable.
 */
#include "engine/core/asset_catalogue.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/json.h"
#include "engine/core/log.h"

#ifndef BW_SOURCE_ASSETS
// Used when the build defines no folder; being relative, it depends on the working directory.
#define BW_SOURCE_ASSETS "assets"
#endif
// Where an installed binary's assets are, from the folder it is in.
#ifndef BW_INSTALLED_ASSETS
#define BW_INSTALLED_ASSETS "../share/bindlewick"
#endif

namespace bw {
namespace {

using nlohmann::json;

std::optional<std::filesystem::path> existingFile(const std::filesystem::path& p) {
    // The error_code overload makes an unreadable or missing path count as no file instead of
    // throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p;
    return std::nullopt;
}

}  // namespace

bool isContainedRelativePath(const std::string& path) {
    // System calls end a path at the first NUL, so the file opened would differ from the string
    // checked here.
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    const std::filesystem::path p(path);
    // On Windows a path such as "C:x" or "\x" is not absolute, yet joining it to the root would
    // replace all or part of that root.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Compares whole parts: "a..b/c" passes, while "a/../b" is refused although it would end
    // inside the folder.
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

AssetCatalogue::AssetCatalogue(std::filesystem::path root) : root_(std::move(root)) {}

AssetCatalogue AssetCatalogue::load(const std::filesystem::path& assetsDir) {
    // Rooted before anything is read, so after an early return plain relative paths still resolve.
    AssetCatalogue catalogue(assetsDir);
    const std::filesystem::path file = assetsDir / "catalogue.json";
    JsonRead read = readJsonFile(file);
    if (read.status == JsonRead::Status::Missing) {
        logError("Asset catalogue not found: " + file.string());
        return catalogue;
    }
    if (!read.ok()) {
        logError("Broken asset catalogue " + file.string() + ": " + read.error);
        return catalogue;
    }
    const json& doc = read.doc;
    if (!doc.is_object()) {
        logError("Broken asset catalogue " + file.string() + ": not a JSON object");
        return catalogue;
    }
    // All three sections are checked before one is read, so a section of the wrong type leaves the
    // catalogue empty, not half filled. An absent section is allowed.
    for (const char* section : {"assets", "labels", "texts"}) {
        if (doc.contains(section) && !doc[section].is_object()) {
            logError("Broken asset catalogue " + file.string() + ": \"" + section +
                     "\" is not an object");
            return catalogue;
        }
    }

    auto bad = [&](const std::string& what) {
        logError("Asset catalogue " + file.string() + ": skipping " + what);
    };
    auto readPaths = [&](const char* section, std::map<std::string, std::string>& into) {
        if (!doc.contains(section)) return;
        for (const auto& [key, value] : doc[section].items()) {
            if (!isContainedRelativePath(key)) {
                bad(std::string(section) + " key \"" + key + "\" (leaves the assets folder)");
            } else if (!value.is_string()) {
                bad(std::string(section) + " \"" + key + "\" (path is not a string)");
            } else if (!isContainedRelativePath(value.get<std::string>())) {
                bad(std::string(section) + " \"" + key + "\" (path leaves the assets folder)");
            } else {
                into[key] = value.get<std::string>();
            }
        }
    };
    readPaths("assets", catalogue.assets_);
    readPaths("texts", catalogue.texts_);

    if (doc.contains("labels")) {
        for (const auto& [label, members] : doc["labels"].items()) {
            if (!members.is_array()) {
                bad("label \"" + label + "\" (not an array)");
                continue;
            }
            // Bad members are left out but the label stays. If none is good, label() gives an
            // empty list, which differs from the nullopt of an unknown label.
            std::vector<std::string> keys;
            for (const auto& member : members) {
                if (member.is_string() && isContainedRelativePath(member.get<std::string>())) {
                    keys.push_back(member.get<std::string>());
                } else {
                    bad("a member of label \"" + label + "\": " + member.dump());
                }
            }
            catalogue.labels_[label] = std::move(keys);
        }
    }
    return catalogue;
}

std::optional<std::filesystem::path> AssetCatalogue::resolve(const std::string& key) const {
    // A catalogued key is final: if its file is missing the result is nullopt, with no second try
    // of the key as a plain path.
    if (auto it = assets_.find(key); it != assets_.end()) return existingFile(root_ / it->second);
    if (!isContainedRelativePath(key)) return std::nullopt;
    return existingFile(root_ / key);
}

std::optional<std::vector<std::string>> AssetCatalogue::label(const std::string& label) const {
    auto it = labels_.find(label);
    if (it == labels_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::filesystem::path> AssetCatalogue::text(const std::string& path) const {
    auto it = texts_.find(path);
    if (it == texts_.end()) return std::nullopt;
    return existingFile(root_ / it->second);
}

std::optional<std::string> AssetCatalogue::name(const std::string& key) const {
    auto path = resolve(key);
    if (!path) return std::nullopt;
    // Only the last extension goes: "pics/cat.big.png" gives "cat.big".
    return path->stem().string();
}

const std::filesystem::path& AssetCatalogue::root() const {
    return root_;
}

std::filesystem::path findAssetsDir() {
    // Taken as it is, without looking for a catalogue.json; an empty value counts as unset.
    if (const char* env = std::getenv("BW_ASSETS"); env != nullptr && *env != '\0') return env;
    std::error_code ec;
    // This link exists on Linux. Where it cannot be read, the search beside the executable is
    // skipped.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path dir = exe.parent_path();
        // An install tree first, so a copied tree runs on its own assets; then a build folder.
        for (const auto& candidate :
             {dir / BW_INSTALLED_ASSETS, dir / ".." / "assets", dir / "assets"}) {
            if (std::filesystem::is_regular_file(candidate / "catalogue.json", ec)) {
                // Folds the ".." away as text: from /opt/bin, "/opt/bin/../share/bindlewick"
                // becomes "/opt/share/bindlewick".
                return candidate.lexically_normal();
            }
        }
    }
    return BW_SOURCE_ASSETS;
}

}  // namespace bw
