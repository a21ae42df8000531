#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace bw {

class AudioMixer;

// A mixer group with named parameters in decibels. A group's "Volume", when exposed, scales
// everything sent to it: 20 dB is full volume, -80 dB and below is silence.
class AudioMixerGroup {
  public:
    AudioMixerGroup(std::string name, AudioMixer* mixer) : name_(std::move(name)), mixer_(mixer) {}
    AudioMixerGroup(const AudioMixerGroup&) = delete;
    AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

    const std::string& name() const { return name_; }
    // Makes a parameter settable, with its starting value.
    void expose(const std::string& parameter, float decibels);
    bool isExposed(const std::string& parameter) const { return params_.count(parameter) != 0; }
    // False, and nothing changes, for a parameter that is not exposed.
    bool setFloat(const std::string& parameter, float decibels);
    bool getFloat(const std::string& parameter, float& decibels) const;
    // Linear gain 0..1 from "Volume"; 1 when it is not exposed.
    float gain() const;

  private:
    std::string name_;
    AudioMixer* mixer_;
    std::map<std::string, float> params_;
};

// Decibels to a linear gain that never exceeds 1: 20 dB is 1, each 20 dB less is a tenth.
float decibelsToGain(float decibels);

class AudioMixer {
  public:
    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Created on first use.
    AudioMixerGroup& group(const std::string& name);
    const AudioMixerGroup* findGroup(const std::string& name) const;
    // Gain of a group by name; "" (the master) and unknown groups give 1.
    float gainOf(const std::string& group) const;
    // Called whenever a parameter of any group changes.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

  private:
    friend class AudioMixerGroup;
    void changed() {
        if (onChange_) onChange_();
    }
    std::map<std::string, std::unique_ptr<AudioMixerGroup>> groups_;
    std::function<void()> onChange_;
};

// A sound the backend is playing; 0 means none (silent mode, or the start failed).
using VoiceId = std::uint64_t;

// How the backend keeps a clip: Auto decodes short clips into memory and streams long ones;
// Stream always streams.
enum class ClipMode { Auto, Stream };

// Clips longer than this are streamed even outside the music folder.
inline constexpr double kStreamAboveSeconds = 10.0;

// The device side of audio, so that sources know nothing of SDL. Decoded clips play on mixer
// channels, many at once; streamed clips share the single music stream, and starting one ends
// the one before.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // False when no device could be opened; the backend then plays nothing, but still loads
    // clips with their lengths.
    virtual bool open() = 0;
    virtual bool isOpen() const = 0;
    // Thread-safe: the asset loader decodes on its worker thread. Nothing for a bad file.
    virtual std::shared_ptr<AudioClip> loadClip(const std::filesystem::path& file,
                                                const std::string& name, ClipMode mode) = 0;
    virtual VoiceId playChannel(const AudioClip& clip, bool loop, float gain) = 0;
    virtual VoiceId playMusic(const AudioClip& clip, bool loop, float gain) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void pause(VoiceId voice) = 0;
    virtual void resume(VoiceId voice) = 0;
    virtual void setGain(VoiceId voice, float gain) = 0;
    // Whether the device still sounds this voice.
    virtual bool isPlaying(VoiceId voice) const = 0;
    // Main-thread bookkeeping of sounds that finished on the audio thread.
    virtual void update() {}
    // Holds every sound where it is (the app went to the background), and lets exactly those
    // go on again; what a source had paused itself stays paused.
    virtual void suspend(bool /*on*/) {}
    virtual bool suspended() const { return false; }
    // Seconds until update() has work of its own though nothing else happens (the device's
    // rest after a quiet spell); infinity when none.
    virtual double secondsUntilDue() const { return std::numeric_limits<double>::infinity(); }
};

class AudioSystem;

// Plays clips on an object. Its state follows the game clock, so fixed-step runs repeat
// exactly and a silent run behaves like a loud one: a clip that is not looping stops playing
// once its length has passed on the game clock. Only one source can stream at a time: a
// source that starts a streamed clip takes the stream from whichever source had it, and that
// source stops.
class AudioSource : public ComponentOf<AudioSource> {
  public:
    AudioSource() = default;
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip() const { return clip_; }
    // A different clip stops what the source plays (its one-shots go on).
    void setClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    void setVolume(float volume);  // 0..1, heard at once

    bool loop = false;  // read when the clip starts
    bool playOnAwake = false;
    std::string outputGroup;  // mixer group; "" is the master

    // Starts the clip from its beginning; resumes a paused source.
    void play();
    void pause();
    void unPause();
    // Ends the clip and every one-shot.
    void stop();
    bool isPlaying() const;
    bool isPaused() const { return playing_->paused; }
    // Plays a clip once over whatever the source plays, at volume × volumeScale.
    void playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    int oneShotCount() const;  // one-shots still sounding
    double time() const;       // position in the clip, seconds

    // The gain sent to the device: volume × the output group's gain.
    float effectiveGain() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class AudioSystem;
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        VoiceId id = 0;
        double start = 0.0;  // on the source clock
        float scale = 1.0f;
    };

    AudioSystem* system() const;
    double gameTime() const;
    double sourceTime() const;  // the game clock minus the time spent paused
    bool sounding(const Voice& v, bool looping) const;
    VoiceId startVoice(const AudioClip& clip, bool looping, float gain);
    void endVoice(VoiceId id);
    void pruneOneShots();
    void refreshGains();
    // Another source took the music stream: whatever streamed here has ended.
    void streamTaken();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;

    // What plays belongs to this source: a copy starts silent.
    struct Playing {
        bool active = false;  // the main clip was started and not stopped
        bool activeLoops = false;
        Voice main;
        std::vector<Voice> oneShots;
        bool paused = false;
        double pausedAt = 0.0;
        double pausedTotal = 0.0;
    };
    FreshOnCopy<Playing> playing_;
};

// Owns the mixer and the backend, decodes clips for the asset loader and keeps the one music
// stream with one source.
class AudioSystem : public Subsystem {
  public:
    AudioSystem(Engine& engine, std::shared_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }
    AudioBackend& backend() { return *backend_; }
    // No device: sources keep their state by the game clock, nothing is heard.
    bool silent() const { return !backend_->isOpen(); }

    // Files in the assets' music folder are streamed, others by their length.
    std::shared_ptr<AudioClip> loadClip(const std::filesystem::path& file, const std::string& name);

    void beginFrame(Engine&) override;
    double dueTime() const override;

  private:
    friend class AudioSource;
    void claimStream(AudioSource& source);
    void releaseStream(const AudioSource& source);
    void refreshAllGains();

    Engine& engine_;
    std::shared_ptr<AudioBackend> backend_;
    AudioMixer mixer_;
    Ref<AudioSource> streamOwner_;
};

}  // namespace bw
