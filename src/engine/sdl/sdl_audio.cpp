#include "engine/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>

#include "engine/core/log.h"

namespace bw {

namespace {

// Set on the audio thread by SDL_mixer's finished callbacks (and synchronously by halts);
// read and cleared on the main thread. Nothing else may happen in those callbacks.
std::array<std::atomic<bool>, SdlAudioBackend::kMaxChannels> gChannelDone{};
std::atomic<bool> gMusicDone{false};

void onChannelDone(int channel) {
    if (channel >= 0 && channel < SdlAudioBackend::kMaxChannels)
        gChannelDone[static_cast<std::size_t>(channel)].store(true, std::memory_order_release);
}

void onMusicDone() {
    gMusicDone.store(true, std::memory_order_release);
}

// One format for every opening, the hardware's or not (SDL converts), so clips decoded and
// streams opened before a rest still match the mixer after it.
int openMixer() {
    return Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 512, nullptr, 0);
}

int toMixVolume(float gain) {
    return static_cast<int>(std::lround(clamp01(gain) * MIX_MAX_VOLUME));
}

struct ChunkFree {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
struct MusicFree {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkFree>;
using MusicPtr = std::unique_ptr<Mix_Music, MusicFree>;

// A clip known only by its headers, for a run without any device.
class SilentClip : public AudioClip {
  public:
    SilentClip(std::string name, std::filesystem::path file, double length, bool streamed)
        : AudioClip(std::move(name), std::move(file), length, streamed) {}
};

std::uint32_t le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::int64_t le64(const unsigned char* p) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(le32(p)) |
                                     (static_cast<std::uint64_t>(le32(p + 4)) << 32));
}

std::vector<unsigned char> readBytes(std::ifstream& in, std::uint64_t from, std::uint64_t count) {
    std::vector<unsigned char> out(static_cast<std::size_t>(count));
    in.clear();
    in.seekg(static_cast<std::streamoff>(from));
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(count));
    out.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    return out;
}

double wavLength(const std::vector<unsigned char>& head, std::uint64_t fileSize) {
    if (head.size() < 12 || std::memcmp(head.data() + 8, "WAVE", 4) != 0) return -1.0;
    std::uint32_t byteRate = 0;
    std::size_t pos = 12;
    while (pos + 8 <= head.size()) {
        const unsigned char* chunk = head.data() + pos;
        std::uint32_t size = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && pos + 8 + 16 <= head.size()) {
            byteRate = le32(chunk + 8 + 8);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (byteRate == 0) return -1.0;
            // Writers that stream leave the size open; the rest of the file is the data.
            std::uint64_t available = fileSize > pos + 8 ? fileSize - pos - 8 : 0;
            std::uint64_t bytes = std::min<std::uint64_t>(size, available);
            return static_cast<double>(bytes) / byteRate;
        }
        pos += 8 + size + (size & 1u);
    }
    return -1.0;
}

double oggLength(const std::vector<unsigned char>& head, const std::vector<unsigned char>& tail) {
    if (head.size() < 28 || std::memcmp(head.data(), "OggS", 4) != 0) return -1.0;
    std::size_t packet = 27 + head[26];
    if (packet + 16 > head.size()) return -1.0;
    const unsigned char* p = head.data() + packet;
    double rate = 0.0;
    std::int64_t skip = 0;
    if (p[0] == 1 && std::memcmp(p + 1, "vorbis", 6) == 0) {
        rate = le32(p + 12);
    } else if (std::memcmp(p, "OpusHead", 8) == 0) {
        rate = 48000.0;  // Opus granules always count 48 kHz samples
        skip = le16(p + 10);
    }
    if (rate <= 0.0) return -1.0;
    // The last page's granule position is the number of samples in the stream.
    for (std::size_t i = tail.size() >= 27 ? tail.size() - 27 + 1 : 0; i-- > 0;) {
        if (std::memcmp(tail.data() + i, "OggS", 4) != 0 || tail[i + 4] != 0) continue;
        std::int64_t granule = le64(tail.data() + i + 6);
        if (granule < 0) continue;
        return static_cast<double>(std::max<std::int64_t>(0, granule - skip)) / rate;
    }
    return -1.0;
}

}  // namespace

