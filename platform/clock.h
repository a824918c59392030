#pragma once
// The device clock: local time in 100-nanosecond ticks since midnight of
// 1 January of year 1. Injectable so tests and headless runs control it.

#include <cstdint>
#include <functional>

namespace qv {

class DeviceClock {
public:
    static constexpr uint64_t kTicksPerSecond = 10'000'000;
    // The real local time of this machine.
    static uint64_t SystemNowTicks();

    uint64_t NowTicks() const { return source_ ? source_() : SystemNowTicks(); }
    double NowSeconds() const { return static_cast<double>(NowTicks()) / kTicksPerSecond; }
    // Replaces the time source (nullptr: back to the system clock).
    void SetSource(std::function<uint64_t()> source) { source_ = std::move(source); }

private:
    std::function<uint64_t()> source_;
};

}  // namespace qv
