#include "app/daily_seed.h"

#include <ctime>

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

std::string TodayUtc() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

}  // namespace qv
