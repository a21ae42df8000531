// Integrated loudness (ITU-R BS.1770: K-weighting, 400 ms gated blocks) and true peak (4x
// oversampled) of decoded audio, measured the same way as the audio generators level it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace loudness {

struct Level {
    double lufs;  // -inf for silence
    double dbtp;  // -inf for silence
};

// Interleaved 16-bit samples; channels that are all identical count as one (a mono clip
// played through a stereo device).
Level measure(const std::vector<std::int16_t>& samples, int channels, int rate);

// The plan: voices and effects at -18 LUFS, music heard at -23 LUFS (its files 8 dB higher, as
// it plays at volume 0.4), within 1 LU, peaks at most -1 dBTP; quieter than the target is accepted
// when the peak holds the clip down.
double targetFor(const std::string& relpath);
std::optional<std::string> verdict(const std::string& relpath, const Level& level);

}  // namespace loudness
