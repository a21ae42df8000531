/*
 * Finds Video4Linux capture nodes, names them, and streams their pictures as RGBA frames. A
 * listing probes each node from V4l2Nodes and keeps those that answer as capture devices;
 * openStream lists again, matches by name and returns a stream whose size is already agreed but
 * which is not yet playing. From play() on, a reader thread per stream waits for data, converts it
 * and publishes the newest frame under a mutex, where latestFrame picks it up. Streams and probes
 * share one process-wide table of nodes held open here, so that a probe does not mistake our own
 * streaming for another program's.
 */
#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/log.h"
#include "engine/sdl/desktop_services.h"

namespace bw {
namespace {

constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

// The nodes this process streams from: they are busy because of us, which refuses nothing.
class OwnNodes {
  public:
    void add(const std::filesystem::path& node) {
        std::lock_guard lock(mutex_);
        // Counted rather than flagged: with two streams on one node, closing the first leaves a
        // count of 1 and the node still held.
        ++held_[node.string()];
    }
    void remove(const std::filesystem::path& node) {
        std::lock_guard lock(mutex_);
        auto it = held_.find(node.string());
        if (it != held_.end() && --it->second <= 0) held_.erase(it);
    }
    bool holds(const std::filesystem::path& node) const {
        std::lock_guard lock(mutex_);
        return held_.count(node.string()) != 0;
    }

  private:
    mutable std::mutex mutex_;
    std::map<std::string, int> held_;
};

OwnNodes& ownNodes() {
    static OwnNodes nodes;
    return nodes;
}

// Repeats a call that a signal interrupted, so that callers see -1 only for a real failure, with
// errno still set for them to inspect.
int xioctl(int fd, unsigned long request, void* arg) {
    int rc;
    do {
        rc = v4l2_ioctl(fd, request, arg);
    } while (rc == -1 && errno == EINTR);
    return rc;
}

// One camera. The caller's thread opens, plays and stops; the reader thread runs only between
// play() and the join in stop() or the next play(). Sizes and strides are set in open(), before
// that thread starts, so it reads them without the lock; just the published frame needs mutex_.
class V4l2Stream : public CameraStream {
  public:
    V4l2Stream(std::filesystem::path device, std::string name, int width, int height)
        : device_(std::move(device)),
          name_(std::move(name)),
          requestedWidth_(width),
          requestedHeight_(height) {}
    ~V4l2Stream() override { stop(); }
    V4l2Stream(const V4l2Stream&) = delete;
    V4l2Stream& operator=(const V4l2Stream&) = delete;

    // Opens the device and agrees on the format, so the size is known before playing.
    bool open() {
        fd_ = v4l2_open(device_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) {
            logError("Camera " + name_ + ": cannot open " + device_.string() + ": " +
                     std::strerror(errno));
            return false;
        }
        // From here on the node counts as ours, so each later failure leaves through
        // closeDevice(), which takes it off the table again.
        ownNodes().add(device_);
        v4l2_format fmt{};
        fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // Each side falls back by itself: a request of 1280 x 0 asks for 1280 x 480.
        fmt.fmt.pix.width =
            static_cast<__u32>(requestedWidth_ > 0 ? requestedWidth_ : kDefaultWidth);
        fmt.fmt.pix.height =
            static_cast<__u32>(requestedHeight_ > 0 ? requestedHeight_ : kDefaultHeight);
        fmt.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
        fmt.fmt.pix.field = V4L2_FIELD_ANY;
        if (xioctl(fd_, VIDIOC_S_FMT, &fmt) != 0) {
            logError("Camera " + name_ +
                     (errno == EBUSY ? " is busy: another program uses it"
                                     : ": cannot set its picture format: " +
                                           std::string(std::strerror(errno))));
            closeDevice();
            return false;
        }
        // The call may succeed and still change the request: the driver writes back the size and
        // format it settled on. So the format is checked again, and the size is taken from the
        // answer, not from what was asked.
        if (fmt.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24 || fmt.fmt.pix.width == 0 ||
            fmt.fmt.pix.height == 0) {
            logError("Camera " + name_ + ": cannot deliver RGB24 frames");
            closeDevice();
            return false;
        }
        width_ = static_cast<int>(fmt.fmt.pix.width);
        height_ = static_cast<int>(fmt.fmt.pix.height);
        // Rows may be padded, so the driver's stride wins when it is larger than the packed one.
        // At 640 x 480 the packed row is 1920 bytes, and the image at least 1920 * 480 = 921600.
        bytesPerLine_ =
            std::max<std::size_t>(fmt.fmt.pix.bytesperline, static_cast<std::size_t>(width_) * 3);
        imageBytes_ = std::max<std::size_t>(fmt.fmt.pix.sizeimage,
                                            bytesPerLine_ * static_cast<std::size_t>(height_));
        return true;
    }

