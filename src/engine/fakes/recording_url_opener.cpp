/*
 * Records addresses in memory in call order, and in a file if one was given, then returns the
 * preset answer. A failed write is logged and does not change that answer.
 */
#include "engine/fakes/recording_url_opener.h"

#include <fstream>

#include "engine/core/log.h"

namespace bw {

RecordingUrlOpener::RecordingUrlOpener(std::optional<std::filesystem::path> file)
    : file_(std::move(file)) {}

bool RecordingUrlOpener::openUrl(const std::string& url) {
    urls_.push_back(url);
    if (file_) {
        std::error_code ec;
        if (file_->has_parent_path()) std::filesystem::create_directories(file_->parent_path(), ec);
        // Append mode keeps the lines of earlier calls and runs. A folder that could not be made
        // shows up as a failed stream below.
        std::ofstream out(*file_, std::ios::app);
        out << url << '\n';
        if (!out) logError("Cannot record opened URL in " + file_->string());
        logInfo("Opened URL (recorded): " + url);
    }
    return result_;
}

const std::vector<std::string>& RecordingUrlOpener::urls() const {
    return urls_;
}

void RecordingUrlOpener::setResult(bool result) {
    result_ = result;
}

}  // namespace bw
