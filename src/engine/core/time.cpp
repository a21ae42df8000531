/*
 * Keeps game time, frame by frame, and supplies local dates and random numbers. Each frame start
 * turns a real reading or the fixed step into a delta, from which the total and smoothed times
 * follow. An overridden wall clock is computed from that same total, so it stands still between
 * frames.
 */
#include "engine/core/time.h"

#include <unistd.h>

#include <atomic>
#include <ctime>
#include <random>

namespace bw {

void Clock::beginFrame(double realSeconds) {
    double delta;
    if (fixedStep_) {
        delta = *fixedStep_;
    } else {
        // The first reading has nothing to be compared with, so that frame lasts 0 s.
        delta = lastReal_ ? realSeconds - *lastReal_ : 0.0;
        lastReal_ = realSeconds;
        // After a planned gap of 2 s the frame may last up to 2.25 s.
        const double longest = kLongestFrame + plannedGap_;
        if (delta > longest) delta = longest;
        if (delta < 0.0) delta = 0.0;
    }
    // The allowance covers one frame; kept longer, it would let a later stall through.
    plannedGap_ = 0.0;
    ++frame_;
    if (fixedStep_)
        time_ = static_cast<double>(frame_) * *fixedStep_;
    else
        time_ += delta;
    delta_ = static_cast<float>(delta);
    // Moves a fifth of the way to the new delta: from 0.010 towards 0.020 gives 0.012.
    smoothDelta_ = frame_ <= 1 ? delta_ : smoothDelta_ + (delta_ - smoothDelta_) * 0.2f;
}

std::chrono::system_clock::time_point Clock::now() const {
    if (wallOverride_) {
        // Set at game time 10 and asked at 12.5, the clock shows the given moment plus 2.5 s.
        auto elapsed = std::chrono::duration<double>(time_ - wallOverrideSetAt_);
        return *wallOverride_ +
               std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
    }
    return std::chrono::system_clock::now();
}

void Clock::setWallClock(std::optional<std::chrono::system_clock::time_point> moment) {
    wallOverride_ = moment;
    wallOverrideSetAt_ = time_;
}

LocalDateTime Clock::localNow() const {
    return toLocal(now());
}

LocalDateTime toLocal(std::chrono::system_clock::time_point t) {
    auto since = t.time_since_epoch();
    // floor, unlike a plain cast, keeps milliseconds in 0..999 before 1970 too: -0.25 s becomes
    // second -1 and 750 ms.
    auto secs = std::chrono::floor<std::chrono::seconds>(since);
    std::time_t tt = static_cast<std::time_t>(secs.count());
    std::tm tm{};
    localtime_r(&tt, &tm);
    LocalDateTime out;
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
    out.millisecond = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since - secs).count());
    return out;
}

long utcOffsetSeconds(std::chrono::system_clock::time_point t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    return tm.tm_gmtoff;
}

std::uint64_t entropySeed() {
    std::random_device device;
    std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    // Where random_device is a fixed sequence, the clock and the process still differ.
    seed ^= static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    seed ^= static_cast<std::uint64_t>(::getpid()) << 48;
    // Counts calls across threads, so equal readings still give different seeds.
    static std::atomic<std::uint64_t> calls{0};
    return seed + 0x9E3779B97F4A7C15ull * ++calls;
}

// xorshift128+: small, fast and the same on every platform.
Random::Random(std::uint64_t s) {
    seed(s);
}

// Stretches one seed over both state words. The mixing is one-to-one and its two inputs differ, so
// the words cannot both be zero, a state next() could never leave.
void Random::seed(std::uint64_t s) {
    auto splitmix = [&s]() {
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    state_[0] = splitmix();
    state_[1] = splitmix();
}

std::uint64_t Random::next() {
    std::uint64_t s1 = state_[0];
    const std::uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return state_[1] + s0;
}

int Random::range(int minInclusive, int maxExclusive) {
    // An empty range draws nothing, so the sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, as the span of two ints can exceed an int.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(next() % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace bw