    void play() override {
        if (playing_) return;
        // After an error the loop has ended but its thread is still joinable, and assigning a new
        // thread over it would terminate the program.
        if (thread_.joinable()) thread_.join();  // a reader that stopped on an error
        if (fd_ < 0 && !open()) return;
        // Set before the thread starts, since readLoop() leaves as soon as it finds this false.
        playing_ = true;
        thread_ = std::thread([this] { readLoop(); });
    }

    void stop() override {
        playing_ = false;
        // The join comes before the close because the reader still uses fd_; it may take up to one
        // select timeout, 100 ms.
        if (thread_.joinable()) thread_.join();
        // Closing releases the camera (and its light) until the next play().
        closeDevice();
    }

    bool isPlaying() const override { return playing_; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    bool isVerticallyMirrored() const override { return false; }
    int rotationAngle() const override { return 0; }
    std::uint64_t frameCounter() const override { return counter_; }

    // Copies the newest frame out under the lock. False only until the first frame arrives; after
    // stop() the last picture is still handed out, so callers tell new from old by the counter.
    bool latestFrame(CameraFrame& frame) override {
        std::lock_guard lock(mutex_);
        if (latest_.counter == 0) return false;
        frame.width = latest_.width;
        frame.height = latest_.height;
        frame.counter = latest_.counter;
        frame.rgba.assign(latest_.rgba.begin(), latest_.rgba.end());
        return true;
    }

  private:
    void closeDevice() {
        // Makes a second call harmless, which stop() from the destructor relies on, and keeps the
        // table's adds and removes in pairs.
        if (fd_ < 0) return;
        v4l2_close(fd_);
        fd_ = -1;
        ownNodes().remove(device_);
    }

    void readLoop() {
        std::vector<std::uint8_t> rgb(imageBytes_);
        CameraFrame next;
        while (playing_) {
            // The set and the timeout are built anew each pass because select() overwrites them.
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(fd_, &fds);
            timeval timeout{0, 100000};  // wake up now and then to see whether to stop
            const int ready = ::select(fd_ + 1, &fds, nullptr, nullptr, &timeout);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) {
                if (ready < 0) fail("select");
                continue;
            }
            const ssize_t n = v4l2_read(fd_, rgb.data(), rgb.size());
            if (n < 0) {
                // Non-blocking reads can find nothing even after select() reported data; that just
                // means waiting again.
                if (errno == EAGAIN || errno == EINTR) continue;
                fail("read");
                continue;
            }
            if (static_cast<std::size_t>(n) < bytesPerLine_ * static_cast<std::size_t>(height_)) {
                continue;  // a short frame: skip it rather than show garbage
            }
            // Converted before the lock is taken, so latestFrame() waits for no more than a swap.
            convert(rgb, next);
            std::lock_guard lock(mutex_);
            // Counting on from the published frame keeps numbers rising across stop() and play().
            // The swap hands the old frame's buffer back to next, to be reused for the following
            // picture.
            next.counter = latest_.counter + 1;
            std::swap(latest_, next);
            counter_ = latest_.counter;
        }
    }

    // Runs on the reader thread, which cannot join itself: it only clears the flag, ending the
    // loop, and leaves the join and the open device to play() or stop().
    void fail(const char* what) {
        logError("Camera " + name_ + ": " + what + " failed: " + std::strerror(errno));
        playing_ = false;
    }

    void convert(const std::vector<std::uint8_t>& rgb, CameraFrame& out) const {
        out.width = width_;
        out.height = height_;
        out.rgba.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
        std::uint8_t* dst = out.rgba.data();
        for (int y = 0; y < height_; ++y) {
            // Each row starts from the stride, which skips padding: with 640 pixels and 2048 bytes
            // per line, 1920 are read and 128 passed over. The output is packed, with opaque
            // alpha.
            const std::uint8_t* src = rgb.data() + bytesPerLine_ * static_cast<std::size_t>(y);
            for (int x = 0; x < width_; ++x) {
                *dst++ = src[0];
                *dst++ = src[1];
                *dst++ = src[2];
                *dst++ = 255;
                src += 3;
            }
        }
    }

