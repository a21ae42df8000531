#pragma once

namespace bw {

class Engine;

// The grown-up's two sound levels, in percent: the music, and the effects (voices, clicks and
// the activities' sounds). Kept in the settings store; full volume when never set.
namespace sound_levels {
inline constexpr const char* kMusicKey = "MusicVolume";
inline constexpr const char* kEffectsKey = "EffectsVolume";
inline constexpr const char* kMusicGroup = "Music";
inline constexpr const char* kEffectsGroup = "Sfx";
inline constexpr int kFull = 100;
inline constexpr float kOnDecibels = 20.0f;    // full volume
inline constexpr float kOffDecibels = -80.0f;  // silence
}  // namespace sound_levels

// A level in percent as the mixer's decibels: 100 is 20 dB, 0 (and below) silence.
float levelDecibels(int percent);
// The music group's "Volume": the level when the music switch is on, silence when it is off.
float musicDecibels(bool musicOn, int percent);
// The stored levels, clamped to 0..100.
int storedLevel(Engine& engine, const char* key);
// Sets both groups from the store ("Music", "MusicVolume", "EffectsVolume"); false without an
// audio system.
bool applySoundLevels(Engine& engine);

}  // namespace bw
