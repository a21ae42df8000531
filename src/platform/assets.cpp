/*
 * Loads pictures and sounds by catalogue key, either on one background thread or at once on the
 * caller's. A request goes from enqueue into queue_, through work() and run() on the worker, into
 * finished_, and its handler runs when deliverCompletions is called. mutex_ guards the queues, the
 * counter, the stop flag, the catalogue and the decoders, and is not held while files are decoded
 * or handlers run. picture() and clip() bypass the queue and share only the catalogue and the
 * decoding helpers with it.
 */
#include "platform/assets.h"

#include "platform/log.h"

namespace bw {

// worker_ is the last member declared, so the mutex, the conditions and the queue already exist
// when the thread starts using them; keep it last.
AssetLoader::AssetLoader() : worker_([this] { work(); }) {}

AssetLoader::~AssetLoader() {
    {
        // Set under the lock so the worker cannot check the flag, miss the change and then sleep
        // through the wake-up. Jobs still queued are dropped without calling their handlers; one
        // being decoded finishes before join returns.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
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

void AssetLoader::setPictureDecoder(PictureDecoder decoder) {
    std::lock_guard lock(mutex_);
    pictureDecoder_ = std::move(decoder);
}

void AssetLoader::setClipDecoder(ClipDecoder decoder) {
    std::lock_guard lock(mutex_);
    clipDecoder_ = std::move(decoder);
}

AssetLoadHandle AssetLoader::loadPictures(const std::string& key, LoadDone done) {
    return enqueue(key, Kind::Pictures, std::move(done));
}
AssetLoadHandle AssetLoader::loadClip(const std::string& key, LoadDone done) {
    return enqueue(key, Kind::Clip, std::move(done));
}
AssetLoadHandle AssetLoader::loadClips(const std::string& label, LoadDone done) {
    return enqueue(label, Kind::ClipLabel, std::move(done));
}

AssetLoadHandle AssetLoader::enqueue(const std::string& key, Kind kind, LoadDone done) {
    auto load = std::make_shared<AssetLoad>();
    load->key_ = key;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({load, kind, std::move(done)});
        // Counted under the same lock as the push, so waitIdle cannot see a queued job that is
        // missing from the count.
        ++inFlight_;
    }
    wake_.notify_one();
    return load;
}

void AssetLoader::release(const AssetLoadHandle& load) {
    if (!load) return;
    load->released_ = true;
    load->pictures_.clear();
    load->clips_.clear();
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
        }
        // Runs unlocked, so new requests can be queued while a file is being decoded.
        run(job);
        {
            std::lock_guard lock(mutex_);
            finished_.push_back(std::move(job));
        }
        idle_.notify_all();
    }
}

Sprite AssetLoader::decodePicture(const std::filesystem::path& file, std::string* error) {
    PictureDecoder decoder;
    {
        std::lock_guard lock(mutex_);
        // Works on a copy so the lock is not held while decoding. run() gets here on the worker
        // and picture() on its caller's thread, so a decoder can be active on both at once.
        decoder = pictureDecoder_;
    }
    std::string name = file.stem().string();
    if (decoder) {
        if (auto p = decoder(file, name)) return p;
        *error = "cannot decode picture " + file.string();
        return nullptr;
    }
    auto size = readPictureSize(file);
    if (!size) {
        *error = "cannot read picture " + file.string();
        return nullptr;
    }
    return Picture::fromFile(file, name, *size);
}

std::shared_ptr<AudioClip> AssetLoader::decodeClip(const std::filesystem::path& file,
                                                   std::string* error) {
    ClipDecoder decoder;
    {
        std::lock_guard lock(mutex_);
        decoder = clipDecoder_;
    }
    // Pictures can do without a decoder, sounds cannot: every clip load fails until one is set.
    if (!decoder) {
        *error = "no audio decoder for " + file.string();
        return nullptr;
    }
    auto clip = decoder(file, file.stem().string());
    if (!clip) *error = "cannot decode audio " + file.string();
    return clip;
}

