/*
 * Reads the machine's clock and time zone through localtime_r, whose tm_gmtoff gives the offset in
 * force at that moment, daylight saving included.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace qv {

int64_t DeviceClock::SystemUtcOffsetSeconds() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_gmtoff;
}

uint64_t DeviceClock::SystemNowTicks() {
    using namespace std::chrono;
    // Seconds from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
    constexpr uint64_t kEpochOffsetSeconds = 62135596800ull;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    int64_t utcOffset = local.tm_gmtoff;
    // One tick is 100 ns, so one second past the Unix epoch gives 1,000,000,000 / 100 = 10,000,000
    // ticks, with the remainder dropped.
    int64_t ticksSinceUnix = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    return static_cast<uint64_t>(ticksSinceUnix + (utcOffset + static_cast<int64_t>(kEpochOffsetSeconds)) *
                                                       static_cast<int64_t>(kTicksPerSecond));
}

}  // namespace qv
