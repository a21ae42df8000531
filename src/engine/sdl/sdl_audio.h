#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/audio.h"

namespace bw {

// SDL 2 feeds an open device silence about 90 times a second, so the device closes once
// nothing has been heard for this long: a run of taps keeps it open, and only the first tap
// after a quiet spell waits for it to open again.
inline constexpr std::chrono::milliseconds kAudioRestAfter{4000};

struct SdlAudioOptions {
    // "" leaves the choice to SDL (and SDL_AUDIODRIVER).
    std::string driver;
    // With no usable device, mix into SDL's dummy driver, so clips still decode and every
    // source behaves as it would on a speaker.
    bool fallbackToDummy = true;
    // open() only starts opening the device, on a thread of its own, so a slow sound server
    // does not hold up the first frame; whatever needs the device waits for it.
    bool openInBackground = false;
    // Run first thing on that thread (a test holds the opening there).
    std::function<void()> beforeOpening = {};
    // How long nothing is heard before the device rests (at once in the background).
    std::chrono::milliseconds restAfter = kAudioRestAfter;
};

// SDL_mixer: decoded clips on channels (32 to start, more when all are busy), long music on
// the single music stream, a 512-frame buffer so a tap is heard within about 12 ms. While no
// channel sounds and the music is stopped, paused or switched off, the device rests (closed,
// so SDL's audio thread ends) and the next sound opens it again in the same format; music
// that rested waits, at its place, until it would be heard.
class SdlAudioBackend : public AudioBackend {
  public:
    static constexpr int kFirstChannels = 32;
    static constexpr int kMaxChannels = 256;

    explicit SdlAudioBackend(SdlAudioOptions options = {});
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Opening in the background, true once the opening has started.
    bool open() override;
    bool isOpen() const override;
    std::shared_ptr<AudioClip> loadClip(const std::filesystem::path& file, const std::string& name,
                                        ClipMode mode) override;
    VoiceId playChannel(const AudioClip& clip, bool loop, float gain) override;
    VoiceId playMusic(const AudioClip& clip, bool loop, float gain) override;
    void stop(VoiceId voice) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void setGain(VoiceId voice, float gain) override;
    bool isPlaying(VoiceId voice) const override;
    void update() override;
    void suspend(bool on) override;
    bool suspended() const override { return suspended_; }
    double secondsUntilDue() const override;

    int channelCount() const { return static_cast<int>(channels_.size()); }
    // The driver in use ("dummy" after a fallback), or "" while closed.
    const std::string& driver() const;
    // The device is closed until something is to be heard.
    bool resting() const { return resting_; }

    struct Session;

  private:
    // A sound asked for while the device opens, started once it is up.
    struct PendingVoice {
        VoiceId voice;
        std::shared_ptr<const AudioClip> clip;
        bool loop;
        float gain;
        bool music;
        bool paused;
        double from = 0.0;  // seconds into the music, for music that rested
    };

    bool openNow();
    // False while the device is still opening, or rests with nothing waiting to be heard;
    // else starts whatever waited for it (music that would not be heard waits on).
    bool settled();
    bool heard(const PendingVoice& p) const;
    // The pending sound with this voice, once whatever can start has started.
    PendingVoice* waiting(VoiceId voice);
    // Nothing sounds: no channel holds a voice, the music is stopped or inaudible.
    bool quiet() const;
    void rest();
    // False, with the backend silent, when neither the device nor the dummy driver opens.
    bool reopen();
    // Pauses what sounds now and remembers it for the end of the suspension.
    void holdSounding();
    PendingVoice* pendingVoice(VoiceId voice);
    VoiceId queue(const AudioClip& clip, bool loop, float gain, bool music);
    // With voice 0 the sound gets a new one.
    VoiceId startChannel(const AudioClip& clip, bool loop, float gain, VoiceId voice);
    VoiceId startMusic(const AudioClip& clip, bool loop, float gain, VoiceId voice,
                       double from = 0.0);
    // Until the opener is done; then its results are the main thread's to read.
    void waitOpened() const;
    bool tryOpen(const std::string& driver, std::string* error);
    void collectFinished();
    int freeChannel();
    int channelOf(VoiceId voice) const;

    SdlAudioOptions options_;
    unsigned long mainThread_;  // the thread that made the backend
    bool open_ = false;
    bool started_ = false;  // set once, before any other thread sees the backend
    mutable std::thread opener_;
    mutable std::once_flag joined_;
    std::atomic<bool> opening_{false};  // the opener is still at work
    std::string driverName_;
    mutable std::mutex sessionMutex_;
    std::shared_ptr<Session> session_;
    std::vector<PendingVoice> pending_;  // main thread only
    std::vector<VoiceId> channels_;      // the voice on each mixer channel, 0 when free
    VoiceId musicVoice_ = 0;
    std::shared_ptr<const AudioClip> musicClip_;  // what musicVoice_ plays, to rest it
    bool musicLoop_ = false;
    float musicGain_ = 0.0f;
    VoiceId nextVoice_ = 0;
    bool warnedFull_ = false;
    bool suspended_ = false;
    std::vector<int> heldChannels_;  // what suspend paused, to go on with
    bool heldMusic_ = false;
    // Music at no volume (switched off) is paused, so nothing decodes it for nobody to hear;
    // it goes on from there when it is turned up, unless it was paused for another reason.
    bool musicSilenced_ = false;
    bool musicPaused_ = false;  // by pause()
    void silenceMusic(bool silent);
    bool resting_ = false;  // main thread only; the session's flag tells other threads
    std::thread closer_;    // closes the device for a rest
    std::optional<std::chrono::steady_clock::time_point> quietSince_;
    bool toldRest_ = false;  // a rest is normal: said once, at debug level
};

std::shared_ptr<AudioBackend> makeSdlAudioBackend(SdlAudioOptions options = {});

// Length in seconds read from a WAV or Ogg (Vorbis or Opus) file's headers, without decoding;
// a negative value when the file does not tell.
double audioFileLength(const std::filesystem::path& file);

}  // namespace bw
