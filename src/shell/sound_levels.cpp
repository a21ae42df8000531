/*
 * Turns the stored percentages into decibels and sets them on the mixer's two groups. Nothing here
 * watches the store, so applySoundLevels has to be called again after a change.
 */
#include "shell/sound_levels.h"

#include <algorithm>
#include <cmath>

#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"

namespace bw {

float levelDecibels(int percent) {
    using namespace sound_levels;
    // Returns early because the logarithm of 0 is minus infinity.
    if (percent <= 0) return kOffDecibels;
    // 100 gives 20 dB, 50 about 14 dB and 1 gives -20 dB; anything above 100 counts as 100.
    const float db = kOnDecibels + 20.0f * std::log10(static_cast<float>(std::min(percent, kFull)) /
                                                      static_cast<float>(kFull));
    return std::max(db, kOffDecibels);
}

float musicDecibels(bool musicOn, int percent) {
    return musicOn ? levelDecibels(percent) : sound_levels::kOffDecibels;
}

int storedLevel(Engine& engine, const char* key) {
    return std::clamp(engine.services().settings->getInt(key, sound_levels::kFull), 0,
                      sound_levels::kFull);
}

bool applySoundLevels(Engine& engine) {
    using namespace sound_levels;
    auto* audio = engine.subsystem<AudioSystem>();
    if (!audio) return false;
    // A switch never set counts as on.
    const bool musicOn = engine.services().settings->getInt("Music", 1) == 1;
    audio->mixer()
        .group(kMusicGroup)
        .setFloat("Volume", musicDecibels(musicOn, storedLevel(engine, kMusicKey)));
    audio->mixer()
        .group(kEffectsGroup)
        .setFloat("Volume", levelDecibels(storedLevel(engine, kEffectsKey)));
    return true;
}

}  // namespace bw
