/*
 * Plays clips through a backend and works out from the game clock what is still sounding. A source
 * starts its main clip and its one-shots through startVoice, which sends streamed clips to the
 * music stream and others to a channel. The system lets one source at a time own that stream:
 * claiming it silences the previous owner's streamed voices. Gains combine the source's volume
 * with its mixer group, and a mixer change makes the system refresh every source under the
 * engine's roots.
 */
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
    // Full gain lies at 20 dB, not at 0: 20 gives 1, 0 gives 0.1, and anything above 20 is
    // clamped. NaN fails the test above and gives silence.
    return clamp01(std::pow(10.0f, (decibels - 20.0f) / 20.0f));
}

void AudioMixerGroup::expose(const std::string& parameter, float decibels) {
    params_[parameter] = decibels;
    if (mixer_) mixer_->changed();
}

bool AudioMixerGroup::setFloat(const std::string& parameter, float decibels) {
    auto it = params_.find(parameter);
    if (it == params_.end()) return false;
    // An unchanged value still counts as success but sets off no refresh of the sources.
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
    // Each group lives in its own allocation, so a returned reference stays good when more groups
    // are added.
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

AudioSource::~AudioSource() {
    // Normally onDisable has stopped everything already.
    if (playing_->active || !playing_->oneShots.empty()) stop();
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
    // A clock that stands still during a pause. Started at 10, paused at 12 and resumed at 15, a
    // voice has pausedTotal 3; at game time 16 this reads 13, so 3 seconds have been played.
    return (playing_->paused ? playing_->pausedAt : gameTime()) - playing_->pausedTotal;
}

// With a known length the clock alone decides, so even a voice with id 0, which the device never
// started, counts as sounding until its length has passed.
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
        // Claim first: the claim stops streamed voices of the previous owner, which may be this
        // same source, before the new music starts.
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
    // Setting the same clip again leaves it playing. A different one ends the main voice but not
    // the one-shots, and does not start by itself.
    if (clip == clip_) return;
    if (playing_->active) {
        bool streamed = playing_->main.clip && playing_->main.clip->streamed();
        endVoice(playing_->main.id);
        playing_->active = false;
        playing_->main = {};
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
    // Resumes the one-shots as well, and moves the paused stretch into pausedTotal before the new
    // start time is taken.
    unPause();
    if (playing_->active) endVoice(playing_->main.id);
    playing_->active = false;
    playing_->main = {};
    VoiceId id = startVoice(*clip_, loop, effectiveGain());
    playing_->main = {clip_, id, sourceTime(), 1.0f};
    playing_->active = true;
    // Remembers how this voice was started, so changing loop later does not alter how its end is
    // judged.
    playing_->activeLoops = loop;
}

void AudioSource::pause() {
    if (playing_->paused || (!playing_->active && playing_->oneShots.empty())) return;
    playing_->paused = true;
    playing_->pausedAt = gameTime();
    AudioSystem* sys = system();
    if (!sys) return;
    if (playing_->active && playing_->main.id) sys->backend().pause(playing_->main.id);
    for (auto& v : playing_->oneShots)
        if (v.id) sys->backend().pause(v.id);
}

void AudioSource::unPause() {
    if (!playing_->paused) return;
    playing_->pausedTotal += gameTime() - playing_->pausedAt;
    playing_->paused = false;
    AudioSystem* sys = system();
    if (!sys) return;
    if (playing_->active && playing_->main.id) sys->backend().resume(playing_->main.id);
    for (auto& v : playing_->oneShots)
        if (v.id) sys->backend().resume(v.id);
}

void AudioSource::stop() {
    AudioSystem* sys = system();
    bool streamed = false;
    if (playing_->active) {
        streamed = playing_->main.clip && playing_->main.clip->streamed();
        endVoice(playing_->main.id);
    }
    for (auto& v : playing_->oneShots) {
        streamed = streamed || v.clip->streamed();
        endVoice(v.id);
    }
    playing_->oneShots.clear();
    playing_->active = false;
    playing_->main = {};
    playing_->paused = false;
    playing_->pausedAt = 0.0;
    // Resetting the pause clock shifts sourceTime(), which is harmless only because no voice with
    // an older start time is left.
    playing_->pausedTotal = 0.0;
    if (streamed && sys) sys->releaseStream(*this);
}

bool AudioSource::isPlaying() const {
    // active stays true after a clip runs out, so it takes sounding() to notice the end.
    return playing_->active && !playing_->paused && sounding(playing_->main, playing_->activeLoops);
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        logWarning("Can not play a disabled audio source: " + gameObject().name());
        return;
    }
    pruneOneShots();
    float scale = std::max(0.0f, volumeScale);
    // Only the product is clamped: gain 0.25 with scale 3 gives 0.75, while 0.5 with 3 gives 1.
    // The unclamped scale is stored so refreshGains() can repeat the sum.
    VoiceId id = startVoice(*clip, false, clamp01(effectiveGain() * scale));
    // Must follow startVoice(): a streamed clip may call streamTaken() on this source, which would
    // erase the new voice if it were already listed.
    playing_->oneShots.push_back({std::move(clip), id, sourceTime(), scale});
    // A paused source plays its one-shots paused too, as it does with its clip.
    if (playing_->paused && id)
        if (AudioSystem* sys = system()) sys->backend().pause(id);
}