double audioFileLength(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (!in || ec) return -1.0;
    constexpr std::uint64_t kHead = 64 * 1024;
    constexpr std::uint64_t kTail = 66 * 1024;  // more than one Ogg page
    auto head = readBytes(in, 0, std::min<std::uint64_t>(size, kHead));
    if (head.size() >= 4 && std::memcmp(head.data(), "RIFF", 4) == 0) return wavLength(head, size);
    if (head.size() >= 4 && std::memcmp(head.data(), "OggS", 4) == 0) {
        std::uint64_t from = size > kTail ? size - kTail : 0;
        return oggLength(head, readBytes(in, from, size - from));
    }
    return -1.0;
}

// Keeps SDL's audio up while any decoded clip is alive, so a clip that outlives the backend
// is still freed by a working SDL_mixer.
struct SdlAudioBackend::Session {
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() {
        if (!opened) return;
        Mix_CloseAudio();  // nothing to do while the device rests
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool opened = false;  // set by the opener before anyone else reads it
    // Held to open the mixer (main thread) or close it for a rest (the closer thread), and to
    // decode or free a clip elsewhere, so none of them meets a mixer half closed.
    std::mutex mixer;
    bool mixerOpen = false;  // under `mixer`
};

namespace {

class SdlClip : public AudioClip, public std::enable_shared_from_this<SdlClip> {
  public:
    SdlClip(std::string name, std::filesystem::path file, double length,
            std::shared_ptr<SdlAudioBackend::Session> session, ChunkPtr chunk, MusicPtr music,
            bool streamed = false)
        : AudioClip(std::move(name), std::move(file), length, streamed || music != nullptr),
          session_(std::move(session)),
          chunk_(std::move(chunk)),
          music_(std::move(music)) {}

    // A clip made on the main thread is decoded when first played (main thread only), so
    // start-up does not decode every sound the screens hold.
    static std::shared_ptr<SdlClip> deferred(std::string name, std::filesystem::path file,
                                             double length,
                                             std::shared_ptr<SdlAudioBackend::Session> session) {
        auto clip = std::make_shared<SdlClip>(std::move(name), std::move(file), length,
                                              std::move(session), nullptr, nullptr);
        clip->deferred_ = true;
        return clip;
    }

    // A stream asked for while the device is still opening: opened when first played.
    static std::shared_ptr<SdlClip> deferredMusic(
        std::string name, std::filesystem::path file, double length,
        std::shared_ptr<SdlAudioBackend::Session> session) {
        auto clip = std::make_shared<SdlClip>(std::move(name), std::move(file), length,
                                              std::move(session), nullptr, nullptr, true);
        clip->deferred_ = true;
        return clip;
    }

    ~SdlClip() override {
        if (!session_) return;
        std::lock_guard lock(session_->mixer);
        chunk_.reset();
        music_.reset();
    }
    SdlClip(const SdlClip&) = delete;
    SdlClip& operator=(const SdlClip&) = delete;

    Mix_Chunk* chunk() const {
        if (deferred_ && !streamed()) {
            deferred_ = false;
            chunk_.reset(Mix_LoadWAV(file().string().c_str()));
            if (!chunk_)
                logDebug("Sound: cannot decode " + file().string() + ": " + Mix_GetError());
        }
        return chunk_.get();
    }
    Mix_Music* music() const {
        if (deferred_ && streamed()) {
            deferred_ = false;
            music_.reset(Mix_LoadMUS(file().string().c_str()));
            if (!music_) logDebug("Sound: cannot open " + file().string() + ": " + Mix_GetError());
        }
        return music_.get();
    }

  private:
    std::shared_ptr<SdlAudioBackend::Session> session_;  // declared first: freed last
    mutable ChunkPtr chunk_;
    mutable MusicPtr music_;
    mutable bool deferred_ = false;
};

double chunkLength(const Mix_Chunk& chunk) {
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0)
        return 0.0;
    double bytesPerSecond =
        static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    return chunk.alen / bytesPerSecond;
}

}  // namespace

SdlAudioBackend::SdlAudioBackend(SdlAudioOptions options)
    : options_(std::move(options)), mainThread_(SDL_ThreadID()) {}

