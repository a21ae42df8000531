#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/asset_catalogue.h"
#include "platform/audio_clip.h"
#include "platform/picture.h"

namespace bw {

enum class LoadStatus { Pending, Succeeded, Failed };

// One asynchronous load: a key or every asset of a label. Completion handlers run on the main
// thread at the start of a later frame.
class AssetLoad {
  public:
    LoadStatus status() const { return status_; }
    bool isDone() const { return status_ != LoadStatus::Pending; }
    bool isValid() const { return !released_; }
    const std::string& error() const { return error_; }
    const std::string& key() const { return key_; }
    const std::vector<Sprite>& pictures() const { return pictures_; }
    const std::vector<std::shared_ptr<AudioClip>>& clips() const { return clips_; }

  private:
    friend class AssetLoader;
    std::string key_;
    LoadStatus status_ = LoadStatus::Pending;
    std::string error_;
    std::vector<Sprite> pictures_;
    std::vector<std::shared_ptr<AudioClip>> clips_;
    bool released_ = false;
};

using AssetLoadHandle = std::shared_ptr<AssetLoad>;
using LoadDone = std::function<void(const AssetLoadHandle&)>;

class AssetLoader {
  public:
    using PictureDecoder =
        std::function<Sprite(const std::filesystem::path&, const std::string& name)>;
    using ClipDecoder = std::function<std::shared_ptr<AudioClip>(const std::filesystem::path&,
                                                                 const std::string& name)>;

    AssetLoader();
    ~AssetLoader();
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    void setCatalogue(AssetCatalogue catalogue);
    std::shared_ptr<const AssetCatalogue> catalogue() const;
    // Backends plug their decoders in; decoders run on the loader's worker thread.
    void setPictureDecoder(PictureDecoder decoder);
    void setClipDecoder(ClipDecoder decoder);

    // Asynchronous loads.
    AssetLoadHandle loadPictures(const std::string& key, LoadDone done);
    AssetLoadHandle loadClip(const std::string& key, LoadDone done);
    AssetLoadHandle loadClips(const std::string& label, LoadDone done);
    void release(const AssetLoadHandle& load);

    // Immediate loads for building scenes; nothing (and one log line) when missing.
    Sprite picture(const std::string& key);
    std::shared_ptr<AudioClip> clip(const std::string& key);

    // Runs the handlers of finished loads. Called by the engine at the start of each frame.
    void deliverCompletions();
    // Blocks until every requested load has finished decoding (tests and tours).
    void waitIdle();
    std::size_t pendingCount() const;

  private:
    enum class Kind { Pictures, Clip, ClipLabel };
    struct Job {
        AssetLoadHandle load;
        Kind kind;
        LoadDone done;
    };
    AssetLoadHandle enqueue(const std::string& key, Kind kind, LoadDone done);
    void work();
    void run(Job& job);
    Sprite decodePicture(const std::filesystem::path& file, std::string* error);
    std::shared_ptr<AudioClip> decodeClip(const std::filesystem::path& file, std::string* error);

    std::shared_ptr<const AssetCatalogue> catalogue_;
    PictureDecoder pictureDecoder_;
    ClipDecoder clipDecoder_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    std::vector<Job> finished_;
    std::size_t inFlight_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace bw
