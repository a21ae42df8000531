#pragma once

#include <optional>
#include <string>

#include "platform/asset_catalogue.h"

namespace bw {

// The app's text files, by the paths of the catalogue's "texts" section.
class TextResources {
  public:
    // The catalogue must outlive this object.
    explicit TextResources(const AssetCatalogue& catalogue);

    // The file's text, or nothing when the path is unknown, the file is missing or unreadable,
    // or its contents are not UTF-8 text. Logs nothing: callers report the failure in their
    // own words.
    std::optional<std::string> load(const std::string& path) const;

  private:
    const AssetCatalogue* catalogue_;
};

// True when the bytes are valid UTF-8 without NUL characters.
bool isUtf8Text(const std::string& bytes);

}  // namespace bw
