#include "common/daily_seed.h"

#include <ctime>

#include "platform/clock.h"

namespace qv {

uint64_t DailySeed(const std::string& date) {
    // FNV-1a then a final mix: neighbouring dates give unrelated seeds.
    uint64_t hash = 1469598103934665603ull;
    for (char c : "quorvane daily " + date) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    // Kept within the command line's seed range (a whole number 0 to 2^63 - 1).
    return hash >> 1;
}

std::string UtcDateOfTicks(uint64_t utcTicks) {
    // Seconds from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
    constexpr int64_t kEpochOffsetSeconds = 62135596800;
    const auto seconds = static_cast<int64_t>(utcTicks / DeviceClock::kTicksPerSecond) - kEpochOffsetSeconds;
    const auto when = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

std::string TodayUtc(const DeviceClock& clock) { return UtcDateOfTicks(clock.NowUtcTicks()); }

}  // namespace qv