int AudioSource::oneShotCount() const {
    return static_cast<int>(std::count_if(playing_->oneShots.begin(), playing_->oneShots.end(),
                                          [this](const Voice& v) { return sounding(v, false); }));
}

double AudioSource::time() const {
    if (!playing_->active || !playing_->main.clip) return 0.0;
    double elapsed = sourceTime() - playing_->main.start;
    double length = playing_->main.clip->length();
    // A 5 second loop after 12 seconds stands at 2. Without a known length the elapsed time is all
    // there is.
    if (playing_->activeLoops) return length > 0.0 ? std::fmod(elapsed, length) : elapsed;
    if (length > 0.0 && elapsed >= length) return 0.0;
    return elapsed;
}

void AudioSource::pruneOneShots() {
    // Runs only when another one-shot starts, so finished ones may linger until then;
    // oneShotCount() skips them by the same test.
    std::erase_if(playing_->oneShots, [this](const Voice& v) { return !sounding(v, false); });
}

void AudioSource::refreshGains() {
    AudioSystem* sys = system();
    if (!sys) return;
    float gain = effectiveGain();
    if (playing_->active && playing_->main.id) sys->backend().setGain(playing_->main.id, gain);
    for (auto& v : playing_->oneShots)
        if (v.id) sys->backend().setGain(v.id, clamp01(gain * v.scale));
}

// Ends only the streamed voices; channel sounds go on. Ownership is left alone because
// claimStream(), the caller, assigns it next.
void AudioSource::streamTaken() {
    AudioSystem* sys = system();
    if (playing_->active && playing_->main.clip && playing_->main.clip->streamed()) {
        if (sys) sys->backend().stop(playing_->main.id);
        playing_->active = false;
        playing_->main = {};
    }
    std::erase_if(playing_->oneShots, [sys](const Voice& v) {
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
    // With root /g, /g/music/a/b.ogg gives a/b.ogg and is inside, while /g/sfx/x.ogg gives
    // ../sfx/x.ogg and is not. Comparing whole path elements keeps a sibling such as music2 out.
    auto rel = file.lexically_normal().lexically_relative(
        (catalogue->root() / "music").lexically_normal());
    bool inside = !rel.empty() && rel != "." && *rel.begin() != "..";
    return inside ? ClipMode::Stream : ClipMode::Auto;
}
}  // namespace

AudioSystem::AudioSystem(Engine& engine, std::shared_ptr<AudioBackend> backend)
    : engine_(engine), backend_(std::move(backend)) {
    backend_->open();
    // 20 dB is full gain in decibelsToGain(). Both levels are set before the change handler, so
    // they trigger no refresh.
    mixer_.group("Music").expose("Volume", 20.0f);
    mixer_.group("Sfx").expose("Volume", 20.0f);
    mixer_.setOnChange([this] { refreshAllGains(); });
    // The decoder outlives this system while a decode is in flight, so it shares the backend.
    AssetLoader* loader = &engine.assets();
    loader->setClipDecoder(
        [backend = backend_, loader](const std::filesystem::path& file, const std::string& name) {
            return backend->loadClip(file, name, modeFor(*loader, file));
        });
}

AudioSystem::~AudioSystem() {
    // The handler captured this system, so it must not outlast it.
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

double AudioSystem::dueTime() const {
    double in = backend_->secondsUntilDue();
    // The backend answers in seconds from now, so the clock's time is added; a value that is not
    // finite leaves the answer to the base class.
    return std::isfinite(in) ? engine_.clock().time() + in : Subsystem::dueTime();
}

void AudioSystem::claimStream(AudioSource& source) {
    if (AudioSource* previous = streamOwner_.get()) previous->streamTaken();
    streamOwner_ = Ref<AudioSource>(&source);
}

void AudioSystem::releaseStream(const AudioSource& source) {
    // A source that has already lost the stream must not clear the new owner's claim.
    if (streamOwner_.get() == &source) streamOwner_.reset();
}

void AudioSystem::refreshAllGains() {
    for (GameObject* root : engine_.roots())
        for (AudioSource* s : root->getComponentsInChildren<AudioSource>(true))
            s->refreshGains();
}

}  // namespace bw
