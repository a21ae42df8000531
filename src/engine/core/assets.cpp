#include "engine/core/assets.h"

#include <algorithm>
#include <utility>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace bw {

AssetLoader::AssetLoader() : worker_([this] { work(); }) {}

AssetLoader::~AssetLoader() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
    // Swapped out first: a handler's captures may release other loads as they die.
    std::unordered_map<std::uint64_t, Request> left;
    left.swap(requests_);
    for (auto& [id, request] : left)
        drop(*request.load);
}

void AssetLoader::setCatalogue(AssetCatalogue catalogue) {
    auto shared = std::make_shared<const AssetCatalogue>(std::move(catalogue));
    std::lock_guard lock(mutex_);
    catalogue_ = std::move(shared);
}

std::shared_ptr<const AssetCatalogue> AssetLoader::catalogue() const {
    std::lock_guard lock(mutex_);
    return catalogue_;
}

template <class Decoder>
void AssetLoader::swapDecoder(Decoder& slot, Decoder next) {
    Decoder old;
    std::unique_lock lock(mutex_);
    old = std::exchange(slot, std::move(next));
    // A decode under way finishes with its copy first, so the old decoder and what it holds
    // (the audio backend) die here, on the caller's thread, never on the worker.
    idle_.wait(lock, [this] { return decodersOut_ == 0; });
    lock.unlock();
}

void AssetLoader::setPictureDecoder(PictureDecoder decoder) {
    swapDecoder(pictureDecoder_, std::move(decoder));
}

void AssetLoader::setClipDecoder(ClipDecoder decoder) {
    swapDecoder(clipDecoder_, std::move(decoder));
    // Clips of the old backend do not play on the next one. Every decode with the old one has
    // finished by now; they are freed here, outside the lock.
    LruBudget<std::string, std::shared_ptr<AudioClip>> old{kClipBudgetBytes};
    std::vector<std::shared_ptr<AudioClip>> evicted;
    {
        std::lock_guard lock(mutex_);
        std::swap(old, clips_);
        evicted.swap(evictedClips_);
    }
}

std::size_t AssetLoader::keptClips() const {
    std::lock_guard lock(mutex_);
    return clips_.size();
}

std::size_t AssetLoader::keptClipBytes() const {
    std::lock_guard lock(mutex_);
    return clips_.bytes();
}

template <class Decoder>
Decoder AssetLoader::borrow(const Decoder& slot) {
    std::lock_guard lock(mutex_);
    ++decodersOut_;
    return slot;
}

template <class Decoder>
void AssetLoader::giveBack(Decoder& decoder) {
    decoder = nullptr;
    {
        std::lock_guard lock(mutex_);
        --decodersOut_;
    }
    idle_.notify_all();
}

AssetLoadHandle AssetLoader::loadPictures(const std::string& key, LoadDone done,
                                          const Component* owner) {
    return enqueue(key, Kind::Picture, std::move(done), owner);
}
AssetLoadHandle AssetLoader::loadPictureSet(const std::string& label, LoadDone done,
                                            const Component* owner) {
    return enqueue(label, Kind::PictureLabel, std::move(done), owner);
}
AssetLoadHandle AssetLoader::loadClip(const std::string& key, LoadDone done,
                                      const Component* owner) {
    return enqueue(key, Kind::Clip, std::move(done), owner);
}
AssetLoadHandle AssetLoader::loadClips(const std::string& label, LoadDone done,
                                       const Component* owner) {
    return enqueue(label, Kind::ClipLabel, std::move(done), owner);
}

AssetLoadHandle AssetLoader::enqueue(const std::string& key, Kind kind, LoadDone done,
                                     const Component* owner) {
    auto load = std::make_shared<AssetLoad>();
    load->id_ = nextId_++;
    load->key_ = key;
    requests_[load->id_] =
        Request{load, std::move(done), Ref<const Component>(owner), owner != nullptr};
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({load->id_, key, kind});
    }
    wake_.notify_one();
    return load;
}

