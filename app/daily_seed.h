#pragma once
// The daily run: one seed per calendar day (UTC), the same for every player that day, so
// everyone races the same track.

#include <cstdint>
#include <string>

namespace qv {

// The seed of the day given as "YYYY-MM-DD".
uint64_t DailySeed(const std::string& date);
// Today's date in UTC as "YYYY-MM-DD".
std::string TodayUtc();

}  // namespace qv