void AssetLoader::run(Job& job) {
    AssetLoad& load = *job.load;
    std::string error;
    // Held for the whole job, so a setCatalogue call in the meantime neither frees nor changes
    // what is being resolved.
    auto catalogue = this->catalogue();
    if (!catalogue) {
        load.error_ = "no asset catalogue";
        load.status_ = LoadStatus::Failed;
        return;
    }
    if (job.kind == Kind::ClipLabel) {
        auto keys = catalogue->label(load.key_);
        if (!keys) {
            load.error_ = "InvalidKeyException: no assets carry the label " + load.key_;
            load.status_ = LoadStatus::Failed;
            return;
        }
        // All or nothing: the first key that fails to resolve or decode clears the clips gathered
        // so far. A label with an empty key list succeeds with no clips.
        for (const auto& key : *keys) {
            auto file = catalogue->resolve(key);
            if (!file) {
                load.error_ = "InvalidKeyException: " + key;
                load.status_ = LoadStatus::Failed;
                load.clips_.clear();
                return;
            }
            auto clip = decodeClip(*file, &error);
            if (!clip) {
                load.error_ = error;
                load.status_ = LoadStatus::Failed;
                load.clips_.clear();
                return;
            }
            load.clips_.push_back(std::move(clip));
        }
        load.status_ = LoadStatus::Succeeded;
        return;
    }
    auto file = catalogue->resolve(load.key_);
    if (!file) {
        load.error_ = "InvalidKeyException: " + load.key_;
        load.status_ = LoadStatus::Failed;
        return;
    }
    if (job.kind == Kind::Pictures) {
        if (auto p = decodePicture(*file, &error)) load.pictures_.push_back(std::move(p));
    } else if (auto c = decodeClip(*file, &error)) {
        load.clips_.push_back(std::move(c));
    }
    bool ok = !load.pictures_.empty() || !load.clips_.empty();
    load.status_ = ok ? LoadStatus::Succeeded : LoadStatus::Failed;
    if (!ok) load.error_ = error;
}

void AssetLoader::deliverCompletions() {
    std::vector<Job> done;
    {
        std::lock_guard lock(mutex_);
        // Swapped out so that handlers run unlocked and may start new loads, which take the same
        // mutex. The count drops for the whole batch before the first handler runs, and failed
        // loads are delivered too.
        done.swap(finished_);
        inFlight_ -= done.size();
    }
    for (auto& job : done)
        if (job.done) job.done(job.load);
}

void AssetLoader::waitIdle() {
    std::unique_lock lock(mutex_);
    // A job being decoded is in neither list but still counted: with 3 requested, an empty queue
    // and 2 finished, the wait goes on. Handlers are not run here; that still takes
    // deliverCompletions.
    idle_.wait(lock, [this] { return queue_.empty() && finished_.size() == inFlight_; });
}

std::size_t AssetLoader::pendingCount() const {
    std::lock_guard lock(mutex_);
    // Includes loads that are decoded but not yet delivered.
    return inFlight_;
}

Sprite AssetLoader::picture(const std::string& key) {
    auto cat = catalogue();
    // Having no catalogue at all is treated like an unknown key.
    auto file = cat ? cat->resolve(key) : std::nullopt;
    if (!file) {
        logWarning("Missing picture " + key);
        return nullptr;
    }
    std::string error;
    auto p = decodePicture(*file, &error);
    if (!p) logWarning(error);
    return p;
}

std::shared_ptr<AudioClip> AssetLoader::clip(const std::string& key) {
    auto cat = catalogue();
    auto file = cat ? cat->resolve(key) : std::nullopt;
    if (!file) {
        logWarning("Missing sound " + key);
        return nullptr;
    }
    std::string error;
    auto c = decodeClip(*file, &error);
    if (!c) logWarning(error);
    return c;
}

}  // namespace bw
