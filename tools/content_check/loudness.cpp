/*
 * Measures how loud a sound clip is and decides whether that fits its target. measure splits
 * interleaved 16-bit samples into channels, then takes a gated, K-weighted loudness from
 * integrated and an oversampled peak from truePeak. verdict compares both numbers with the limits
 * below, with the target chosen by the clip's path. Silence travels through as minus infinity, so
 * no logarithm of zero is taken.
 */
#include "loudness.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

namespace loudness {
namespace {

constexpr double kVoiceLufs = -18.0;
// Music is heard at -23 LUFS; the music controller plays every music clip at volume 0.4
// (CentralBGMControl::kClipVolume), so the files sit that much higher.
const double kMusicLufs = -23.0 - 20 * std::log10(0.4);
constexpr double kCeilingDbtp = -1.0;
constexpr double kToleranceLu = 1.0;
constexpr double kPeakBoundDb = 1.5;
constexpr double kInf = std::numeric_limits<double>::infinity();

// One second-order filter section. It remembers the last two inputs and outputs, so each channel
// needs its own fresh copy and samples must be fed in order.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two K-weighting stages for any rate, from their analogue prototypes.
std::array<Biquad, 2> kWeighting(int rate) {
    const double pi = std::numbers::pi;
    double f0 = 1681.974450955533, q = 0.7071752369554196;
    // The tangent corrects the frequency warping of the bilinear transform, so the corner stays at
    // f0 for any rate.
    double k = std::tan(pi * f0 / rate);
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    Biquad shelf{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0,
                 (vh - vb * k / q + k * k) / a0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    f0 = 38.13547087602444;
    q = 0.5003270373238773;
    k = std::tan(pi * f0 / rate);
    a0 = 1 + k / q + k * k;
    // The coefficients 1, -2, 1 sum to zero, so a constant offset in the clip does not count as
    // loudness.
    Biquad high{1.0, -2.0, 1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    return {shelf, high};
}

double lufsOf(double meanSquare) {
    return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : -kInf;
}

// Needs at least one channel, all of equal length, which measure guarantees.
double integrated(const std::vector<std::vector<double>>& chans, int rate) {
    const std::size_t n = chans.front().size();
    std::vector<std::vector<double>> weighted;
    for (const auto& x : chans) {
        auto stages = kWeighting(rate);
        std::vector<double> y(n);
        for (std::size_t i = 0; i < n; ++i)
            y[i] = stages[1].run(stages[0].run(x[i]));
        weighted.push_back(std::move(y));
    }
    // Channel energies are added, not averaged, so two equal channels read about 3 dB above one.
    const auto meanSquare = [&](std::size_t from, std::size_t count) {
        double sum = 0;
        for (const auto& y : weighted)
            for (std::size_t i = from; i < from + count; ++i)
                sum += y[i] * y[i];
        return count ? sum / static_cast<double>(count) : 0.0;
    };
    // At 44100 Hz a block is 17640 frames and a step 4410. One second gives ten quarters and so
    // seven blocks; a clip shorter than one block is measured as a whole.
    const auto block = static_cast<std::size_t>(0.4 * rate);
    const std::size_t step = block / 4;
    std::vector<double> blocks;
    if (n < block) {
        blocks.push_back(meanSquare(0, n));
    } else {
        // 100 ms quarters; a block is four neighbouring quarters (75 % overlap).
        std::vector<double> quarters;
        for (std::size_t i = 0; i + step <= n; i += step)
            quarters.push_back(meanSquare(i, step));
        for (std::size_t j = 0; j + 4 <= quarters.size(); ++j)
            blocks.push_back((quarters[j] + quarters[j + 1] + quarters[j + 2] + quarters[j + 3]) /
                             4);
    }
    std::vector<double> loud;
    std::copy_if(blocks.begin(), blocks.end(), std::back_inserter(loud),
                 [](double z) { return lufsOf(z) > -70.0; });
    // Without this return the mean below would divide by zero.
    if (loud.empty()) return -kInf;
    double sum = 0;
    for (double z : loud)
        sum += z;
    // The second gate lies 10 LU below the mean of the blocks left. Blocks at -18 and -40 average
    // about -21, so the gate is -31 and only the first counts. The loudest block is never below
    // the mean, so count is at least one.
    const double relative = lufsOf(sum / static_cast<double>(loud.size())) - 10.0;
    double kept = 0;
    std::size_t count = 0;
    for (double z : loud) {
        if (lufsOf(z) > relative) {
            kept += z;
            ++count;
        }
    }
    return lufsOf(kept / static_cast<double>(count));
}

// 4x oversampling by a Hann-windowed sinc, 16 taps per phase, each phase normalised.
constexpr int kTaps = 16;
constexpr int kPhases = 4;

std::array<std::array<double, kTaps>, kPhases> interpolator() {
    std::array<std::array<double, kTaps>, kPhases> h{};
    const double pi = std::numbers::pi;
    for (int p = 0; p < kPhases; ++p) {
        double sum = 0;
        for (int j = 0; j < kTaps; ++j) {
            // Distance in samples from tap j to the wanted point; tap 7 is at zero for phase 0.
            const double t =
                static_cast<double>(j - kTaps / 2 + 1) - static_cast<double>(p) / kPhases;
            const double sinc = t == 0 ? 1.0 : std::sin(pi * t) / (pi * t);
            const double window = 0.5 * (1 + std::cos(pi * t / (kTaps / 2 + 0.5)));
            h[p][j] = sinc * window;
            sum += h[p][j];
        }
        // Makes each phase's weights sum to one, so a constant signal keeps its level.
        for (double& v : h[p])
            v /= sum;
    }
    return h;
}

double truePeak(const std::vector<std::vector<double>>& chans) {
    static const auto h = interpolator();
    double peak = 0;
    for (const auto& x : chans) {
        const auto n = static_cast<std::ptrdiff_t>(x.size());
        for (std::ptrdiff_t k = 0; k < n; ++k) {
            peak = std::max(peak, std::abs(x[k]));
            // Points between x[k-1] and x[k]: phase p sits p/4 before x[k].
            for (int p = 1; p < kPhases; ++p) {
                double y = 0;
                for (int j = 0; j < kTaps; ++j) {
                    // Tap 7 falls on x[k-1], so phase p gives the value at k - 1 + p / 4. Taps
                    // beyond either end of the clip count as silence.
                    const std::ptrdiff_t i = k + j - kTaps / 2 + 1 - 1;
                    if (i >= 0 && i < n) y += h[p][j] * x[i];
                }
                peak = std::max(peak, std::abs(y));
            }
        }
    }
    return peak > 0 ? 20 * std::log10(peak) : -kInf;
}

}  // namespace

Level measure(const std::vector<std::int16_t>& samples, int channels, int rate) {
    if (channels < 1 || rate <= 0 || samples.empty()) return {-kInf, -kInf};
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    // A mono clip loaded into a stereo device has identical channels; measuring just one keeps it
    // from reading 3 dB too loud.
    bool same = true;
    for (std::size_t f = 0; f < frames && same; ++f)
        for (int c = 1; c < channels && same; ++c)
            same = samples[f * channels + c] == samples[f * channels];
    const int used = same ? 1 : channels;
    std::vector<std::vector<double>> chans(used, std::vector<double>(frames));
    for (std::size_t f = 0; f < frames; ++f)
        for (int c = 0; c < used; ++c)
            chans[c][f] = samples[f * channels + c] / 32768.0;
    return {integrated(chans, rate), truePeak(chans)};
}

// Expects a path relative to the assets folder with forward slashes. The music target works out at
// about -15.04 LUFS.
double targetFor(const std::string& relpath) {
    return relpath.starts_with("music/") ? kMusicLufs : kVoiceLufs;
}

// Returns nothing when the clip fits. The peak is tested first, so a clip above the ceiling fails
// whatever its loudness.
std::optional<std::string> verdict(const std::string& relpath, const Level& level) {
    char text[96];
    if (level.dbtp > kCeilingDbtp) {
        std::snprintf(text, sizeof text, "true peak %.2f dBTP, above %.0f dBTP", level.dbtp,
                      kCeilingDbtp);
        return std::string(text);
    }
    const double target = targetFor(relpath);
    const double off = level.lufs - target;
    if (std::abs(off) <= kToleranceLu) return std::nullopt;
    // A quiet clip passes if its peak is already within 1.5 dB of the ceiling, as raising it would
    // soon cross that. A voice at -20 LUFS passes with a peak of -2 dBTP but not with -6.
    if (off < 0 && level.dbtp >= kCeilingDbtp - kPeakBoundDb) return std::nullopt;
    std::snprintf(text, sizeof text, "loudness %.1f LUFS, target %.1f LUFS", level.lufs, target);
    return std::string(text);
}

}  // namespace loudness
