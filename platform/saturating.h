#pragma once
// Counters that stop at the top of their range instead of overflowing: a statistic that has
// reached the 32-bit limit stays there.

#include <cstdint>
#include <limits>

namespace qv {

constexpr std::int32_t SaturatingAdd(std::int32_t value, std::int32_t amount) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    const std::int64_t sum = static_cast<std::int64_t>(value) + amount;
    return static_cast<std::int32_t>(sum < kMin ? kMin : sum > kMax ? kMax : sum);
}

}  // namespace qv
