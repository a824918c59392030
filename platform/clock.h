#pragma once
// The device clock: local time in 100-nanosecond ticks since midnight of
// 1 January of year 1. Injectable so tests and headless runs control it.
// It also keeps how far local time is ahead of UTC, so a replay that
// recorded both gives the same calendar day on any machine.

#include <cstdint>
#include <functional>

namespace qv {

class DeviceClock {
public:
    static constexpr uint64_t kTicksPerSecond = 10'000'000;
    // The real local time of this machine.
    static uint64_t SystemNowTicks();
    // Seconds local time is ahead of UTC on this machine now (negative west of Greenwich).
    static int64_t SystemUtcOffsetSeconds();

    uint64_t NowTicks() const { return source_ ? source_() : SystemNowTicks(); }
    double NowSeconds() const { return static_cast<double>(NowTicks()) / kTicksPerSecond; }
    // Replaces the time source (nullptr: back to the system clock).
    void SetSource(std::function<uint64_t()> source) { source_ = std::move(source); }

    // UTC in the same ticks: NowTicks less the offset.
    uint64_t NowUtcTicks() const {
        return NowTicks() - static_cast<uint64_t>(utcOffsetSeconds_ * static_cast<int64_t>(kTicksPerSecond));
    }
    int64_t utcOffsetSeconds() const { return utcOffsetSeconds_; }
    // Replaces the offset (a replay sets the recorded one).
    void SetUtcOffsetSeconds(int64_t seconds) { utcOffsetSeconds_ = seconds; }

private:
    std::function<uint64_t()> source_;
    int64_t utcOffsetSeconds_ = SystemUtcOffsetSeconds();
};

}  // namespace qv