    std::filesystem::path device_;
    std::string name_;
    int requestedWidth_;
    int requestedHeight_;
    // -1 while closed; play() opens the device again when it finds that.
    int fd_ = -1;
    int width_ = 0;
    int height_ = 0;
    std::size_t bytesPerLine_ = 0;
    std::size_t imageBytes_ = 0;
    std::atomic<bool> playing_{false};
    // Copy of latest_.counter that frameCounter() can read without taking the lock.
    std::atomic<std::uint64_t> counter_{0};
    std::mutex mutex_;
    CameraFrame latest_;
    std::thread thread_;
};

// The number in "video12", or -1 for other names.
int videoNumber(const std::string& name) {
    // A bare "video" has no number, and "video1a" fails the digit check below; both give -1.
    if (name.rfind("video", 0) != 0 || name.size() == 5) return -1;
    if (!std::all_of(name.begin() + 5, name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return -1;
    }
    return std::stoi(name.substr(5));
}

// Opens the node the plain way (enough to ask what it is, without libv4l2's set-up) and, for a
// camera, sets the format it already has: another program streaming from it answers busy.
VideoNodeAccess probe(const std::filesystem::path& node, std::string& cardName) {
    const int fd = ::open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const bool refused = errno == EACCES || errno == EPERM || errno == EBUSY;
        return refused ? VideoNodeAccess::Refused : VideoNodeAccess::Other;
    }
    VideoNodeAccess access = VideoNodeAccess::Other;
    v4l2_capability cap{};
    if (::ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0) {
        // When the driver fills in device_caps, that describes this node alone, while capabilities
        // covers the whole device.
        const __u32 caps =
            (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
        // Metadata and output nodes of the same camera are no use as a picture.
        if (caps & V4L2_CAP_VIDEO_CAPTURE) {
            access = VideoNodeAccess::Capture;
            cardName.assign(reinterpret_cast<const char*>(cap.card),
                            strnlen(reinterpret_cast<const char*>(cap.card), sizeof cap.card));
            v4l2_format fmt{};
            fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            // Asked first, since a node we stream from ourselves could answer busy and would then
            // drop out of the listing.
            if (!ownNodes().holds(node) && ::ioctl(fd, VIDIOC_G_FMT, &fmt) == 0 &&
                ::ioctl(fd, VIDIOC_S_FMT, &fmt) != 0 && errno == EBUSY)
                access = VideoNodeAccess::Refused;
        }
    }
    ::close(fd);
    return access;
}

}  // namespace

V4l2Nodes::V4l2Nodes(std::filesystem::path folder) : folder_(std::move(folder)) {}

V4l2Nodes V4l2Nodes::device(std::filesystem::path node) {
    // The parent folder is read before node is moved from.
    V4l2Nodes nodes(node.parent_path());
    nodes.device_ = std::move(node);
    return nodes;
}

std::vector<std::filesystem::path> V4l2Nodes::paths() const {
    std::error_code ec;
    // A fixed node is taken under whatever name it has, provided it exists; the folder is not
    // searched.
    if (device_) {
        if (std::filesystem::exists(*device_, ec)) return {*device_};
        return {};
    }
    // Keyed by number so that video2 comes before video10, which sorting by name would reverse.
    std::map<int, std::filesystem::path> nodes;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const int number = videoNumber(entry.path().filename().string());
        if (number >= 0) nodes[number] = entry.path();
    }
    std::vector<std::filesystem::path> paths;
    for (auto& [number, path] : nodes)
        paths.push_back(std::move(path));
    return paths;
}

VideoNodeAccess probeVideoNode(const std::filesystem::path& node) {
    std::string name;
    return probe(node, name);
}

std::vector<V4l2Device> listV4l2Devices(const V4l2Nodes& nodes) {
    std::vector<V4l2Device> devices;
    std::map<std::string, int> seen;
    for (const auto& path : nodes.paths()) {
        std::string name;
        if (probe(path, name) != VideoNodeAccess::Capture) continue;
        if (name.empty()) name = path.filename().string();
        // Later cameras of the same name get their node added: a second "Cam" on video2 becomes
        // "Cam (video2)". The count is kept under the bare name, and openStream() expects the name
        // as built here.
        if (seen[name]++ > 0) name += " (" + path.filename().string() + ")";
        devices.push_back({name, path});
    }
    return devices;
}

V4l2CameraService::V4l2CameraService(V4l2Nodes nodes) : nodes_(std::move(nodes)) {}

std::vector<CameraDevice> V4l2CameraService::devices() {
    std::vector<CameraDevice> result;
    // Desktop webcams look at the person in front of the screen.
    for (const auto& d : listV4l2Devices(nodes_))
        result.push_back({d.name, true});
    return result;
}

std::unique_ptr<CameraStream> V4l2CameraService::openStream(const std::string& name, int width,
                                                            int height) {
    for (const auto& d : listV4l2Devices(nodes_)) {
        if (d.name != name) continue;
        auto stream = std::make_unique<V4l2Stream>(d.path, d.name, width, height);
        // open() has already logged the reason.
        if (!stream->open()) return nullptr;
        return stream;
    }
    logError("Camera not found: " + name);
    return nullptr;
}

}  // namespace bw
