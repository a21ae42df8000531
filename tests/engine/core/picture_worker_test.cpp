#include "engine/core/picture_worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bw {
namespace {

// Pictures named by their size ("800x600"), one colour; each decode can be held until the
// test lets it go, and the files asked for are kept.
class HeldDecoder : public PictureDecoder {
  public:
    std::optional<PixelBuffer> decode(const std::filesystem::path& file, int, int,
                                      std::string& error) override {
        std::unique_lock lock(mutex_);
        asked_.push_back(file.filename().string());
        changed_.notify_all();
        changed_.wait(lock, [this] { return !holding_; });
        int w = 0, h = 0;
        if (std::sscanf(file.filename().c_str(), "%dx%d", &w, &h) != 2) {
            error = "cannot read " + file.string();
            return std::nullopt;
        }
        PixelBuffer pixels(w, h);
        std::fill(pixels.rgba.begin(), pixels.rgba.end(), std::uint8_t{200});
        return pixels;
    }
    void hold(bool on) {
        std::lock_guard lock(mutex_);
        holding_ = on;
        changed_.notify_all();
    }
    void waitAsked(std::size_t n) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return asked_.size() >= n; });
    }
    std::vector<std::string> asked() {
        std::lock_guard lock(mutex_);
        return asked_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool holding_ = false;
    std::vector<std::string> asked_;
};

PictureWorker::Request request(std::uint64_t id, const std::string& name) {
    return {id, name, {400.0f, 300.0f}};
}

// Pictures come back fitted into their box, in the order asked, off the asking thread; a
// file that cannot be read comes back with its reason.
TEST(PictureWorker, DecodesFittedInOrderAndReportsFailures) {
    auto decoder = std::make_shared<HeldDecoder>();
    PictureWorker worker(decoder);
    worker.want({request(1, "1600x900"), request(2, "200x100"), request(3, "broken")});
    worker.waitIdle();
    EXPECT_TRUE(worker.idle());
    std::vector<PictureWorker::Result> done = worker.take();
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(done[0].id, 1u);
    ASSERT_TRUE(done[0].pixels);
    EXPECT_EQ(done[0].pixels->width, 400);  // the box's width holds it
    EXPECT_EQ(done[0].pixels->height, 225);
    ASSERT_TRUE(done[1].pixels);
    EXPECT_EQ(done[1].pixels->width, 200);  // never enlarged
    EXPECT_FALSE(done[2].pixels);
    EXPECT_NE(done[2].error.find("broken"), std::string::npos);
    EXPECT_TRUE(worker.take().empty());
    EXPECT_EQ(worker.decodedCount(), 3u);
}

// A scroll changes what is near the view: what still waits gives way, and the picture being
// decoded is not asked for twice.
TEST(PictureWorker, NewWishesReplaceWhatWaits) {
    auto decoder = std::make_shared<HeldDecoder>();
    decoder->hold(true);
    PictureWorker worker(decoder);
    worker.want({request(1, "10x10"), request(2, "20x20"), request(3, "30x30")});
    decoder->waitAsked(1);
    worker.want({request(1, "10x10"), request(4, "40x40")});
    decoder->hold(false);
    worker.waitIdle();
    EXPECT_EQ(decoder->asked(), (std::vector<std::string>{"10x10", "40x40"}));
    EXPECT_EQ(worker.take().size(), 2u);
}

// The worker dies with its screen, also in the middle of a picture: that one is finished,
// what waited is dropped.
TEST(PictureWorker, StopsWhileBusy) {
    auto decoder = std::make_shared<HeldDecoder>();
    decoder->hold(true);
    std::thread release;
    {
        PictureWorker worker(decoder);
        worker.want({request(1, "10x10"), request(2, "20x20")});
        decoder->waitAsked(1);
        release = std::thread([decoder] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            decoder->hold(false);
        });
    }
    release.join();
    EXPECT_EQ(decoder->asked(), (std::vector<std::string>{"10x10"}));
}

// Shrinking averages what each new pixel covers: a fine checkerboard turns an even grey, not
// one of its two colours.
TEST(PictureWorker, ShrinkingAveragesThePixels) {
    PixelBuffer board(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint8_t* p = board.at(x, y);
            const std::uint8_t v = (x + y) % 2 ? 255 : 0;
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    PixelBuffer small = shrinkPixels(board, 4, 2);
    ASSERT_EQ(small.width, 4);
    ASSERT_EQ(small.height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_NEAR(small.at(x, y)[0], 128, 1) << x << "," << y;
            EXPECT_EQ(small.at(x, y)[3], 255);
        }
}

}  // namespace
}  // namespace bw
