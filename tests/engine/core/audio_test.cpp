/*
 * Tests sound playback on two levels: AudioSource and AudioSystem driven by the engine's frames,
 * and SdlAudioBackend driven directly. In the first group a spy backend sits between the audio
 * system and SDL, so that tests can follow the voices a source started and their gains. Source
 * times follow the stepped game clock, while the dummy driver consumes sound in real time, so
 * tests of the second kind poll with a time limit. The later fixtures cover a machine without a
 * device, a device that is slow to open, and one that closes while nothing is heard and must open
 * again without losing music's place.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <thread>

#include "engine/core/asset_catalogue.h"
#include "engine/core/audio.h"
#include "engine/sdl/sdl_audio.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

// Taken from the path the compiler saw for this source, so the source tree must still be in place
// when the tests run.
const std::filesystem::path kData = std::filesystem::path(__FILE__).parent_path() / "data";
const std::filesystem::path kOgg = kData / "audio_tone.ogg";  // 0.3 s, mono, 22.05 kHz

// A mono 16-bit sine, written by the test so its length is known exactly.
void writeWav(const std::filesystem::path& file, double seconds, int rate = 22050) {
    std::filesystem::create_directories(file.parent_path());
    // The byte counts in the header follow from this: 0.5 s at 22050 Hz is 11025 frames, so 22050
    // bytes of samples.
    auto frames = static_cast<std::uint32_t>(std::lround(seconds * rate));
    std::uint32_t bytes = frames * 2;
    std::ofstream out(file, std::ios::binary);
    // Both helpers write the host's own byte order. WAV fields are little-endian, so the file is
    // only right on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte tag and size field: 44 bytes of header less 8 is 36,
    // plus the samples. For 22050 sample bytes it is 22086.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second: one channel of 2-byte samples, so 44100 at 22050 Hz. It must agree with
    // the rate before it and the block size of 2 after it.
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (std::uint32_t i = 0; i < frames; ++i)
        u16(static_cast<std::uint16_t>(
            static_cast<std::int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate))));
}

// Passes everything to the real SDL backend and keeps the last gain of every voice.
class SpyBackend : public AudioBackend {
  public:
    // The real backend is held by shared_ptr and left public, so tests can also call it directly.
    // Voices started that way do not show up in gains or voices.
    explicit SpyBackend(SdlAudioOptions options = {})
        : real(std::make_shared<SdlAudioBackend>(std::move(options))) {}
    bool open() override { return real->open(); }
    bool isOpen() const override { return real->isOpen(); }
    std::shared_ptr<AudioClip> loadClip(const std::filesystem::path& f, const std::string& n,
                                        ClipMode m) override {
        return real->loadClip(f, n, m);
    }
    VoiceId playChannel(const AudioClip& c, bool loop, float gain) override {
        return remember(real->playChannel(c, loop, gain), gain);
    }
    VoiceId playMusic(const AudioClip& c, bool loop, float gain) override {
        return remember(real->playMusic(c, loop, gain), gain);
    }
    void stop(VoiceId v) override { real->stop(v); }
    void pause(VoiceId v) override { real->pause(v); }
    void resume(VoiceId v) override { real->resume(v); }
    // The gain is noted before it is passed on, so gains holds what the audio system asked for,
    // whatever SDL makes of it.
    void setGain(VoiceId v, float g) override {
        gains[v] = g;
        real->setGain(v, g);
    }
    bool isPlaying(VoiceId v) const override { return real->isPlaying(v); }
    void update() override { real->update(); }
    double secondsUntilDue() const override { return real->secondsUntilDue(); }

    // Id 0 means that nothing started, so it is not recorded; otherwise voices.back() could name a
    // sound that does not exist.
    VoiceId remember(VoiceId v, float gain) {
        if (v) {
            gains[v] = gain;
            voices.push_back(v);
        }
        return v;
    }

    std::shared_ptr<SdlAudioBackend> real;
    std::map<VoiceId, float> gains;
    std::vector<VoiceId> voices;  // in the order they started
};

class AudioTest : public testing::EngineTest {
  protected:
    void SetUp() override { addAudio({}); }

    // The local shared_ptr ends with this call, so spy points to a live object only as long as the
    // audio system holds the backend.
    void addAudio(SdlAudioOptions options) {
        auto backend = std::make_shared<SpyBackend>(std::move(options));
        spy = backend.get();
        audio = &engine().addSubsystem(std::make_unique<AudioSystem>(engine(), backend));
    }

    // Writes a fresh file under the test's data folder and loads it at once, so two calls with the
    // same name in one test write the same file.
    std::shared_ptr<AudioClip> wav(const std::string& name, double seconds) {
        auto file = dataDir() / (name + ".wav");
        writeWav(file, seconds);
        return audio->loadClip(file, name);
    }

    AudioSource& makeSource(const std::string& name) {
        // The scene is opened for the first source only; later sources join it, so that several
        // can be compared side by side.
        if (!scene) scene = &openScene("Audio", [](Scene&) {});
        return scene->createObject(name).addComponent<AudioSource>();
    }

    Scene* scene = nullptr;
    SpyBackend* spy = nullptr;
    AudioSystem* audio = nullptr;
};

TEST_F(AudioTest, ClipsKnowTheirLengthAndWhetherTheyStream) {
    ASSERT_TRUE(spy->isOpen()) << "the dummy driver should open";
    auto root = dataDir() / "assets";
    writeWav(root / "sounds" / "click.wav", 0.5);
    // The low rate keeps eleven seconds small: 88000 frames, or 176000 bytes, where 22050 Hz would
    // need 485100.
    writeWav(root / "sounds" / "long.wav", 11.0, 8000);
    writeWav(root / "music" / "tune.wav", 2.0);
    std::filesystem::copy_file(kOgg, root / "sounds" / "tone.ogg");
    engine().assets().setCatalogue(AssetCatalogue(root));

    struct Case {
        const char* key;
        double length;
        bool streamed;
    };
    // Both reasons for streaming are covered: the 11 s file streams although it lies under sounds,
    // and the tune streams under music although it lasts only 2 s.
    for (Case c : {Case{"sounds/click.wav", 0.5, false}, Case{"sounds/tone.ogg", 0.3, false},
                   Case{"sounds/long.wav", 11.0, true}, Case{"music/tune.wav", 2.0, true}}) {
        SCOPED_TRACE(c.key);
        // Through the loader's worker thread, as scenes load them.
        std::shared_ptr<AudioClip> clip;
        engine().assets().loadClip(c.key, [&](const AssetLoadHandle& h) {
            if (!h->clips().empty()) clip = h->clips().front();
        });
        settleAssets();
        ASSERT_TRUE(clip);
        EXPECT_NEAR(clip->length(), c.length, 0.01);
        EXPECT_EQ(clip->streamed(), c.streamed);
    }

    // The file has the Ogg magic but no valid stream behind it, so decoding must fail and yield no
    // clip.
    std::ofstream(root / "sounds" / "broken.ogg") << "OggS but not really";
    EXPECT_FALSE(engine().assets().clip("sounds/broken.ogg"));
}

TEST_F(AudioTest, PlayPauseAndLoopFollowTheGameClock) {
    auto clip = wav("half", 0.49);  // off the frame grid, so no end lands on a boundary
    ASSERT_TRUE(clip);
    AudioSource& source = makeSource("Player");
    source.setClip(clip);
    source.play();
    ASSERT_EQ(spy->voices.size(), 1u);
    VoiceId voice = spy->voices.back();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_TRUE(spy->isPlaying(voice));

    // A frame is 1/60 s here, so 12 frames make 0.2 s. The 60 frames stepped during the pause must
    // add nothing to that.
    stepFrames(12);  // 0.2 s
    EXPECT_NEAR(source.time(), 0.2, 1e-6);
    source.pause();
    EXPECT_FALSE(source.isPlaying());
    stepFrames(60);
    EXPECT_NEAR(source.time(), 0.2, 1e-6);
    EXPECT_TRUE(spy->isPlaying(voice)) << "a paused channel keeps its sound";
    source.unPause();
    EXPECT_TRUE(source.isPlaying());
    // 12 + 17 = 29 frames are 0.483 s, still short of the 0.49 s clip; the next frame brings 0.5 s
    // and ends it.
    stepFrames(17);
    EXPECT_TRUE(source.isPlaying());
    stepFrames(1);  // 0.5 s of play in all
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0);

    source.loop = true;
    source.play();
    stepFrames(45);  // 0.75 s: once round and on again
    EXPECT_TRUE(source.isPlaying());
    // The time wraps by the clip's length rather than going back to zero: 0.75 - 0.49 leaves about
    // 0.26 s into the second round.
    EXPECT_NEAR(source.time(), 0.75 - clip->length(), 1e-6);
    VoiceId looping = spy->voices.back();
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FALSE(spy->isPlaying(looping));

    // A new clip while playing stops the old one, as a music change would expect.
    source.play();
    auto other = wav("other", 0.49);
    // No frame is stepped before the checks, so setClip() itself has to stop the voice rather than
    // leave it to a later update.
    source.setClip(other);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FALSE(spy->isPlaying(spy->voices.back()));
    EXPECT_EQ(source.clip(), other);
}

TEST_F(AudioTest, OneShotsOverlapAndChannelsGrow) {
    // 0.11 s is 6.6 frames, so a click is over on the seventh frame after it starts.
    auto click = wav("click", 0.11);
    AudioSource& source = makeSource("CrossSceneAudio");
    source.playOneShot(click);
    stepFrames(1);
    source.playOneShot(click, 0.5f);
    EXPECT_EQ(source.oneShotCount(), 2);
    ASSERT_EQ(spy->voices.size(), 2u);
    EXPECT_NE(spy->voices[0], spy->voices[1]);
    EXPECT_TRUE(spy->isPlaying(spy->voices[0]));
    EXPECT_TRUE(spy->isPlaying(spy->voices[1]));
    EXPECT_FLOAT_EQ(spy->gains[spy->voices[1]], 0.5f);
    EXPECT_FALSE(source.isPlaying()) << "one-shots are not the source's clip";
    // The first click has now had 7 frames and is gone; the second began a frame later, has had 6,
    // and needs one more.
    stepFrames(6);
    EXPECT_EQ(source.oneShotCount(), 1);
    stepFrames(1);
    EXPECT_EQ(source.oneShotCount(), 0);

    // More sounds at once than the first channels hold.
    for (int i = 0; i < 40; ++i)
        source.playOneShot(click);
    EXPECT_EQ(source.oneShotCount(), 40);
    // The two clicks from before and these 40, each with a voice of its own: none was refused for
    // want of a channel.
    EXPECT_EQ(spy->voices.size(), 42u);
    EXPECT_GE(spy->real->channelCount(), 40);
}

TEST_F(AudioTest, FinishedChannelsAreFreedOnTheMainThread) {
    auto blip = wav("blip", 0.05);
    // Started on the real backend, so no AudioSource keeps time for it and only SDL can report its
    // end.
    VoiceId voice = spy->real->playChannel(*blip, false, 1.0f);
    ASSERT_NE(voice, 0u);
    // The dummy driver consumes sound in real time; wait for the finished callback.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (spy->real->isPlaying(voice) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(spy->real->isPlaying(voice));
    // No frames are stepped in this test, so the update that frees ended channels is called by
    // hand.
    spy->real->update();
    // The channel is used again, and the old voice stays ended.
    VoiceId next = spy->real->playChannel(*blip, true, 1.0f);
    EXPECT_TRUE(spy->real->isPlaying(next));
    EXPECT_FALSE(spy->real->isPlaying(voice));
    spy->real->stop(next);
    EXPECT_FALSE(spy->real->isPlaying(next));
}

TEST_F(AudioTest, MixerVolumeInDecibels) {
    struct Case {
        float db;
        float gain;
    };
    AudioMixerGroup& music = audio->mixer().group("Music");
    for (Case c : {Case{20, 1}, Case{-80, 0}, Case{-200, 0}, Case{0, 0.1f}, Case{40, 1}}) {
        ASSERT_TRUE(music.setFloat("Volume", c.db));
        float back = 0;
        ASSERT_TRUE(music.getFloat("Volume", back));
        // The stored value comes back as it was set, even -200 or 40; the limits apply to the gain
        // alone.
        EXPECT_EQ(back, c.db);
        EXPECT_NEAR(music.gain(), c.gain, 1e-6) << c.db << " dB";
    }
    float unused = 0;
    // A group that does not expose the parameter refuses both calls and stays at gain 1, so the
    // sources routed to it are not changed.
    EXPECT_FALSE(audio->mixer().group("Unexposed").setFloat("Volume", -80));
    EXPECT_FALSE(audio->mixer().group("Unexposed").getFloat("Volume", unused));
    EXPECT_EQ(audio->mixer().group("Unexposed").gain(), 1.0f);
    // Both groups the app sends to start at full volume.
    ASSERT_TRUE(audio->mixer().group("Sfx").getFloat("Volume", unused));
    EXPECT_EQ(unused, 20.0f);

    // The music source is heard at volume × group gain, changed while it plays.
    ASSERT_TRUE(music.setFloat("Volume", 20));
    AudioSource& bgm = makeSource("CentralBGM");
    bgm.outputGroup = "Music";
    bgm.loop = true;
    bgm.setVolume(0.4f);
    bgm.setClip(wav("loop", 0.5));
    bgm.play();
    VoiceId voice = spy->voices.back();
    EXPECT_FLOAT_EQ(spy->gains[voice], 0.4f);
    // No frame passes between the change and the check, so a group has to push its new gain to
    // playing voices at once.
    music.setFloat("Volume", -80);
    EXPECT_FLOAT_EQ(spy->gains[voice], 0.0f);
    EXPECT_TRUE(bgm.isPlaying()) << "muted music still plays on";
    music.setFloat("Volume", 20);
    EXPECT_FLOAT_EQ(spy->gains[voice], 0.4f);
    bgm.setVolume(0.1f);
    EXPECT_FLOAT_EQ(spy->gains[voice], 0.1f);
}

TEST_F(AudioTest, OneMusicStreamTheLaterSourceTakesIt) {
    // Auto mode is not used here: the tone is only 0.3 s long, so streaming has to be asked for.
    auto streamed = spy->real->loadClip(kOgg, "tune", ClipMode::Stream);
    ASSERT_TRUE(streamed && streamed->streamed());
    EXPECT_NEAR(streamed->length(), 0.3, 0.01);

    AudioSource& first = makeSource("First");
    AudioSource& second = makeSource("Second");
    // Both loop, so neither can end by itself and be mistaken for one that lost the stream.
    first.loop = second.loop = true;
    first.setClip(streamed);
    second.setClip(streamed);
    first.play();
    VoiceId firstVoice = spy->voices.back();
    EXPECT_TRUE(spy->isPlaying(firstVoice));
    second.play();
    VoiceId secondVoice = spy->voices.back();
    EXPECT_FALSE(first.isPlaying());
    EXPECT_TRUE(second.isPlaying());
    EXPECT_FALSE(spy->isPlaying(firstVoice));
    EXPECT_TRUE(spy->isPlaying(secondVoice));
    // Stopping the one that lost the stream leaves the other alone.
    first.stop();
    EXPECT_TRUE(spy->isPlaying(secondVoice));
}

TEST_F(AudioTest, MusicSwitchedOffIsPausedNotDecodedIntoSilence) {
    auto tune = spy->real->loadClip(kOgg, "tune", ClipMode::Stream);
    ASSERT_TRUE(tune);
    SdlAudioBackend& backend = *spy->real;
    // At gain 0 the voice still counts as playing, while SDL_mixer's music is paused. The two
    // states are checked apart throughout this test.
    VoiceId music = backend.playMusic(*tune, true, 0.0f);  // the music setting is off
    EXPECT_TRUE(backend.isPlaying(music));
    EXPECT_EQ(Mix_PausedMusic(), 1);
    backend.setGain(music, 0.5f);  // switched on
    EXPECT_EQ(Mix_PausedMusic(), 0);

    // A pause of its own outlasts the volume going down and up again.
    backend.pause(music);
    // Zero gain and a pause hold the music separately, so lifting one must not lift the other.
    // Only resume() clears the pause.
    backend.setGain(music, 0.0f);
    backend.setGain(music, 0.5f);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    backend.resume(music);
    EXPECT_EQ(Mix_PausedMusic(), 0);

    // Silent in the background, it stays silent when the app comes back: the device rests.
    backend.suspend(true);
    EXPECT_TRUE(backend.resting());
    // The gain goes to 0 while the app is in the background, so when suspend(false) removes that
    // hold the zero gain still keeps the device closed. The setGain() below is what opens it.
    backend.setGain(music, 0.0f);
    backend.suspend(false);
    EXPECT_TRUE(backend.resting());
    EXPECT_TRUE(backend.isPlaying(music));
    backend.setGain(music, 0.5f);
    EXPECT_FALSE(backend.resting());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_PausedMusic(), 0);
}

// A sleeping window wakes when the device's rest is due, not a frame before or never.
TEST_F(AudioTest, AQuietDeviceNamesTheFrameItsRestIsDueAt) {
    stepFrames(1);
    EXPECT_FALSE(spy->real->resting());
    // The due time is given on the engine's clock, so the rest is turned into seconds and compared
    // with now: at most one full rest ahead, and less than a second short of it.
    const double rest = std::chrono::duration<double>(kAudioRestAfter).count();
    EXPECT_GT(audio->dueTime(), engine().clock().time() + rest - 1.0);
    EXPECT_LE(audio->dueTime(), engine().clock().time() + rest);

    AudioSource& source = makeSource("Loop");
    source.loop = true;
    source.setClip(wav("loop", 0.5));
    source.play();
    stepFrames(1);
    // With a loop sounding no rest is coming, and infinity says that there is nothing to wake up
    // for.
    EXPECT_TRUE(std::isinf(audio->dueTime()));
}

TEST_F(AudioTest, SourcesStopWithTheirObjectAndPlayOnAwake) {
    auto clip = wav("loop", 0.5);
    AudioSource& source = makeSource("Player");
    source.loop = true;
    source.setClip(clip);
    source.play();
    source.playOneShot(clip);
    // The order of the calls above fixes the indices: play() started voice 0 and playOneShot()
    // voice 1.
    VoiceId main = spy->voices[0];
    VoiceId shot = spy->voices[1];
    // Deactivating the object must silence both the clip and its one-shots at once, without a
    // frame in between.
    source.gameObject().setActive(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotCount(), 0);
    EXPECT_FALSE(spy->isPlaying(main));
    EXPECT_FALSE(spy->isPlaying(shot));

    source.play();  // inactive: refused with a line
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(logs().contains("Can not play a disabled audio source"));

    source.playOnAwake = true;
    source.gameObject().setActive(true);
    EXPECT_TRUE(source.isPlaying());
    VoiceId again = spy->voices.back();
    // The source goes with its object, so from here only the saved voice id may be used to see
    // whether the sound stopped.
    engine().destroy(source.gameObject());
    stepFrames(1);
    EXPECT_FALSE(spy->isPlaying(again));

    // A copy takes the settings, not the sound.
    AudioSource& original = makeSource("Template");
    original.setClip(clip);
    // The original is playing when it is cloned, so a copy that took over playback state would
    // show it.
    original.play();
    GameObject& copy = original.gameObject().clone(scene->createObject("Copies"));
    AudioSource* copied = copy.getComponent<AudioSource>();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->clip(), clip);
    EXPECT_FALSE(copied->isPlaying());
}

// No audio system is added: each test opens its own backend, without any device.
class AudioSilentTest : public testing::EngineTest {};

TEST_F(AudioSilentTest, NoDeviceLogsOnceAndStillReadsLengths) {
    logs().clear();
    // The second option is the fallback to the dummy driver. With false, open() has nothing left
    // to try and fails.
    SdlAudioBackend none({"no-such-driver", false});
    EXPECT_FALSE(none.open());
    EXPECT_EQ(logs().count("running silent"), 1);

    auto file = dataDir() / "half.wav";
    writeWav(file, 0.49);
    auto half = none.loadClip(file, "half", ClipMode::Auto);
    auto tone = none.loadClip(kOgg, "tone", ClipMode::Auto);
    ASSERT_TRUE(half && tone);
    EXPECT_NEAR(half->length(), 0.49, 1e-4);
    EXPECT_NEAR(tone->length(), 0.3, 1e-6);
    // Loading works without a device, but playing returns id 0, the same value as for any sound
    // that did not start.
    EXPECT_EQ(none.playChannel(*half, false, 1), 0u);
    EXPECT_FALSE(none.loadClip(dataDir() / "missing.wav", "missing", ClipMode::Auto));

    // Without a device the dummy driver takes over, with the same single line.
    logs().clear();
    SdlAudioBackend fallback({"no-such-driver", true});
    EXPECT_TRUE(fallback.open());
    EXPECT_EQ(fallback.driver(), "dummy");
    EXPECT_EQ(logs().count("running silent"), 1);
}

// A device whose opener waits until the test releases it, with a short clip and a tune
// loaded meanwhile.
class AudioOpeningTest : public AudioSilentTest {
  protected:
    void SetUp() override {
        // open() must report success although the opener is still waiting, since it runs in the
        // background here.
        EXPECT_TRUE(backend.open());
        auto file = dataDir() / "tap.wav";
        writeWav(file, 0.5);
        tap = backend.loadClip(file, "tap", ClipMode::Auto);
        song = backend.loadClip(kOgg, "song", ClipMode::Stream);
        ASSERT_TRUE(tap && song);
    }
    void TearDown() override {
        // A test that stops early never releases the opener, so it is done here. The flag is
        // needed because a promise accepts set_value() only once and throws the second time.
        if (!released_) releaseOpener();
    }
    void releaseOpener() {
        released_ = true;
        release_.set_value();
    }

  private:
    bool released_ = false;
    // Must be declared before backend, whose initializer takes the future from it; members are
    // built in the order of their declaration.
    std::promise<void> release_;

  protected:
    // The third option opens the device in the background, and the fourth is run by the opener,
    // which blocks there until release_ is set. share() makes the captured future, and with it the
    // lambda, copyable.
    SdlAudioBackend backend{
        {"dummy", false, true, [held = release_.get_future().share()] { held.wait(); }}};
    // The clips come after the backend so that they are destroyed before it.
    std::shared_ptr<AudioClip> tap;
    std::shared_ptr<AudioClip> song;
};

TEST_F(AudioOpeningTest, SoundsAskedForWhileTheDeviceOpensStartOnceItIsUp) {
    EXPECT_NEAR(tap->length(), 0.5, 1e-4);
    EXPECT_TRUE(song->streamed());

    VoiceId loop = backend.playChannel(*tap, true, 1.0f);
    VoiceId dropped = backend.playChannel(*tap, true, 1.0f);
    VoiceId music = backend.playMusic(*song, true, 0.5f);
    // Stopping and pausing must work on sounds that are only queued: the dropped loop may not
    // start later, and the music must come up paused.
    backend.stop(dropped);
    backend.pause(music);
    EXPECT_TRUE(loop && dropped && music);
    EXPECT_TRUE(backend.isPlaying(loop));
    EXPECT_FALSE(backend.isPlaying(dropped));
    backend.update();

    releaseOpener();
    EXPECT_TRUE(backend.isOpen());
    backend.update();
    EXPECT_TRUE(backend.isPlaying(loop));
    // Two loops were asked for, but only one channel runs, since the other was stopped while it
    // waited.
    EXPECT_EQ(Mix_Playing(-1), 1);
    // Paused music waits to be heard, without decoding anything meanwhile.
    EXPECT_TRUE(backend.isPlaying(music));
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    backend.resume(music);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    backend.stop(loop);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioOpeningTest, SoundsQueuedWhileInTheBackgroundStayHeldUntilItEnds) {
    VoiceId loop = backend.playChannel(*tap, true, 1.0f);
    VoiceId music = backend.playMusic(*song, true, 0.5f);
    ASSERT_TRUE(loop && music);

    backend.suspend(true);  // minimised before the device is up
    releaseOpener();
    EXPECT_TRUE(backend.isOpen());
    // SDL_mixer stamps a pause with SDL_GetTicks(), and a stamp of 0 reads as not paused.
    while (SDL_GetTicks() == 0)
        SDL_Delay(1);
    backend.update();
    // SDL_mixer counts a paused channel as playing too, so both this count and the paused count
    // are 1 for the held loop.
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(Mix_Paused(-1), 1);
    EXPECT_EQ(Mix_PlayingMusic(), 0);  // waits to be heard
    EXPECT_FALSE(backend.resting());   // the held clip would lose its place

    // Leaving the background lets the held channel go on and starts the music, which until now had
    // not been started in SDL_mixer at all.
    backend.suspend(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    backend.stop(loop);
    backend.stop(music);
}

// SDL's threads that feed open devices.
int audioThreads() {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("SDLAudio", 0) == 0) ++count;
    }
    return count;
}

// Polls for up to two seconds: the dummy driver plays in real time.
bool eventually(const std::function<bool()>& done) {
    // 400 tries with 5 ms between them make the two seconds. The condition is tested once more
    // after the last sleep, so a change during that sleep still counts.
    for (int i = 0; i < 400; ++i) {
        if (done()) return true;
        SDL_Delay(5);
    }
    return done();
}

// A device that rests as soon as nothing is heard.
class AudioRestTest : public AudioSilentTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(backend.open());
        tap = clip("tap", 0.05);
        // SDL_mixer stamps a pause with SDL_GetTicks(), and a stamp of 0 reads as not paused.
        while (SDL_GetTicks() == 0)
            SDL_Delay(1);
    }
    std::shared_ptr<AudioClip> clip(const std::string& name, double seconds) {
        auto file = dataDir() / (name + ".wav");
        writeWav(file, seconds);
        return backend.loadClip(file, name, ClipMode::Auto);
    }
    // Plays a clip to its end, with the frames' bookkeeping meanwhile.
    void playThrough(const AudioClip& clip) {
        // Needs a device with nothing else sounding: exactly one audio thread is expected, and
        // with a rest delay of 0 the device closes again in the update that finds the clip ended.
        VoiceId voice = backend.playChannel(clip, false, 1.0f);
        ASSERT_NE(voice, 0u);
        EXPECT_FALSE(backend.resting());
        EXPECT_TRUE(eventually([] { return audioThreads() == 1; }));  // it names itself
        EXPECT_TRUE(backend.isPlaying(voice));
        EXPECT_TRUE(eventually([&] {
            backend.update();
            return !backend.isPlaying(voice);
        }));
    }

    // Opens in the foreground, without a fallback, and with a rest delay of 0 ms, so a single
    // update() with nothing heard is enough to close the device.
    SdlAudioBackend backend{{"dummy", false, false, {}, std::chrono::milliseconds(0)}};
    std::shared_ptr<AudioClip> tap;
};

TEST_F(AudioRestTest, TheDeviceRestsWhileNothingIsHeardAndOpensAgainForTheNextSound) {
    ASSERT_TRUE(tap);
    // The thread must have appeared first; otherwise the later wait for 0 threads could pass
    // before the device ever ran.
    EXPECT_TRUE(eventually([] { return audioThreads() == 1; }));
    backend.update();
    EXPECT_TRUE(backend.resting());
    // Resting is not the same as closed for callers: isOpen() stays true, and the next sound opens
    // the device without another open().
    EXPECT_TRUE(backend.isOpen());
    EXPECT_TRUE(eventually([] { return audioThreads() == 0; }));
    EXPECT_TRUE(std::isinf(backend.secondsUntilDue()));

    // A clip first asked for while the device rests is decoded when it plays.
    auto late = clip("late", 0.05);
    ASSERT_TRUE(late);
    EXPECT_NEAR(late->length(), 0.05, 1e-3);
    // The two clips cover both orders: tap was loaded while the device was open, late while it
    // rested.
    for (const auto& sound : {tap, late}) {
        playThrough(*sound);  // ended by the finished callback, hooked again
        // An argument of -1 only asks for the number of channels. Opening again must restore the
        // starting number.
        EXPECT_EQ(Mix_AllocateChannels(-1), SdlAudioBackend::kFirstChannels);
        EXPECT_TRUE(backend.resting());
        EXPECT_TRUE(eventually([] { return audioThreads() == 0; }));
    }
    // The device has rested three times by now, yet the log line may appear only once.
    EXPECT_EQ(logs().count("the device rests"), 1);

    // Clips freed while it rests, SDL_mixer still plays what comes next.
    tap.reset();
    late.reset();
    auto next = clip("next", 0.05);
    ASSERT_TRUE(next);
    playThrough(*next);
}

TEST_F(AudioRestTest, APausedOrHeldClipKeepsTheDeviceOpen) {
    VoiceId loop = backend.playChannel(*tap, true, 1.0f);
    // A clip on a channel would lose its place if the device closed, so a pause keeps the device
    // open even with a rest delay of 0. Music differs, as the next test shows: it can be taken up
    // again at its position.
    backend.pause(loop);
    backend.update();
    EXPECT_FALSE(backend.resting());
    backend.resume(loop);
    backend.suspend(true);  // held in the background
    backend.update();
    EXPECT_FALSE(backend.resting());
    EXPECT_EQ(Mix_Paused(-1), 1);
    backend.suspend(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_TRUE(backend.isPlaying(loop));
    backend.stop(loop);
    backend.update();
    EXPECT_TRUE(backend.resting());
}

TEST_F(AudioRestTest, MusicThatRestedGoesOnFromItsPlaceWhenHeardAgain) {
    // Each pair silences the music in one way and undoes exactly that, so nothing is left held
    // when the next case begins.
    struct Case {
        const char* name;
        std::function<void(SdlAudioBackend&, VoiceId)> quieten;
        std::function<void(SdlAudioBackend&, VoiceId)> wake;
    };
    const Case cases[] = {
        {"paused", [](SdlAudioBackend& b, VoiceId m) { b.pause(m); },
         [](SdlAudioBackend& b, VoiceId m) { b.resume(m); }},
        {"switched off", [](SdlAudioBackend& b, VoiceId m) { b.setGain(m, 0.0f); },
         [](SdlAudioBackend& b, VoiceId m) { b.setGain(m, 0.5f); }},
        {"in the background", [](SdlAudioBackend& b, VoiceId) { b.suspend(true); },
         [](SdlAudioBackend& b, VoiceId) { b.suspend(false); }},
    };
    auto song = backend.loadClip(findAssetsDir() / "music" / "main.ogg", "song", ClipMode::Stream);
    ASSERT_TRUE(song);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoiceId music = backend.playMusic(*song, true, 0.5f);
        ASSERT_NE(music, 0u);
        EXPECT_TRUE(eventually([] { return Mix_GetMusicPosition(nullptr) > 0.2; }));
        // Read just before the music is silenced. It may play on for a moment, which the tolerance
        // of 0.05 s at the end allows for.
        double at = Mix_GetMusicPosition(nullptr);
        c.quieten(backend, music);
        backend.update();
        EXPECT_TRUE(backend.resting());
        EXPECT_TRUE(eventually([] { return audioThreads() == 0; }));
        EXPECT_TRUE(backend.isPlaying(music));

        // A tap meanwhile opens the device; the music still waits to be heard.
        if (!backend.suspended()) {
            backend.playChannel(*tap, false, 1.0f);
            EXPECT_FALSE(backend.resting());
            EXPECT_EQ(Mix_PlayingMusic(), 0);
        }
        c.wake(backend, music);
        EXPECT_FALSE(backend.resting());
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        EXPECT_EQ(Mix_PausedMusic(), 0);
        // Starting the song again from the top would give a position near 0, while at is above
        // 0.2, so the check tells the two apart.
        EXPECT_NEAR(Mix_GetMusicPosition(nullptr), at, 0.05);
        EXPECT_TRUE(backend.isPlaying(music));
        backend.stop(music);
        EXPECT_FALSE(backend.isPlaying(music));
        // The tap may still be sounding, so wait until it ends and the device rests; the next case
        // then starts from silence.
        EXPECT_TRUE(eventually([&] {
            backend.update();
            return backend.resting();
        }));
    }
}

// SDL's disk driver writes what it mixes to a file, and fails to open where the file cannot be.
TEST_F(AudioSilentTest, ADeviceThatDoesNotOpenAgainFallsBackToTheDummyDriver) {
    auto dir = dataDir() / "disk";
    std::filesystem::create_directories(dir);
    auto out = dir / "out.raw";
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    // A destructor clears the variable on every way out, including a failed ASSERT and the skip
    // below, so later tests do not inherit it.
    struct Unset {
        ~Unset() { unsetenv("SDL_DISKAUDIOFILE"); }
    } unset;
    // The fallback is on, so where SDL has no disk driver open() still succeeds with the dummy
    // one, and the test is skipped by the driver's name.
    SdlAudioBackend backend({"disk", true, false, {}, std::chrono::milliseconds(0)});
    ASSERT_TRUE(backend.open());
    if (backend.driver() != "disk") GTEST_SKIP() << "no disk audio driver in this SDL";
    auto file = dataDir() / "tap.wav";
    writeWav(file, 0.05);
    auto tap = backend.loadClip(file, "tap", ClipMode::Auto);
    ASSERT_TRUE(tap);
    backend.update();
    ASSERT_TRUE(backend.resting());

    // Decoded before the rest, the clip is mixed after it.
    VoiceId voice = backend.playChannel(*tap, false, 1.0f);
    EXPECT_TRUE(eventually([&] {
        backend.update();
        return !backend.isPlaying(voice);
    }));
    std::ifstream written(out, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(written), {}};
    // The clip is a sine, so a file of nothing but zeros would mean that it was never mixed after
    // the device opened again.
    EXPECT_TRUE(std::any_of(bytes.begin(), bytes.end(), [](char b) { return b != 0; }));
    ASSERT_TRUE(backend.resting());

    // The device rests at this point, so the next sound has to open it. With the folder gone the
    // output file cannot be created and that opening fails.
    std::filesystem::remove_all(dir);
    logs().clear();
    voice = backend.playChannel(*tap, false, 1.0f);
    // The sound that ran into the failure is not lost: it gets a valid voice and plays on the
    // dummy driver.
    EXPECT_NE(voice, 0u);
    EXPECT_EQ(backend.driver(), "dummy");
    EXPECT_TRUE(backend.isPlaying(voice));
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(logs().count("does not open again"), 1);
}

TEST_F(AudioSilentTest, SourcesKeepTheirStateWithoutAnyDevice) {
    auto backend = std::make_shared<SdlAudioBackend>(SdlAudioOptions{"no-such-driver", false});
    auto& audio = engine().addSubsystem(std::make_unique<AudioSystem>(engine(), backend));
    EXPECT_TRUE(audio.silent());
    auto file = dataDir() / "half.wav";
    writeWav(file, 0.49);
    auto clip = audio.loadClip(file, "half");
    ASSERT_TRUE(clip);
    Scene& scene = openScene("Silent", [](Scene&) {});
    auto& source = scene.createObject("Player").addComponent<AudioSource>();
    source.setClip(clip);
    source.play();
    source.playOneShot(clip);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.oneShotCount(), 1);
    // No voice exists to report an end, so the source has to time itself by the game clock: 29
    // frames are 0.483 s of the 0.49 s clip, and the thirtieth ends both the clip and the
    // one-shot.
    stepFrames(29);
    EXPECT_TRUE(source.isPlaying());
    stepFrames(1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotCount(), 0);
}

}  // namespace
}  // namespace bw
