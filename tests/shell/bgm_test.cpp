/*
 * Checks which background clip plays, how loudly and whether it loops, as the opening gives way to
 * the main music or to an activity's own clip. The controller is started alone, and positions are
 * measured in engine time from that start. Source volume and mixer group volume are separate: clip
 * changes affect the first, the music setting the second.
 */
#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "shell/central_bgm_control.h"
#include "shell/shell_fixture.h"

namespace bw {
namespace {

class BgmTest : public testing::ShellTest {
  protected:
    // The central controller alone, as at launch; its music has just started.
    void startMusic() {
        openScene("Central", [](Scene& s) { buildCentralControl(s); });
        stepFrames(1);
        startedAt_ = engine().clock().time();
    }
    // Takes a time since the start, not a duration: stepTo(5.0) after stepTo(1.0) advances four
    // seconds. Targets within a test must therefore increase.
    void stepTo(double secondsAfterStart) {
        stepSeconds(startedAt_ + secondsAfterStart - engine().clock().time());
    }
    // Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
    float musicVolumeDb() {
        float db = 0.0f;
        EXPECT_TRUE(audio().mixer().group("Music").getFloat("Volume", db));
        return db;
    }
    std::shared_ptr<AudioClip> sceneClip() { return engine().assets().clip("music/pet.ogg"); }
    double startedAt_ = 0.0;
};

TEST_F(BgmTest, TheOpeningClipPlaysOnceThenTheMainMusicLoops) {
    startMusic();
    ASSERT_TRUE(bgm().splashScreenMusicClip && bgm().mainMusicClip);
    double opening = bgm().splashScreenMusicClip->length();
    EXPECT_NEAR(opening, 3.8, 0.05);
    EXPECT_EQ(music().outputGroup, "Music");
    EXPECT_EQ(music().clip(), bgm().splashScreenMusicClip);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_FALSE(music().loop);
    EXPECT_FLOAT_EQ(music().volume(), 0.4f);
    EXPECT_FLOAT_EQ(musicVolumeDb(), 20.0f);

    // Looks shortly before and after the end, at about 3.7 and 3.85 seconds, to pin down the
    // switch.
    stepTo(opening - 0.1);
    EXPECT_EQ(music().clip(), bgm().splashScreenMusicClip);
    stepTo(opening + 0.05);
    EXPECT_EQ(music().clip(), bgm().mainMusicClip);
    EXPECT_TRUE(music().loop);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_FLOAT_EQ(music().volume(), 0.4f);
    // One second beyond the clip's full length, so only a looping clip can still be playing.
    stepTo(opening + bgm().mainMusicClip->length() + 1.0);
    EXPECT_TRUE(music().isPlaying());
}

TEST_F(BgmTest, AnActivityClipReplacesTheOpeningAndTheMainMusicDoesNotFollow) {
    startMusic();
    stepTo(1.0);
    auto clip = sceneClip();
    bgm().insertClip(clip);
    EXPECT_EQ(music().clip(), clip);
    EXPECT_TRUE(music().loop);
    EXPECT_FLOAT_EQ(music().volume(), 0.4f);
    stepTo(5.0);  // past the end of the opening clip
    EXPECT_EQ(music().clip(), clip);
    EXPECT_TRUE(music().isPlaying());

    // A second scene's clip has no effect while the first plays (contacts book to dialer).
    bgm().insertClip(engine().assets().clip("music/dialer.ogg"));
    EXPECT_EQ(music().clip(), clip);

    bgm().changetoMainSceneClip();
    EXPECT_EQ(music().clip(), bgm().mainMusicClip);
    EXPECT_TRUE(bgm().isMainMusic());
}

TEST_F(BgmTest, NoClipFromAnActivityLeavesTheMusicSilent) {
    startMusic();
    bgm().insertClip(nullptr);
    // Even a null clip ends the main-music state, and the switch due at the end of the opening
    // must not bring it back.
    EXPECT_FALSE(bgm().isMainMusic());
    EXPECT_FALSE(music().isPlaying());
    stepTo(5.0);
    EXPECT_FALSE(music().isPlaying());
}

TEST_F(BgmTest, MusicOffIsMinus80FromTheStartWhileTheClipsStillPlay) {
    settings().setInt("Music", 0);
    startMusic();
    EXPECT_FLOAT_EQ(musicVolumeDb(), -80.0f);
    EXPECT_TRUE(music().isPlaying());
    // The comparison demands practically zero. Plain conversion of -80 dB would give a factor of
    // 0.0001, so the group must count as fully silent.
    EXPECT_FLOAT_EQ(music().effectiveGain(), 0.0f);
    // Any value but 1 is off; a missing key is on.
    settings().setInt("Music", 5);
    // Called again by hand so that the changed setting is applied.
    bgm().start();
    EXPECT_FLOAT_EQ(musicVolumeDb(), -80.0f);
    settings().deleteKey("Music");
    bgm().start();
    EXPECT_FLOAT_EQ(musicVolumeDb(), 20.0f);
}

TEST_F(BgmTest, VolumeDownHoldsUntilTheNextClipStart) {
    startMusic();
    // The argument is the new level, not an amount to subtract: 0.4 becomes 0.1, not 0.3.
    bgm().volumeDown(0.1f);
    EXPECT_FLOAT_EQ(music().volume(), 0.1f);
    bgm().changetoMainSceneClip();
    EXPECT_FLOAT_EQ(music().volume(), 0.4f);
}

TEST_F(BgmTest, SilencingFromTheOpeningStillSwitchesToMainAtItsEnd) {
    startMusic();
    bgm().changeSceneClip();
    EXPECT_FALSE(music().isPlaying());
    EXPECT_FLOAT_EQ(music().volume(), 0.0f);
    EXPECT_FALSE(music().loop);
    // Unlike insertClip(nullptr), this silences the source but keeps the main-music state, and the
    // switch at the end of the opening still happens.
    EXPECT_TRUE(bgm().isMainMusic());
    stepTo(bgm().splashScreenMusicClip->length() + 0.05);
    EXPECT_EQ(music().clip(), bgm().mainMusicClip);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_FLOAT_EQ(music().volume(), 0.4f);
}

TEST_F(BgmTest, WithoutTheOpeningClipMainMusicWaitsForTheFirstSwitch) {
    // Registered before startMusic() so the controller already lacks the clip when it starts.
    addCentralExtension(engine(), "no opening", [](GameObject& root) {
        root.find("CentralBGM")->getComponent<CentralBGMControl>()->splashScreenMusicClip = nullptr;
    });
    startMusic();
    EXPECT_FALSE(music().isPlaying());
    // Well past the usual 3.8 seconds, which shows that no delayed switch is pending.
    stepTo(10.0);
    EXPECT_FALSE(music().isPlaying());
    bgm().changetoMainSceneClip();
    EXPECT_EQ(music().clip(), bgm().mainMusicClip);
    EXPECT_TRUE(music().isPlaying());
}

}  // namespace
}  // namespace bw