SdlAudioBackend::~SdlAudioBackend() {
    waitOpened();
    if (closer_.joinable()) closer_.join();
    if (!open_) return;
    if (!resting_) {
        Mix_ChannelFinished(nullptr);
        Mix_HookMusicFinished(nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& done : gChannelDone)
        done.store(false);
    gMusicDone.store(false);
    std::lock_guard lock(sessionMutex_);
    session_.reset();
}

bool SdlAudioBackend::tryOpen(const std::string& driver, std::string* error) {
    if (!driver.empty())
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    int status = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (status != 0) {
        *error = SDL_GetError();
        return false;
    }
    const char* running = SDL_GetCurrentAudioDriver();
    if (!driver.empty() && (!running || driver != running)) {
        // Audio was already up on another driver; a named one cannot be had now.
        *error = "audio driver " + driver + " is not available";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if (openMixer() != 0) {
        *error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    driverName_ = running ? running : "";
    return true;
}

bool SdlAudioBackend::open() {
    if (!options_.openInBackground) return openNow();
    if (started_ || open_) return true;
    started_ = true;
    // SDL's hints have no lock: the opener's driver hint is made here, so that over there
    // only its value changes while this thread reads other hints.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    {
        // Made now, so that clips asked for meanwhile can wait for the device with it.
        std::lock_guard lock(sessionMutex_);
        session_ = std::make_shared<Session>();
    }
    opening_.store(true, std::memory_order_release);
    opener_ = std::thread([this] {
        if (options_.beforeOpening) options_.beforeOpening();
        openNow();
        SDL_TLSCleanup();  // SDL's per-thread error text, for a thread SDL did not start
        opening_.store(false, std::memory_order_release);
    });
    return true;
}

void SdlAudioBackend::waitOpened() const {
    if (!started_) return;
    std::call_once(joined_, [this] {
        if (opener_.joinable()) opener_.join();
    });
}

bool SdlAudioBackend::isOpen() const {
    waitOpened();
    return open_;
}

const std::string& SdlAudioBackend::driver() const {
    waitOpened();
    return driverName_;
}

bool SdlAudioBackend::openNow() {
    if (open_) return true;
    int wanted = MIX_INIT_OGG | MIX_INIT_MP3;
    int have = Mix_Init(wanted);
    if ((have & wanted) != wanted)
        logWarning(std::string("Sound: some formats cannot be decoded: ") + Mix_GetError());

    std::string error;
    bool opened = tryOpen(options_.driver, &error);
    if (!opened) {
        // One line whether or not the dummy driver takes over: either way nothing is heard.
        logWarning("Sound: no audio device (" + error + "); running silent");
        std::string ignored;
        if (options_.fallbackToDummy && options_.driver != "dummy")
            opened = tryOpen("dummy", &ignored);
        if (!opened) return false;
    }

    Mix_AllocateChannels(kFirstChannels);
    channels_.assign(kFirstChannels, 0);
    for (auto& done : gChannelDone)
        done.store(false);
    gMusicDone.store(false);
    Mix_ChannelFinished(&onChannelDone);
    Mix_HookMusicFinished(&onMusicDone);
    {
        std::lock_guard lock(sessionMutex_);
        if (!session_) session_ = std::make_shared<Session>();
        session_->opened = true;
        std::lock_guard mixer(session_->mixer);
        session_->mixerOpen = true;
    }
    open_ = true;
    return true;
}

bool SdlAudioBackend::quiet() const {
    if (std::any_of(channels_.begin(), channels_.end(), [](VoiceId v) { return v != 0; }))
        return false;
    return musicVoice_ == 0 || musicPaused_ || musicSilenced_ || heldMusic_;
}

void SdlAudioBackend::rest() {
    std::unique_lock mixer(session_->mixer, std::try_to_lock);
    if (!mixer.owns_lock()) return;  // a clip decodes on another thread: at a later frame
    if (musicVoice_ != 0) {
        // The music waits where it is, for the moment it would be heard again.
        double at = Mix_GetMusicPosition(static_cast<const SdlClip&>(*musicClip_).music());
        pending_.push_back({musicVoice_, musicClip_, musicLoop_, musicGain_, true, musicPaused_,
                            std::max(0.0, at)});
    }
    // Nothing may call back into the backend from the closing, nor run on SDL's thread after.
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    Mix_HaltMusic();
    session_->mixerOpen = false;
    mixer.unlock();
    // Closing joins SDL's thread, which first sleeps out its buffer (about 20 ms with the
    // dummy driver): not a frame's worth of waiting on the main thread.
    if (closer_.joinable()) closer_.join();  // the last rest's, should no reopen have joined it
    closer_ = std::thread([session = session_] {
        {
            std::lock_guard lock(session->mixer);
            Mix_CloseAudio();
        }
        SDL_TLSCleanup();
    });
    for (auto& done : gChannelDone)
        done.store(false);
    gMusicDone.store(false);
    musicVoice_ = 0;
    musicClip_.reset();
    musicSilenced_ = false;
    musicPaused_ = false;
    heldMusic_ = false;
    heldChannels_.clear();
    quietSince_.reset();
    resting_ = true;
    if (!toldRest_)
        logDebug("Sound: nothing is heard, the device rests until the next sound (said once)");
    toldRest_ = true;
}

bool SdlAudioBackend::reopen() {
    if (closer_.joinable()) closer_.join();
    std::unique_lock mixer(session_->mixer);
    bool opened = openMixer() == 0;
    if (!opened) {
        // The device went away meanwhile: as at the first opening, the dummy driver mixes
        // so that every sound still behaves as on a speaker.
        std::string error = Mix_GetError();
        logWarning("Sound: the audio device does not open again (" + error + "); running silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        opened = options_.fallbackToDummy && driverName_ != "dummy" && tryOpen("dummy", &error);
        if (!opened) session_->opened = false;
    }
    session_->mixerOpen = opened;
    mixer.unlock();
    resting_ = false;
    if (!opened) {
        {
            std::lock_guard lock(sessionMutex_);
            open_ = false;
        }
        pending_.clear();
        return false;
    }
    Mix_AllocateChannels(static_cast<int>(channels_.size()));
    Mix_ChannelFinished(&onChannelDone);
    Mix_HookMusicFinished(&onMusicDone);
    return true;
}

double SdlAudioBackend::secondsUntilDue() const {
    if (!quietSince_ || resting_) return std::numeric_limits<double>::infinity();
    auto left = *quietSince_ + options_.restAfter - std::chrono::steady_clock::now();
    return std::max(0.0, std::chrono::duration<double>(left).count());
}

std::shared_ptr<AudioClip> SdlAudioBackend::loadClip(const std::filesystem::path& file,
                                                     const std::string& name, ClipMode mode) {
    // SDL keeps its error text per thread and never frees it for threads it did not start,
    // like the asset loader's worker.
    struct ThreadTidy {
        bool away;
        ~ThreadTidy() {
            if (away) SDL_TLSCleanup();
        }
    } tidy{SDL_ThreadID() != mainThread_};
    if (!tidy.away && opening_.load(std::memory_order_acquire)) {
        // The screen being built need not wait for the device: the headers tell the length,
        // and the clip is decoded when first played, by then with the device up.
        double length = audioFileLength(file);
        if (length >= 0.0) {
            std::shared_ptr<Session> pending;
            {
                std::lock_guard lock(sessionMutex_);
                pending = session_;
            }
            if (mode == ClipMode::Stream || length > kStreamAboveSeconds)
                return SdlClip::deferredMusic(name, file, length, std::move(pending));
            return SdlClip::deferred(name, file, length, std::move(pending));
        }
    }
    waitOpened();  // a clip loaded before the device is up must not come out silent
    std::shared_ptr<Session> session;
    {
        std::lock_guard lock(sessionMutex_);
        if (open_) session = session_;
    }
    auto headerLength = [&file]() -> std::optional<double> {
        double length = audioFileLength(file);
        if (length >= 0.0) return length;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
        return 0.0;
    };
    if (!session) {
        auto length = headerLength();
        if (!length) return nullptr;
        bool streamed = mode == ClipMode::Stream || *length > kStreamAboveSeconds;
        return std::make_shared<SilentClip>(name, file, *length, streamed);
    }
    std::unique_lock mixer(session->mixer);
    if (!session->mixerOpen) {
        // The device rests: the clip is decoded when first played, with the device open again.
        mixer.unlock();
        auto length = headerLength();
        if (!length) return nullptr;
        if (mode == ClipMode::Stream || *length > kStreamAboveSeconds)
            return SdlClip::deferredMusic(name, file, *length, std::move(session));
        return SdlClip::deferred(name, file, *length, std::move(session));
    }

    std::string path = file.string();
    // Probe as music first: opening a stream reads only the headers, so a long clip is never
    // decoded whole just to learn that it is long.
    MusicPtr music(Mix_LoadMUS(path.c_str()));
    double musicLength = music ? Mix_MusicDuration(music.get()) : -1.0;
    if (music && (mode == ClipMode::Stream || musicLength > kStreamAboveSeconds))
        return std::make_shared<SdlClip>(name, file, std::max(0.0, musicLength), session, nullptr,
                                         std::move(music));
    music.reset();
    // The length the stream reports is the decoded one; the loader's worker decodes at once.
    if (musicLength >= 0.0 && !tidy.away)
        return SdlClip::deferred(name, file, musicLength, session);
    ChunkPtr chunk(Mix_LoadWAV(path.c_str()));
    if (!chunk) {
        logDebug("Sound: cannot decode " + path + ": " + Mix_GetError());
        return nullptr;
    }
    double length = chunkLength(*chunk);
    return std::make_shared<SdlClip>(name, file, length, session, std::move(chunk), nullptr);
}

void SdlAudioBackend::collectFinished() {
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (gChannelDone[i].exchange(false, std::memory_order_acq_rel)) channels_[i] = 0;
    if (gMusicDone.exchange(false, std::memory_order_acq_rel)) {
        musicVoice_ = 0;
        musicClip_.reset();
    }
}

int SdlAudioBackend::freeChannel() {
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i] == 0) return static_cast<int>(i);
    if (channels_.size() >= static_cast<std::size_t>(kMaxChannels)) {
        if (!warnedFull_) logWarning("Sound: every channel is busy; a sound is skipped");
        warnedFull_ = true;
        return -1;
    }
    int first = static_cast<int>(channels_.size());
    int grown = std::min(kMaxChannels, first * 2);
    Mix_AllocateChannels(grown);
    channels_.resize(static_cast<std::size_t>(grown), 0);
    return first;
}

int SdlAudioBackend::channelOf(VoiceId voice) const {
    if (voice == 0) return -1;
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i] == voice) return static_cast<int>(i);
    return -1;
}

