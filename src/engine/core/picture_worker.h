#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/imaging.h"
#include "engine/core/picture.h"

namespace bw {

// Decodes picture files on a thread of its own, for a screen that shows many of them (an
// album's thumbnails). It touches nothing of the engine: requests go in, pixels come out, and
// the screen takes them on its own thread. Destroying it stops the thread; what was asked for
// and not decoded yet is dropped.
class PictureWorker {
  public:
    struct Request {
        std::uint64_t id = 0;
        std::filesystem::path file;
        Vec2 box;  // the pixels come out fitted inside it, keeping the picture's shape
    };
    struct Result {
        std::uint64_t id = 0;
        std::filesystem::path file;
        std::optional<PixelBuffer> pixels;  // nothing when it could not be decoded
        std::string error;
    };

    explicit PictureWorker(std::shared_ptr<PictureDecoder> decoder);
    ~PictureWorker();
    PictureWorker(const PictureWorker&) = delete;
    PictureWorker& operator=(const PictureWorker&) = delete;

    // What is still waiting gives way to these, decoded first to last. A request whose id is
    // being decoded right now is not asked again.
    void want(std::vector<Request> requests);
    // Everything decoded since the last call, in the order it was done.
    std::vector<Result> take();
    // Nothing waiting and nothing being decoded.
    bool idle() const;
    // Blocks until idle (a fixed-step run, which must repeat exactly).
    void waitIdle() const;
    // Files decoded so far.
    std::uint64_t decodedCount() const;

  private:
    void run();

    std::shared_ptr<PictureDecoder> decoder_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<Request> waiting_;
    std::optional<std::uint64_t> busyWith_;
    std::vector<Result> done_;
    std::uint64_t decoded_ = 0;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once everything above is ready
};

// Decodes file and shrinks it to fit inside box (never enlarges), averaging the pixels that
// each new pixel covers so that photos keep their detail. Nothing, with error, when the file
// cannot be read.
std::optional<PixelBuffer> decodeToFit(PictureDecoder& decoder, const std::filesystem::path& file,
                                       Vec2 box, std::string& error);

// pixels made width x height by averaging (both no larger than the source's).
PixelBuffer shrinkPixels(const PixelBuffer& pixels, int width, int height);

}  // namespace bw
