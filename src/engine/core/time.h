#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace bw {

// A broken-down local date and time.
struct LocalDateTime {
    int year = 1;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// The one game clock. Sampled once per frame; everything timed reads it, never the OS.
class Clock {
  public:
    static constexpr double kFixedStep = 1.0 / 60.0;
    // A stall (debugger, window drag) counts as no longer than this, so it cannot fling every
    // animation to its end at once.
    static constexpr double kLongestFrame = 0.25;

    // With a fixed step every frame advances exactly that much, so runs repeat exactly.
    void setFixedStep(std::optional<double> step) { fixedStep_ = step; }
    bool fixedStep() const { return fixedStep_.has_value(); }

    // Starts a new frame. realSeconds is a monotonic reading, ignored in fixed-step mode.
    void beginFrame(double realSeconds);
    // The loop is about to sleep this long on purpose (an idle window waiting for its next due
    // time): that gap is not a stall, so the next frame may be as much longer than the cap.
    void planGap(double seconds) {
        if (seconds > plannedGap_) plannedGap_ = seconds;
    }

    double time() const { return time_; }
    float deltaTime() const { return delta_; }
    float smoothDeltaTime() const { return smoothDelta_; }
    long frameCount() const { return frame_; }

    // Wall clock: the system's, or a fixed moment for tests. The override advances with the
    // game clock so a clock display still ticks.
    std::chrono::system_clock::time_point now() const;
    void setWallClock(std::optional<std::chrono::system_clock::time_point> moment);
    LocalDateTime localNow() const;

  private:
    std::optional<double> fixedStep_;
    double time_ = 0.0;
    float delta_ = 0.0f;
    float smoothDelta_ = 0.0f;
    long frame_ = 0;
    std::optional<double> lastReal_;
    double plannedGap_ = 0.0;
    std::optional<std::chrono::system_clock::time_point> wallOverride_;
    double wallOverrideSetAt_ = 0.0;
};

LocalDateTime toLocal(std::chrono::system_clock::time_point t);
// Seconds east of UTC at that moment in the local time zone.
long utcOffsetSeconds(std::chrono::system_clock::time_point t);

// A seed from the system's entropy, different on every call and in every process.
std::uint64_t entropySeed();

// Seedable generator. Integer ranges exclude the upper end, real ranges include both ends.
class Random {
  public:
    explicit Random(std::uint64_t seed = 0x5eed);
    void seed(std::uint64_t seed);
    int range(int minInclusive, int maxExclusive);
    float range(float minInclusive, float maxInclusive);
    float value();  // 0..1, both included

  private:
    std::uint64_t next();
    std::uint64_t state_[2]{};
};

}  // namespace bw