bool SdlAudioBackend::heard(const PendingVoice& p) const {
    return !p.music || (!p.paused && toMixVolume(p.gain) > 0 && !suspended_);
}

bool SdlAudioBackend::settled() {
    if (opening_.load(std::memory_order_acquire)) return false;
    waitOpened();
    if (resting_) {
        if (std::none_of(pending_.begin(), pending_.end(),
                         [this](const PendingVoice& p) { return heard(p); }))
            return false;
        if (!reopen()) return true;
    }
    // What was asked for while the device opened or rested sounds now, in the order it was
    // asked for; music nobody would hear waits on, so nothing decodes it.
    std::vector<PendingVoice> pending;
    pending.swap(pending_);
    bool started = false;
    for (PendingVoice& p : pending) {
        if (p.music && !heard(p)) {
            pending_.push_back(std::move(p));
            continue;
        }
        started = true;
        VoiceId voice = p.music ? startMusic(*p.clip, p.loop, p.gain, p.voice, p.from)
                                : startChannel(*p.clip, p.loop, p.gain, p.voice);
        if (int channel = channelOf(voice); channel >= 0 && p.paused) Mix_Pause(channel);
    }
    // The app went to the background while the device opened.
    if (suspended_ && started && open_) holdSounding();
    return true;
}

