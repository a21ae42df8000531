#include "engine/core/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/assets.h"
#include "engine/core/log.h"

namespace bw {

// ---------------------------------------------------------------- mixer

float decibelsToGain(float decibels) {
    // -80 dB is the conventional "off"; 10^-5 would still be a whisper on a loud speaker.
    if (!(decibels > -80.0f)) return 0.0f;
    return clamp01(std::pow(10.0f, (decibels - 20.0f) / 20.0f));
}

void AudioMixerGroup::expose(const std::string& parameter, float decibels) {
    params_[parameter] = decibels;
    if (mixer_) mixer_->changed();
}

bool AudioMixerGroup::setFloat(const std::string& parameter, float decibels) {
    auto it = params_.find(parameter);
    if (it == params_.end()) return false;
    if (it->second == decibels) return true;
    it->second = decibels;
    if (mixer_) mixer_->changed();
    return true;
}

bool AudioMixerGroup::getFloat(const std::string& parameter, float& decibels) const {
    auto it = params_.find(parameter);
    if (it == params_.end()) return false;
    decibels = it->second;
    return true;
}

float AudioMixerGroup::gain() const {
    auto it = params_.find("Volume");
    return it == params_.end() ? 1.0f : decibelsToGain(it->second);
}

AudioMixerGroup& AudioMixer::group(const std::string& name) {
    auto& slot = groups_[name];
    if (!slot) slot = std::make_unique<AudioMixerGroup>(name, this);
    return *slot;
}

const AudioMixerGroup* AudioMixer::findGroup(const std::string& name) const {
    auto it = groups_.find(name);
    return it == groups_.end() ? nullptr : it->second.get();
}

float AudioMixer::gainOf(const std::string& group) const {
    if (group.empty()) return 1.0f;
    const AudioMixerGroup* g = findGroup(group);
    return g ? g->gain() : 1.0f;
}

// ---------------------------------------------------------------- source

AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      outputGroup(other.outputGroup),
      clip_(other.clip_),
      volume_(other.volume_) {}

AudioSource::~AudioSource() {
    // Normally onDisable has stopped everything already.
    if (active_ || !oneShots_.empty()) stop();
}

AudioSystem* AudioSource::system() const {
    Engine* e = gameObject().engine();
    return e ? e->subsystem<AudioSystem>() : nullptr;
}

double AudioSource::gameTime() const {
    Engine* e = gameObject().engine();
    return e ? e->clock().time() : 0.0;
}

double AudioSource::sourceTime() const {
    return (paused_ ? pausedAt_ : gameTime()) - pausedTotal_;
}

bool AudioSource::sounding(const Voice& v, bool looping) const {
    if (!v.clip) return false;
    if (looping) return true;
    double length = v.clip->length();
    if (length <= 0.0) {
        // A length the decoder could not tell: ask the device.
        AudioSystem* sys = system();
        return v.id != 0 && sys && sys->backend().isPlaying(v.id);
    }
    return sourceTime() - v.start < length;
}

float AudioSource::effectiveGain() const {
    AudioSystem* sys = system();
    return volume_ * (sys ? sys->mixer().gainOf(outputGroup) : 1.0f);
}

VoiceId AudioSource::startVoice(const AudioClip& clip, bool looping, float gain) {
    AudioSystem* sys = system();
    if (!sys) return 0;
    if (clip.streamed()) {
        sys->claimStream(*this);
        return sys->backend().playMusic(clip, looping, gain);
    }
    return sys->backend().playChannel(clip, looping, gain);
}

void AudioSource::endVoice(VoiceId id) {
    if (id == 0) return;
    if (AudioSystem* sys = system()) sys->backend().stop(id);
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    if (active_) {
        bool streamed = main_.clip && main_.clip->streamed();
        endVoice(main_.id);
        active_ = false;
        main_ = {};
        if (streamed)
            if (AudioSystem* sys = system()) sys->releaseStream(*this);
    }
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    volume_ = clamp01(volume);
    refreshGains();
}

void AudioSource::play() {
    if (!clip_) return;
    if (!isActiveAndEnabled()) {
        logWarning("Can not play a disabled audio source: " + gameObject().name());
        return;
    }
    unPause();
    if (active_) endVoice(main_.id);
    active_ = false;
    main_ = {};
    VoiceId id = startVoice(*clip_, loop, effectiveGain());
    main_ = {clip_, id, sourceTime(), 1.0f};
    active_ = true;
    activeLoops_ = loop;
}

void AudioSource::pause() {
    if (paused_ || (!active_ && oneShots_.empty())) return;
    paused_ = true;
    pausedAt_ = gameTime();
    AudioSystem* sys = system();
    if (!sys) return;
    if (active_ && main_.id) sys->backend().pause(main_.id);
    for (auto& v : oneShots_)
        if (v.id) sys->backend().pause(v.id);
}

void AudioSource::unPause() {
    if (!paused_) return;
    pausedTotal_ += gameTime() - pausedAt_;
    paused_ = false;
    AudioSystem* sys = system();
    if (!sys) return;
    if (active_ && main_.id) sys->backend().resume(main_.id);
    for (auto& v : oneShots_)
        if (v.id) sys->backend().resume(v.id);
}

void AudioSource::stop() {
    AudioSystem* sys = system();
    bool streamed = false;
    if (active_) {
        streamed = main_.clip && main_.clip->streamed();
        endVoice(main_.id);
    }
    for (auto& v : oneShots_) {
        streamed = streamed || v.clip->streamed();
        endVoice(v.id);
    }
    oneShots_.clear();
    active_ = false;
    main_ = {};
    paused_ = false;
    pausedAt_ = 0.0;
    pausedTotal_ = 0.0;
    if (streamed && sys) sys->releaseStream(*this);
}

bool AudioSource::isPlaying() const {
    return active_ && !paused_ && sounding(main_, activeLoops_);
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        logWarning("Can not play a disabled audio source: " + gameObject().name());
        return;
    }
    pruneOneShots();
    float scale = std::max(0.0f, volumeScale);
    VoiceId id = startVoice(*clip, false, clamp01(effectiveGain() * scale));
    oneShots_.push_back({std::move(clip), id, sourceTime(), scale});
    // A paused source plays its one-shots paused too, as it does with its clip.
    if (paused_ && id)
        if (AudioSystem* sys = system()) sys->backend().pause(id);
}

