/*
 * Plays the part of the cameras in tests, with pictures computed on demand instead of captured.
 * Opening a stream creates a state record that the service and the stream both hold: the stream
 * notes its plays, stops and end there, and unplugging reaches a live stream through it. The
 * settings are copied into a stream when it opens, so changing them affects later streams only. No
 * clock or thread is involved; reading a frame is what advances the picture.
 */
#include "engine/fakes/fake_cameras.h"

#include <algorithm>

#include "engine/core/log.h"

namespace bw {
namespace {

// The test card drawn once: a row of bars twice the width, so a frame's bars are the row read
// from an offset, and the strip's row. A frame is then row copies, whatever its size.
class TestPattern {
  public:
    TestPattern() = default;
    TestPattern(int w, int h) : width(w), height(h) {
        static constexpr std::uint8_t kBars[8][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255},
                                                     {0, 255, 0},     {255, 0, 255}, {255, 0, 0},
                                                     {0, 0, 255},     {0, 0, 0}};
        // Under the moving bars a strip that stays put, as on a test card, so a photo of the
        // picture can be recognised whatever the moment.
        static constexpr std::uint8_t kStrip[4][3] = {
            {0, 33, 76}, {255, 255, 255}, {50, 0, 106}, {19, 19, 19}};
        // At least 1, so a picture narrower than 8 pixels does not divide by zero below.
        const int barWidth = std::max(1, w / 8);
        const int stripWidth = std::max(1, w / 4);
        auto put = [](std::vector<std::uint8_t>& row, const std::uint8_t(&c)[3]) {
            row.insert(row.end(), {c[0], c[1], c[2], 255});
        };
        // Two widths, so a row read from the largest shift, width - 1, still ends inside the data.
        // At width 640 the bars are 80 wide and the pattern repeats exactly at 640.
        for (int x = 0; x < 2 * w; ++x)
            put(bars_, kBars[(x / barWidth) % 8]);
        // The last colour takes the leftover pixels: at width 10 the strips are 2 wide, and pixels
        // 8 and 9 stay in the fourth.
        for (int x = 0; x < w; ++x)
            put(strip_, kStrip[std::min(3, x / stripWidth)]);
    }

    // The frame with the bars moved left by shift pixels (0 <= shift < width).
    void shiftedInto(int shift, std::vector<std::uint8_t>& rgba) const {
        const std::size_t stride = static_cast<std::size_t>(width) * 4;
        rgba.resize(stride * static_cast<std::size_t>(height));
        // At height 480 the strip starts at row 360; below a height of 4 there is none.
        const int stripTop = height - height / 4;
        const std::uint8_t* barRow = bars_.data() + static_cast<std::size_t>(shift) * 4;
        for (int y = 0; y < height; ++y)
            std::copy_n(y >= stripTop ? strip_.data() : barRow, stride,
                        rgba.data() + stride * static_cast<std::size_t>(y));
    }

    int width = 0;
    int height = 0;

  private:
    std::vector<std::uint8_t> bars_;
    std::vector<std::uint8_t> strip_;
};

class FakeCameraStream : public CameraStream {
  public:
    FakeCameraStream(std::shared_ptr<FakeCameraService::StreamState> state, bool playFails,
                     int sizeAfterFrames)
        : state_(std::move(state)), playFails_(playFails), sizeAfterFrames_(sizeAfterFrames) {}
    // Stopping first counts a stop for a stream dropped while it plays. The record outlives the
    // stream, so a test can still read it.
    ~FakeCameraStream() override {
        stop();
        state_->destroyed = true;
    }

    void play() override {
        // A repeated call does not count as another play, and an unplugged stream stays stopped.
        if (state_->playing || state_->failed) return;
        // A refused start leaves the record as it was, so each further try is refused and logged
        // again.
        if (playFails_) {
            logError("Camera " + state_->name + ": cannot start the stream");
            return;
        }
        state_->playing = true;
        ++state_->plays;
    }
    void stop() override {
        if (!state_->playing) return;
        state_->playing = false;
        ++state_->stops;
    }
    bool isPlaying() const override { return state_->playing; }
    int width() const override { return sized() ? state_->width : 0; }
    int height() const override { return sized() ? state_->height : 0; }
    bool isVerticallyMirrored() const override { return state_->mirrored; }
    int rotationAngle() const override { return state_->angle; }
    std::uint64_t frameCounter() const override { return counter_; }

