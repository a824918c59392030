#pragma once
// Wallet and stock arithmetic: a sum that would leave the 32-bit range stops at its end
// instead of wrapping to the other sign.

#include <cstdint>
#include <limits>

namespace qv {

inline std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

}  // namespace qv
