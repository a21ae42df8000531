#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/asset_catalogue.h"
#include "engine/core/audio_clip.h"
#include "engine/core/lru_budget.h"
#include "engine/core/picture.h"
#include "engine/core/ref.h"

namespace bw {

class Component;

enum class LoadStatus { Pending, Succeeded, Failed };

// One asynchronous load: a key or every asset of a label. Read it on the main thread only: the
// worker never touches it, and its fields change only when its completion is delivered at the
// start of a frame, or when it is released.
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
    std::uint64_t id_ = 0;
    std::string key_;
    LoadStatus status_ = LoadStatus::Pending;
    std::string error_;
    std::vector<Sprite> pictures_;
    std::vector<std::shared_ptr<AudioClip>> clips_;
    bool released_ = false;
};

using AssetLoadHandle = std::shared_ptr<AssetLoad>;
using LoadDone = std::function<void(const AssetLoadHandle&)>;

// Decodes on one worker thread and hands results over on the main thread. Every public call
// except the decoder and catalogue setters belongs to the main thread.
class AssetLoader {
  public:
    // Decoded clips kept for the next scene that asks for them, least recently used out.
    static constexpr std::size_t kClipBudgetBytes = 32u << 20;

    using PictureDecoder =
        std::function<Sprite(const std::filesystem::path&, const std::string& name)>;
    using ClipDecoder = std::function<std::shared_ptr<AudioClip>(const std::filesystem::path&,
                                                                 const std::string& name)>;

    AssetLoader();
    // Loads still in flight are dropped: their completions never run and their handles read
    // as released. A decode under way finishes its current file first.
    ~AssetLoader();
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    void setCatalogue(AssetCatalogue catalogue);
    std::shared_ptr<const AssetCatalogue> catalogue() const;
    // Backends plug their decoders in; decoders run on the worker thread and, for the
    // immediate loads, on the main thread. A swap waits for a decode under way to finish, so
    // the old decoder is gone when it returns.
    void setPictureDecoder(PictureDecoder decoder);
    void setClipDecoder(ClipDecoder decoder);

    // Asynchronous loads. With an owner the completion runs only while that component lives
    // (and its object is not being destroyed); otherwise the load reads as released and
    // nothing runs. Without an owner the completion always runs. A labelled set fails as a
    // whole when any of its assets is missing or cannot be decoded.
    AssetLoadHandle loadPictures(const std::string& key, LoadDone done,
                                 const Component* owner = nullptr);
    AssetLoadHandle loadPictureSet(const std::string& label, LoadDone done,
                                   const Component* owner = nullptr);
    AssetLoadHandle loadClip(const std::string& key, LoadDone done,
                             const Component* owner = nullptr);
    AssetLoadHandle loadClips(const std::string& label, LoadDone done,
                              const Component* owner = nullptr);
    // Frees the load's results and marks it invalid. A load still in flight is cancelled: its
    // completion never runs, files not yet decoded are skipped, and what the worker is decoding
    // right now is thrown away when it is done.
    void release(const AssetLoadHandle& load);

    // Immediate loads for building scenes; nothing when missing or broken. A key or file that
    // failed is remembered: it is not decoded again, and its log line comes once a run.
    Sprite picture(const std::string& key);
    std::shared_ptr<AudioClip> clip(const std::string& key);

    // Runs the handlers of finished loads. Called by the engine at the start of each frame.
    // A handler that throws is logged; the others still run.
    void deliverCompletions();
    // Blocks until the worker has nothing left to decode; then the next deliverCompletions()
    // hands over every load asked for so far.
    void waitIdle();
    // Loads asked for and neither delivered nor released.
    std::size_t pendingCount() const { return requests_.size(); }
    // Decoded clips kept now, and the bytes they are counted at.
    std::size_t keptClips() const;
    std::size_t keptClipBytes() const;

  private:
    enum class Kind { Picture, PictureLabel, Clip, ClipLabel };
    // What the worker sees of a load.
    struct Job {
        std::uint64_t id = 0;
        std::string key;
        Kind kind = Kind::Picture;
    };
    // What the worker hands back.
    struct Outcome {
        std::uint64_t id = 0;
        LoadStatus status = LoadStatus::Failed;
        std::string error;
        std::vector<Sprite> pictures;
        std::vector<std::shared_ptr<AudioClip>> clips;
    };
    // The main thread's side of a load in flight.
    struct Request {
        AssetLoadHandle load;
        LoadDone done;
        Ref<const Component> owner;
        bool owned = false;
    };

    AssetLoadHandle enqueue(const std::string& key, Kind kind, LoadDone done,
                            const Component* owner);
    void work();
    Outcome run(const Job& job);
    bool cancelled(std::uint64_t id);
    static void drop(AssetLoad& load);
    static bool ownerGone(const Request& request);
    template <class Decoder>
    void swapDecoder(Decoder& slot, Decoder next);
    template <class Decoder>
    Decoder borrow(const Decoder& slot);
    template <class Decoder>
    void giveBack(Decoder& decoder);
    Sprite decodePicture(const std::filesystem::path& file, std::string* error);
    std::shared_ptr<AudioClip> decodeClip(const std::filesystem::path& file, std::string* error);
    // The reason a file failed to decode before, if it did.
    std::optional<std::string> knownFailure(const std::filesystem::path& file) const;
    void rememberFailure(const std::filesystem::path& file, const std::string& error);
    // True the first time a failure of that key is to be logged.
    bool firstReport(const std::string& key);

    // Main thread only.
    std::unordered_map<std::uint64_t, Request> requests_;
    std::uint64_t nextId_ = 1;

    // Shared with the worker, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::shared_ptr<const AssetCatalogue> catalogue_;
    PictureDecoder pictureDecoder_;
    ClipDecoder clipDecoder_;
    std::deque<Job> queue_;
    std::vector<Outcome> finished_;
    std::uint64_t running_ = 0;  // id of the job being decoded, 0 when none
    bool runningCancelled_ = false;
    int decodersOut_ = 0;  // decoder copies in use, on either thread
    bool stopping_ = false;
    std::map<std::filesystem::path, std::string> failedFiles_;
    // Short clips decoded before, by file; streams are opened anew, each plays from its start.
    LruBudget<std::string, std::shared_ptr<AudioClip>> clips_{kClipBudgetBytes};
    std::vector<std::shared_ptr<AudioClip>> evictedClips_;  // freed by the main thread
    // Natural sizes of file pictures read before, so a scene's pictures open no file again.
    std::unordered_map<std::string, Vec2> pictureSizes_;
    std::set<std::string> reported_;

    std::thread worker_;  // last, so it starts after everything it reads
};

}  // namespace bw