    // Each read while playing makes a new frame. A stopped stream gives its last picture again
    // under the same counter, and one that never played gives none. The frame carries its real
    // size even while width() and height() still report 0.
    bool latestFrame(CameraFrame& frame) override {
        if (state_->playing) ++counter_;
        if (counter_ == 0) return false;
        const int w = state_->width;
        const int h = state_->height;
        frame.width = w;
        frame.height = h;
        frame.counter = counter_;
        // The pattern is rebuilt only when the size changes; it starts at 0 x 0, so the first
        // frame builds it.
        if (pattern_.width != w || pattern_.height != h) pattern_ = TestPattern(w, h);
        // The bars are back at their start after width frames: at width 640, frame 641 has shift
        // 1.
        const int shift = static_cast<int>(counter_ % static_cast<std::uint64_t>(std::max(1, w)));
        pattern_.shiftedInto(shift, frame.rgba);
        return true;
    }

  private:
    // With 0 the size is known from the start; with 3 it shows once the third frame has been read.
    bool sized() const { return counter_ >= static_cast<std::uint64_t>(sizeAfterFrames_); }

    std::shared_ptr<FakeCameraService::StreamState> state_;
    bool playFails_;
    int sizeAfterFrames_;
    std::uint64_t counter_ = 0;
    TestPattern pattern_;
};

}  // namespace

std::vector<CameraDevice> FakeCameraService::devices() {
    return devices_;
}

std::unique_ptr<CameraStream> FakeCameraService::openStream(const std::string& name, int width,
                                                            int height) {
    // Noted before the checks, so refused openings are listed too.
    requests_.push_back({name, width, height});
    const bool known = std::any_of(devices_.begin(), devices_.end(),
                                   [&](const CameraDevice& d) { return d.name == name; });
    if (!known) {
        logError("Camera not found: " + name);
        return nullptr;
    }
    if (openFails_) {
        logError("Camera " + name + ": cannot open it: busy");
        return nullptr;
    }
    auto state = std::make_shared<StreamState>();
    state->name = name;
    // Each side is chosen by itself: with a set size of 1280 x 0, asking for 320 x 240 gives 1280
    // x 240.
    state->width = width_ > 0 ? width_ : (width > 0 ? width : 640);
    state->height = height_ > 0 ? height_ : (height > 0 ? height : 480);
    state->mirrored = mirrored_;
    state->angle = angle_;
    // Must come before the move below, which empties state.
    streams_.push_back(state);
    return std::make_unique<FakeCameraStream>(std::move(state), playFails_, sizeAfterFrames_);
}

void FakeCameraService::setDevices(std::vector<CameraDevice> devices) {
    devices_ = std::move(devices);
}

void FakeCameraService::setStreamProperties(int width, int height, bool mirrored, int angle) {
    width_ = width;
    height_ = height;
    mirrored_ = mirrored;
    angle_ = angle;
}

const std::vector<FakeCameraService::OpenRequest>& FakeCameraService::openRequests() const {
    return requests_;
}

void FakeCameraService::setOpenFails(bool fails) {
    openFails_ = fails;
}

void FakeCameraService::setPlayFails(bool fails) {
    playFails_ = fails;
}

void FakeCameraService::setSizeAfterFrames(int frames) {
    sizeAfterFrames_ = frames;
}

// Streams already gone or failed are passed over. Stops forced here are not added to stops, which
// counts only those made through the stream, and only a stream that was playing logs a line.
// Listing devices again does not revive the old streams.
void FakeCameraService::unplug() {
    devices_.clear();
    for (auto& s : streams_) {
        if (s->destroyed || s->failed) continue;
        s->failed = true;
        if (s->playing) {
            s->playing = false;
            logError("Camera " + s->name + ": the device went away");
        }
    }
}

// In order of opening, with the destroyed ones included; the pointers are to the live records, so
// later changes show through them.
std::vector<std::shared_ptr<const FakeCameraService::StreamState>> FakeCameraService::streams()
    const {
    return {streams_.begin(), streams_.end()};
}

int FakeCameraService::playingStreams() const {
    return static_cast<int>(std::count_if(streams_.begin(), streams_.end(), [](const auto& s) {
        return s->playing && !s->destroyed;
    }));
}

}  // namespace bw
