#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/device.h"

namespace bw {

// Opens nothing: records each address and, when given a file, appends it there as one line
// (and logs it), so automation can see what a run would have opened.
class RecordingUrlOpener : public UrlOpener {
  public:
    explicit RecordingUrlOpener(std::optional<std::filesystem::path> file = std::nullopt);
    bool openUrl(const std::string& url) override;

    const std::vector<std::string>& urls() const;
    // What openUrl answers; true unless set.
    void setResult(bool result);

  private:
    std::optional<std::filesystem::path> file_;
    std::vector<std::string> urls_;
    bool result_ = true;
};

}  // namespace bw
