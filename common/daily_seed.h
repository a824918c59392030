#pragma once
// The daily run: one seed per calendar day (UTC), the same for every player that day, so
// everyone races the same track.

#include <cstdint>
#include <string>

namespace qv {

class DeviceClock;

// The seed of the day given as "YYYY-MM-DD".
uint64_t DailySeed(const std::string& date);
// The UTC day of a time in device-clock ticks (UTC), as "YYYY-MM-DD".
std::string UtcDateOfTicks(uint64_t utcTicks);
// Today's UTC day by the world's device clock: in a replay, the day it was recorded on.
std::string TodayUtc(const DeviceClock& clock);

}  // namespace qv
