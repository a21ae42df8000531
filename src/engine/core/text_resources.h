#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/core/asset_catalogue.h"

namespace bw {

// The app's text files, by the paths of the catalogue's "texts" section.
class TextResources {
  public:
    // No text the app reads comes near this; a larger file is refused, not read.
    static constexpr std::size_t kMaxBytes = 1024 * 1024;

    // The catalogue must outlive this object.
    explicit TextResources(const AssetCatalogue& catalogue);

    // The file's text, or nothing when the path is unknown, the file is missing, unreadable,
    // not a regular file or over kMaxBytes, or its contents are not UTF-8 text; then why, in
    // error. Logs nothing: callers report the failure in their own words.
    std::optional<std::string> load(const std::string& path, std::string* error = nullptr) const;

  private:
    const AssetCatalogue* catalogue_;
};

// True when the bytes are valid UTF-8 without NUL characters.
bool isUtf8Text(const std::string& bytes);

}  // namespace bw