SdlAudioBackend::PendingVoice* SdlAudioBackend::waiting(VoiceId voice) {
    settled();
    return pendingVoice(voice);
}

SdlAudioBackend::PendingVoice* SdlAudioBackend::pendingVoice(VoiceId voice) {
    for (PendingVoice& p : pending_)
        if (p.voice == voice) return &p;
    return nullptr;
}

VoiceId SdlAudioBackend::queue(const AudioClip& clip, bool loop, float gain, bool music) {
    auto* sdl = dynamic_cast<const SdlClip*>(&clip);
    if (!sdl) return 0;
    // One music stream: a later one replaces the one still waiting.
    if (music) std::erase_if(pending_, [](const PendingVoice& p) { return p.music; });
    pending_.push_back({++nextVoice_, sdl->shared_from_this(), loop, gain, music, false});
    return nextVoice_;
}

VoiceId SdlAudioBackend::playChannel(const AudioClip& clip, bool loop, float gain) {
    if (settled()) return startChannel(clip, loop, gain, 0);
    VoiceId voice = queue(clip, loop, gain, false);
    settled();  // a resting device opens for it
    return voice;
}

VoiceId SdlAudioBackend::startChannel(const AudioClip& clip, bool loop, float gain, VoiceId voice) {
    auto* sdl = dynamic_cast<const SdlClip*>(&clip);
    if (!open_ || !sdl || !sdl->chunk()) return 0;
    collectFinished();
    int channel = freeChannel();
    if (channel < 0) return 0;
    Mix_Volume(channel, toMixVolume(gain));
    if (Mix_PlayChannel(channel, sdl->chunk(), loop ? -1 : 0) < 0) {
        logDebug(std::string("Sound: cannot play ") + clip.name() + ": " + Mix_GetError());
        return 0;
    }
    if (voice == 0) voice = ++nextVoice_;
    channels_[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

VoiceId SdlAudioBackend::playMusic(const AudioClip& clip, bool loop, float gain) {
    if (settled()) return startMusic(clip, loop, gain, 0);
    VoiceId voice = queue(clip, loop, gain, true);
    settled();  // a resting device opens for it, if it is to be heard
    return voice;
}

VoiceId SdlAudioBackend::startMusic(const AudioClip& clip, bool loop, float gain, VoiceId voice,
                                    double from) {
    auto* sdl = dynamic_cast<const SdlClip*>(&clip);
    if (!open_ || !sdl || !sdl->music()) return 0;
    // One music stream: this one replaces any that waits to be heard.
    std::erase_if(pending_, [voice](const PendingVoice& p) { return p.music && p.voice != voice; });
    Mix_HaltMusic();
    gMusicDone.store(false);
    musicVoice_ = 0;
    Mix_VolumeMusic(toMixVolume(gain));
    // Started at its place in one step, so not a buffer of its beginning is heard first.
    int status = Mix_FadeInMusicPos(sdl->music(), loop ? -1 : 0, 0, from);
    if (status != 0 && from > 0.0) status = Mix_PlayMusic(sdl->music(), loop ? -1 : 0);
    if (status != 0) {
        logDebug(std::string("Sound: cannot play ") + clip.name() + ": " + Mix_GetError());
        return 0;
    }
    musicClip_ = sdl->shared_from_this();
    musicLoop_ = loop;
    musicGain_ = gain;
    musicVoice_ = voice == 0 ? ++nextVoice_ : voice;
    musicSilenced_ = false;
    musicPaused_ = false;
    silenceMusic(toMixVolume(gain) == 0);
    return musicVoice_;
}

void SdlAudioBackend::silenceMusic(bool silent) {
    if (silent == musicSilenced_ || musicVoice_ == 0) return;
    musicSilenced_ = silent;
    if (silent) {
        if (!musicPaused_ && !heldMusic_) Mix_PauseMusic();
    } else if (!musicPaused_) {
        // Turned up in the background: it goes on with the rest when the app comes back.
        if (suspended_)
            heldMusic_ = true;
        else
            Mix_ResumeMusic();
    }
}

void SdlAudioBackend::stop(VoiceId voice) {
    if (voice == 0) return;
    bool ready = settled();
    if (pendingVoice(voice)) {
        std::erase_if(pending_, [voice](const PendingVoice& p) { return p.voice == voice; });
        return;
    }
    if (!ready || !open_) return;
    if (voice == musicVoice_) {
        Mix_HaltMusic();
        gMusicDone.store(false);
        musicVoice_ = 0;
        musicClip_.reset();
        return;
    }
    int channel = channelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    gChannelDone[static_cast<std::size_t>(channel)].store(false);
    channels_[static_cast<std::size_t>(channel)] = 0;
}

void SdlAudioBackend::pause(VoiceId voice) {
    if (voice == 0) return;
    if (PendingVoice* p = waiting(voice)) {
        p->paused = true;
        return;
    }
    if (opening_.load(std::memory_order_acquire) || resting_ || !open_) return;
    if (voice == musicVoice_) {
        musicPaused_ = true;
        Mix_PauseMusic();
    } else if (int channel = channelOf(voice); channel >= 0) {
        Mix_Pause(channel);
    }
}

void SdlAudioBackend::resume(VoiceId voice) {
    if (voice == 0) return;
    if (PendingVoice* p = waiting(voice)) {
        p->paused = false;
        settled();  // heard now: a resting device opens for it
        return;
    }
    if (opening_.load(std::memory_order_acquire) || resting_ || !open_) return;
    if (voice == musicVoice_) {
        musicPaused_ = false;
        if (!musicSilenced_) Mix_ResumeMusic();
    } else if (int channel = channelOf(voice); channel >= 0) {
        Mix_Resume(channel);
    }
}

void SdlAudioBackend::holdSounding() {
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        const int channel = static_cast<int>(i);
        if (channels_[i] != 0 && Mix_Playing(channel) && !Mix_Paused(channel)) {
            Mix_Pause(channel);
            heldChannels_.push_back(channel);
        }
    }
    if (musicVoice_ != 0 && Mix_PlayingMusic() && !Mix_PausedMusic()) {
        Mix_PauseMusic();
        heldMusic_ = true;
    }
}

void SdlAudioBackend::suspend(bool on) {
    if (on == suspended_) return;
    suspended_ = on;
    // While the device still opens, what waits for it is held once it is up (see settled());
    // coming back to a resting device opens it for music that is to be heard again.
    if (!settled() || !open_) return;
    if (on) {
        holdSounding();
        // Nothing can be heard in the background: rest at once, unless a held clip would
        // lose its place.
        collectFinished();
        if (quiet()) rest();
        return;
    }
    for (int channel : heldChannels_)
        Mix_Resume(channel);
    heldChannels_.clear();
    if (heldMusic_ && !musicSilenced_) Mix_ResumeMusic();
    heldMusic_ = false;
}

void SdlAudioBackend::setGain(VoiceId voice, float gain) {
    if (voice == 0) return;
    if (PendingVoice* p = waiting(voice)) {
        p->gain = gain;
        settled();  // turned up: a resting device opens for it
        return;
    }
    if (opening_.load(std::memory_order_acquire) || resting_ || !open_) return;
    if (voice == musicVoice_) {
        musicGain_ = gain;
        Mix_VolumeMusic(toMixVolume(gain));
        silenceMusic(toMixVolume(gain) == 0);
    } else if (int channel = channelOf(voice); channel >= 0) {
        Mix_Volume(channel, toMixVolume(gain));
    }
}

bool SdlAudioBackend::isPlaying(VoiceId voice) const {
    if (voice == 0) return false;
    for (const PendingVoice& p : pending_)
        if (p.voice == voice) return true;  // sounds as soon as the device is up
    if (opening_.load(std::memory_order_acquire)) return false;
    waitOpened();
    if (!open_) return false;
    if (voice == musicVoice_) return !gMusicDone.load(std::memory_order_acquire);
    int channel = channelOf(voice);
    return channel >= 0 &&
           !gChannelDone[static_cast<std::size_t>(channel)].load(std::memory_order_acquire);
}

void SdlAudioBackend::update() {
    // Called every frame; the first after the device is up starts what waited for it.
    if (!settled() || !open_) return;
    collectFinished();
    if (!quiet()) {
        quietSince_.reset();
        return;
    }
    auto now = std::chrono::steady_clock::now();
    if (!quietSince_) quietSince_ = now;
    if (suspended_ || now - *quietSince_ >= options_.restAfter) rest();
}

std::shared_ptr<AudioBackend> makeSdlAudioBackend(SdlAudioOptions options) {
    return std::make_shared<SdlAudioBackend>(std::move(options));
}

}  // namespace bw