void AssetLoader::release(const AssetLoadHandle& load) {
    if (!load) return;
    if (auto it = requests_.find(load->id_); it != requests_.end()) {
        // Moved out before it dies: its handler's captures may release loads as they go.
        Request request = std::move(it->second);
        requests_.erase(it);
        std::lock_guard lock(mutex_);
        std::erase_if(queue_, [&](const Job& job) { return job.id == load->id_; });
        if (running_ == load->id_) runningCancelled_ = true;
    }
    drop(*load);
}

void AssetLoader::drop(AssetLoad& load) {
    load.released_ = true;
    load.pictures_.clear();
    load.clips_.clear();
}

bool AssetLoader::ownerGone(const Request& request) {
    const Component* owner = request.owner.get();
    return !owner || owner->gameObject().destroyPending();
}

void AssetLoader::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
            running_ = job.id;
            runningCancelled_ = false;
        }
        Outcome outcome = run(job);
        {
            // Even a cancelled outcome goes back: results are freed on the main thread only.
            std::lock_guard lock(mutex_);
            running_ = 0;
            finished_.push_back(std::move(outcome));
        }
        idle_.notify_all();
    }
}

bool AssetLoader::cancelled(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    return stopping_ || (running_ == id && runningCancelled_);
}

std::optional<std::string> AssetLoader::knownFailure(const std::filesystem::path& file) const {
    std::lock_guard lock(mutex_);
    auto it = failedFiles_.find(file);
    if (it == failedFiles_.end()) return std::nullopt;
    return it->second;
}

void AssetLoader::rememberFailure(const std::filesystem::path& file, const std::string& error) {
    std::lock_guard lock(mutex_);
    failedFiles_.emplace(file, error);
}

bool AssetLoader::firstReport(const std::string& key) {
    std::lock_guard lock(mutex_);
    return reported_.insert(key).second;
}

Sprite AssetLoader::decodePicture(const std::filesystem::path& file, std::string* error) {
    if (auto known = knownFailure(file)) {
        *error = *known;
        return nullptr;
    }
    std::string name = file.stem().string();
    PictureDecoder decoder = borrow(pictureDecoder_);
    if (decoder) {
        Sprite picture = decoder(file, name);
        giveBack(decoder);
        if (!picture) {
            *error = "cannot decode picture " + file.string();
            rememberFailure(file, *error);
        }
        return picture;
    }
    giveBack(decoder);
    const std::string key = file.string();
    {
        std::lock_guard lock(mutex_);
        if (auto it = pictureSizes_.find(key); it != pictureSizes_.end())
            return Picture::fromFile(file, name, it->second);
    }
    auto size = readPictureSize(file);
    if (!size) {
        *error = "cannot read picture " + file.string();
        rememberFailure(file, *error);
        return nullptr;
    }
    {
        std::lock_guard lock(mutex_);
        pictureSizes_.emplace(key, *size);
    }
    return Picture::fromFile(file, name, *size);
}

std::shared_ptr<AudioClip> AssetLoader::decodeClip(const std::filesystem::path& file,
                                                   std::string* error) {
    if (auto known = knownFailure(file)) {
        *error = *known;
        return nullptr;
    }
    const std::string key = file.string();
    {
        std::lock_guard lock(mutex_);
        if (auto* kept = clips_.find(key)) return *kept;
    }
    ClipDecoder decoder = borrow(clipDecoder_);
    std::shared_ptr<AudioClip> clip = decoder ? decoder(file, file.stem().string()) : nullptr;
    const bool none = !decoder;
    if (clip && !clip->streamed()) {
        // Counted as the mixer holds it: 44.1 kHz, stereo, 16 bits. Kept under the lock the
        // decoder was borrowed with, so a decoder swapped meanwhile drops it with the rest.
        constexpr double kBytesPerSecond = 44100.0 * 2 * 2;
        const auto bytes =
            static_cast<std::size_t>(std::max(0.0, clip->length()) * kBytesPerSecond) +
            sizeof(AudioClip);
        std::lock_guard lock(mutex_);
        // Clips pushed out are freed on the main thread, as every result is.
        for (auto& out : clips_.put(key, clip, bytes))
            evictedClips_.push_back(std::move(out));
    }
    giveBack(decoder);
    if (none) {
        *error = "no audio decoder for " + file.string();  // not the file's fault
    } else if (!clip) {
        *error = "cannot decode audio " + file.string();
        rememberFailure(file, *error);
    }
    return clip;
}

