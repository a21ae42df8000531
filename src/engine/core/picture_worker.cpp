/*
 * Decodes pictures on one background thread and shrinks them to the box they were asked for.
 * want() replaces the queue, run() takes requests from its front and decodes without the lock, and
 * take() collects the results. One mutex guards the queue, the id in progress, the results and the
 * count. The worker and waitIdle() callers wait on the same condition variable, which is why
 * notifications go to all.
 */
#include "engine/core/picture_worker.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bw {

// The thread starts inside the initialiser list, so the members that run() uses must be declared
// before thread_.
PictureWorker::PictureWorker(std::shared_ptr<PictureDecoder> decoder)
    : decoder_(std::move(decoder)), thread_([this] { run(); }) {}

PictureWorker::~PictureWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        waiting_.clear();
    }
    changed_.notify_all();
    // A decode in progress is not interrupted, so this can block until it finishes.
    thread_.join();
}

// Requests not yet begun are dropped unless they are in the new list. The one being decoded is
// left out, or it would be decoded twice.
void PictureWorker::want(std::vector<Request> requests) {
    {
        std::lock_guard lock(mutex_);
        waiting_.clear();
        for (Request& r : requests)
            if (r.id != busyWith_) waiting_.push_back(std::move(r));
    }
    // Needed for an empty list too: clearing the queue may be what waitIdle() is waiting for.
    changed_.notify_all();
}

std::vector<PictureWorker::Result> PictureWorker::take() {
    std::lock_guard lock(mutex_);
    // The exchange empties done_, so each result is handed out once.
    return std::exchange(done_, {});
}

bool PictureWorker::idle() const {
    std::lock_guard lock(mutex_);
    return waiting_.empty() && !busyWith_;
}

void PictureWorker::waitIdle() const {
    std::unique_lock lock(mutex_);
    // Also returns on shutdown, so true idleness is not certain afterwards.
    changed_.wait(lock, [this] { return (waiting_.empty() && !busyWith_) || stopping_; });
}

std::uint64_t PictureWorker::decodedCount() const {
    std::lock_guard lock(mutex_);
    return decoded_;
}

void PictureWorker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_) return;
        Request request = std::move(waiting_.front());
        waiting_.pop_front();
        // Set under the same lock as the pop, so idle() cannot see an empty queue while this
        // request is still to be decoded.
        busyWith_ = request.id;
        // Released for the slow part, so that want() and take() do not wait for a decode.
        lock.unlock();

        Result result{request.id, request.file, std::nullopt, {}};
        if (decoder_)
            result.pixels = decodeToFit(*decoder_, request.file, request.box, result.error);
        else
            result.error = "no picture decoder";

        lock.lock();
        // Cleared under the same lock that stores the result, so whoever sees the worker idle
        // finds the result in take(). Failed decodes are stored and counted as well.
        busyWith_.reset();
        ++decoded_;
        done_.push_back(std::move(result));
        changed_.notify_all();
    }
}

std::optional<PixelBuffer> decodeToFit(PictureDecoder& decoder, const std::filesystem::path& file,
                                       Vec2 box, std::string& error) {
    std::optional<PixelBuffer> full = decoder.decode(file, 0, 0, error);
    if (!full || full->width <= 0 || full->height <= 0) {
        // Only fills in a message when the decoder left none.
        if (full && error.empty()) error = file.string() + " holds no pixels";
        return std::nullopt;
    }
    // The cap of 1 means pictures are never enlarged. 4000 x 3000 in a box of 1000 x 1000 gives
    // 0.25, so 1000 x 750.
    const float scale = std::min(
        {box.x / static_cast<float>(full->width), box.y / static_cast<float>(full->height), 1.0f});
    if (scale >= 1.0f) return full;
    const int width = std::max(1, static_cast<int>(std::floor(full->width * scale)));
    const int height = std::max(1, static_cast<int>(std::floor(full->height * scale)));
    return shrinkPixels(*full, width, height);
}

PixelBuffer shrinkPixels(const PixelBuffer& pixels, int width, int height) {
    // Keeps each side between 1 and the source's side, so this only ever shrinks.
    width = std::clamp(width, 1, std::max(1, pixels.width));
    height = std::clamp(height, 1, std::max(1, pixels.height));
    PixelBuffer out(width, height);
    if (pixels.width <= 0 || pixels.height <= 0) return out;
    // Each new pixel averages the whole source pixels whose centres fall in its part.
    std::vector<int> columnStart(static_cast<std::size_t>(width) + 1);
    // Five columns shrunk to two give starts 0, 2, 5, so the parts are 2 and 3 wide. The extra
    // last entry closes the final part, and long long keeps the product from overflowing.
    for (int x = 0; x <= width; ++x)
        columnStart[static_cast<std::size_t>(x)] =
            static_cast<int>(static_cast<long long>(x) * pixels.width / width);
    // Each 32-bit sum has room for about 16.8 million source pixels of value 255.
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        const int y0 = static_cast<int>(static_cast<long long>(y) * pixels.height / height);
        const int y1 = std::max(
            y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * pixels.height / height));
        std::fill(sums.begin(), sums.end(), 0u);
        // Goes through the source row by row, in memory order, adding to all the new row's sums at
        // once.
        for (int sy = y0; sy < y1; ++sy) {
            const std::uint8_t* row = pixels.at(0, sy);
            for (int x = 0; x < width; ++x) {
                const int x0 = columnStart[static_cast<std::size_t>(x)];
                const int x1 = std::max(x0 + 1, columnStart[static_cast<std::size_t>(x) + 1]);
                std::uint32_t* sum = &sums[static_cast<std::size_t>(x) * 4];
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint8_t* p = row + static_cast<std::size_t>(sx) * 4;
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                    sum[3] += p[3];
                }
            }
        }
        for (int x = 0; x < width; ++x) {
            const int x0 = columnStart[static_cast<std::size_t>(x)];
            const int x1 = std::max(x0 + 1, columnStart[static_cast<std::size_t>(x) + 1]);
            const auto count = static_cast<std::uint32_t>((x1 - x0) * (y1 - y0));
            const std::uint32_t* sum = &sums[static_cast<std::size_t>(x) * 4];
            std::uint8_t* o = out.at(x, y);
            // Adding half the count rounds to nearest: a sum of 7 over 4 pixels gives (7 + 2) / 4
            // = 2, where plain division gives 1.
            for (int c = 0; c < 4; ++c)
                o[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
        }
    }
    return out;
}

}  // namespace bw
