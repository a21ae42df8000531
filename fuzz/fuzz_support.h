#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/json.h"
#include "engine/core/log.h"

namespace bw::fuzz {

inline std::string_view bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process's own for the files a parser reads, emptied before each input and
// removed at exit. It sits in the working directory (the fuzz build), never anywhere shared.
class Scratch {
  public:
    Scratch()
        : dir_(std::filesystem::current_path() / ("fuzz-scratch-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(dir_);
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    void clear() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dir_, ec))
            std::filesystem::remove_all(entry.path(), ec);
    }
    std::filesystem::path write(const std::string& name, std::string_view text) const {
        std::filesystem::path file = dir_ / name;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return file;
    }

  private:
    std::filesystem::path dir_;
};

// Keeps the parsers' log lines off stderr, where libFuzzer reports; the harness reads them.
inline LogCapture& quietLog() {
    static LogCapture capture(LogCapture::Echo::Quiet);
    return capture;
}

// A broken promise of the parser under test: libFuzzer keeps the input as a crash.
[[noreturn]] inline void fail(const std::string& why) {
    std::fprintf(stderr, "fuzz: %s\n", why.c_str());
    std::abort();
}

// What every reader of JSON promises: no document it hands on nests deeper than the limit,
// and one that does (as an unlimited parse sees it) is refused.
inline void checkJsonLimits(std::string_view text) {
    const JsonRead read = parseJson(text, {JsonLimits::kMaxDepth, text.size()});
    if (read.ok() && jsonDepth(read.doc) > JsonLimits::kMaxDepth)
        fail("parsed a document nested " + std::to_string(jsonDepth(read.doc)) + " deep");
    const auto unlimited = nlohmann::json::parse(text, nullptr, false);
    if (!unlimited.is_discarded() && jsonDepth(unlimited) > JsonLimits::kMaxDepth && read.ok())
        fail("accepted a document deeper than the limit");
}

// Checks, once the input is done however the harness returns, that no log line the parser
// wrote is longer than a log line may be.
struct LogLinesChecked {
    LogLinesChecked() { quietLog().clear(); }
    ~LogLinesChecked() {
        for (const std::string& line : quietLog().lines())
            if (line.size() > kMaxLogLineBytes)
                fail("a log line of " + std::to_string(line.size()) + " bytes");
    }
};

}  // namespace bw::fuzz