AssetLoader::Outcome AssetLoader::run(const Job& job) {
    Outcome out;
    out.id = job.id;
    // A failed outcome keeps what it decoded until the main thread drops it with the batch.
    auto fail = [&out](std::string error) {
        out.status = LoadStatus::Failed;
        out.error = std::move(error);
        return std::move(out);
    };
    auto catalogue = this->catalogue();
    if (!catalogue) return fail("no asset catalogue");
    const bool labelled = job.kind == Kind::PictureLabel || job.kind == Kind::ClipLabel;
    const bool pictures = job.kind == Kind::Picture || job.kind == Kind::PictureLabel;
    std::vector<std::string> keys{job.key};
    if (labelled) {
        auto listed = catalogue->label(job.key);
        if (!listed) return fail("InvalidKeyException: no assets carry the label " + job.key);
        keys = std::move(*listed);
    }
    for (const auto& key : keys) {
        // Nobody reads a cancelled outcome, so stopping early is enough.
        if (cancelled(job.id)) return out;
        auto file = catalogue->resolve(key);
        if (!file) return fail("InvalidKeyException: " + key);
        std::string error;
        if (pictures) {
            auto picture = decodePicture(*file, &error);
            if (!picture) return fail(error);
            out.pictures.push_back(std::move(picture));
        } else {
            auto clip = decodeClip(*file, &error);
            if (!clip) return fail(error);
            out.clips.push_back(std::move(clip));
        }
    }
    out.status = LoadStatus::Succeeded;
    return out;
}

void AssetLoader::deliverCompletions() {
    std::vector<Outcome> ready;
    std::vector<std::shared_ptr<AudioClip>> evicted;
    {
        std::lock_guard lock(mutex_);
        ready.swap(finished_);
        evicted.swap(evictedClips_);
    }
    // No lock is held from here on: a handler may start loads or release any load, this
    // batch's included, and its captures die outside the map.
    for (Outcome& outcome : ready) {
        auto it = requests_.find(outcome.id);
        if (it == requests_.end()) continue;  // released in flight; freed with the batch
        Request request = std::move(it->second);
        requests_.erase(it);
        AssetLoad& load = *request.load;
        if (request.owned && ownerGone(request)) {
            drop(load);
            continue;
        }
        load.status_ = outcome.status;
        load.error_ = std::move(outcome.error);
        if (outcome.status == LoadStatus::Succeeded) {
            load.pictures_ = std::move(outcome.pictures);
            load.clips_ = std::move(outcome.clips);
        }
        // One handler that throws costs only its own load: the rest of the batch is still told.
        if (request.done) guarded("an asset completion", [&] { request.done(request.load); });
    }
}

void AssetLoader::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

Sprite AssetLoader::picture(const std::string& key) {
    auto cat = catalogue();
    auto file = cat ? cat->resolve(key) : std::nullopt;
    if (!file) {
        if (firstReport(key)) logWarning("Missing picture " + key);
        return nullptr;
    }
    std::string error;
    auto p = decodePicture(*file, &error);
    if (!p && firstReport(file->string())) logWarning(error);
    return p;
}

std::shared_ptr<AudioClip> AssetLoader::clip(const std::string& key) {
    auto cat = catalogue();
    auto file = cat ? cat->resolve(key) : std::nullopt;
    if (!file) {
        if (firstReport(key)) logWarning("Missing sound " + key);
        return nullptr;
    }
    std::string error;
    auto c = decodeClip(*file, &error);
    if (!c && firstReport(file->string())) logWarning(error);
    return c;
}

}  // namespace bw
