#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/device.h"
#include "engine/fakes/recording_gallery.h"

namespace bw::testing {

// Holds every save until the test lets it go (or five seconds pass), then saves as the
// recording gallery does: a write that takes longer than a frame.
class HeldGallery : public Gallery {
  public:
    explicit HeldGallery(std::filesystem::path folder) : inner(std::move(folder)) {}
    std::optional<std::filesystem::path> savePng(const std::string& album,
                                                 const std::string& fileName,
                                                 const PixelBuffer& pixels) override {
        entered = true;
        std::unique_lock lock(mutex_);
        released_.wait_for(lock, std::chrono::seconds(5), [this] { return free_; });
        return inner.savePng(album, fileName, pixels);
    }
    bool openAppSettings() override { return false; }
    std::filesystem::path albumFolder(const std::string& album) const override {
        return inner.albumFolder(album);
    }
    bool openAlbumFolder(const std::string& album) override { return inner.openAlbumFolder(album); }
    void release() {
        {
            std::lock_guard lock(mutex_);
            free_ = true;
        }
        released_.notify_all();
    }
    std::atomic<bool> entered{false};
    RecordingGallery inner;

  private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool free_ = false;
};

}  // namespace bw::testing
