/*
 * Finds the data folder among the command line arguments; the first --data-dir, in either form,
 * decides, even when its value is missing.
 */
#include "engine/core/services.h"

#include "engine/core/log.h"

namespace bw {

std::optional<std::filesystem::path> dataDirArgument(const std::vector<std::string>& args) {
    static const std::string kFlag = "--data-dir";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == kFlag) {
            if (i + 1 < args.size() && !args[i + 1].empty()) return args[i + 1];
            logError("--data-dir needs a folder");
            return std::nullopt;
        }
        // rfind() limited to position 0 is a prefix test: "--data-dir=/tmp/x" yields "/tmp/x".
        if (args[i].rfind(kFlag + "=", 0) == 0) {
            const std::string dir = args[i].substr(kFlag.size() + 1);
            if (!dir.empty()) return dir;
            logError("--data-dir needs a folder");
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace bw
