// The device clock counts 100 ns ticks of local time from 1 January of year 1.

#include <gtest/gtest.h>

#include <ctime>

#include "platform/clock.h"

namespace qv {
namespace {

TEST(DeviceClock, CountsLocalTimeFromYearOneAndCanBeInjected) {
    DeviceClock clock;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
    constexpr long long kDaysToUnixEpoch = 719162;
    long long expectedSeconds = (kDaysToUnixEpoch * 86400) + now + local.tm_gmtoff;
    long long gotSeconds = static_cast<long long>(clock.NowTicks() / DeviceClock::kTicksPerSecond);
    EXPECT_NEAR(static_cast<double>(gotSeconds), static_cast<double>(expectedSeconds), 2.0);

    clock.SetSource([] { return uint64_t{42} * DeviceClock::kTicksPerSecond; });
    EXPECT_EQ(clock.NowTicks(), 420'000'000u);
    EXPECT_DOUBLE_EQ(clock.NowSeconds(), 42.0);
    clock.SetSource(nullptr);
    EXPECT_GT(clock.NowTicks(), 420'000'000u) << "back on the system clock";
}

}  // namespace
}  // namespace qv