int AudioSource::oneShotCount() const {
    return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(),
                                          [this](const Voice& v) { return sounding(v, false); }));
}

double AudioSource::time() const {
    if (!active_ || !main_.clip) return 0.0;
    double elapsed = sourceTime() - main_.start;
    double length = main_.clip->length();
    if (activeLoops_) return length > 0.0 ? std::fmod(elapsed, length) : elapsed;
    if (length > 0.0 && elapsed >= length) return 0.0;
    return elapsed;
}

void AudioSource::pruneOneShots() {
    std::erase_if(oneShots_, [this](const Voice& v) { return !sounding(v, false); });
}

void AudioSource::refreshGains() {
    AudioSystem* sys = system();
    if (!sys) return;
    float gain = effectiveGain();
    if (active_ && main_.id) sys->backend().setGain(main_.id, gain);
    for (auto& v : oneShots_)
        if (v.id) sys->backend().setGain(v.id, clamp01(gain * v.scale));
}

void AudioSource::streamTaken() {
    AudioSystem* sys = system();
    if (active_ && main_.clip && main_.clip->streamed()) {
        if (sys) sys->backend().stop(main_.id);
        active_ = false;
        main_ = {};
    }
    std::erase_if(oneShots_, [sys](const Voice& v) {
        if (!v.clip->streamed()) return false;
        if (sys) sys->backend().stop(v.id);
        return true;
    });
}

void AudioSource::onEnable() {
    if (playOnAwake && clip_) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    stop();
}

// ---------------------------------------------------------------- system

namespace {

// Music under the assets' music folder is always streamed; anything else by its length.
ClipMode modeFor(const AssetLoader& loader, const std::filesystem::path& file) {
    auto catalogue = loader.catalogue();
    if (!catalogue) return ClipMode::Auto;
    auto rel = file.lexically_normal().lexically_relative(
        (catalogue->root() / "music").lexically_normal());
    bool inside = !rel.empty() && rel != "." && *rel.begin() != "..";
    return inside ? ClipMode::Stream : ClipMode::Auto;
}
}  // namespace

AudioSystem::AudioSystem(Engine& engine, std::shared_ptr<AudioBackend> backend)
    : engine_(engine), backend_(std::move(backend)) {
    backend_->open();
    mixer_.group("Music").expose("Volume", 20.0f);
    mixer_.group("Sfx");
    mixer_.setOnChange([this] { refreshAllGains(); });
    // The decoder outlives this system while a decode is in flight, so it shares the backend.
    AssetLoader* loader = &engine.assets();
    loader->setClipDecoder(
        [backend = backend_, loader](const std::filesystem::path& file, const std::string& name) {
            return backend->loadClip(file, name, modeFor(*loader, file));
        });
}

AudioSystem::~AudioSystem() {
    mixer_.setOnChange(nullptr);
    engine_.assets().setClipDecoder(nullptr);
}

std::shared_ptr<AudioClip> AudioSystem::loadClip(const std::filesystem::path& file,
                                                 const std::string& name) {
    return backend_->loadClip(file, name, modeFor(engine_.assets(), file));
}

void AudioSystem::beginFrame(Engine&) {
    backend_->update();
}

void AudioSystem::claimStream(AudioSource& source) {
    if (AudioSource* previous = streamOwner_.get()) previous->streamTaken();
    streamOwner_ = Ref<AudioSource>(&source);
}

void AudioSystem::releaseStream(const AudioSource& source) {
    if (streamOwner_.get() == &source) streamOwner_.reset();
}

void AudioSystem::refreshAllGains() {
    for (GameObject* root : engine_.roots())
        for (AudioSource* s : root->getComponentsInChildren<AudioSource>(true))
            s->refreshGains();
}

}  // namespace bw
