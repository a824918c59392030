// Jobs run side by side: each result is its own job's, whatever the threads and the order they
// are taken in, and a pool dropped or a wait given up stops without waiting for the work.

#include "session/side_by_side.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace qv {
namespace {

TEST(SideBySideTest, EachResultIsItsJobsWhateverTheThreadsAndTheOrderTaken) {
    for (const int threads : {1, 3, 16}) {
        SCOPED_TRACE(threads);
        std::vector<SideBySide<std::string>::Job> jobs;
        for (int i = 0; i < 10; ++i)
            jobs.push_back([i](const std::atomic<bool>&) {
                long long sum = 0;  // some work of a length that varies from job to job
                for (int k = 0; k < (10 - i) * 20000; ++k) sum += k % 7;
                return std::to_string(i) + ":" + std::to_string(sum);
            });
        std::vector<std::string> alone;
        const std::atomic<bool> never = false;
        for (auto& job : jobs) alone.push_back(job(never));
        SideBySide<std::string> pool(jobs, threads);
        ASSERT_EQ(pool.size(), 10u);
        for (size_t i = 10; i-- > 0;) EXPECT_EQ(pool.Take(i).value(), alone[i]) << i;
    }
}

TEST(SideBySideTest, ADroppedPoolStopsItsJobsAndAWaitGivenUpReturnsNone) {
    std::atomic<int> started = 0, stopped = 0;
    {
        std::vector<SideBySide<int>::Job> jobs;
        for (int i = 0; i < 4; ++i)
            jobs.push_back([&](const std::atomic<bool>& stop) {
                ++started;
                while (!stop) {
                }
                ++stopped;
                return 0;
            });
        SideBySide<int> pool(jobs, 2);
        while (started < 2) {
        }
        const std::atomic<bool> quit = true;
        EXPECT_FALSE(pool.Take(0, &quit).has_value());
    }
    // The two running jobs saw the stop; the other two never started.
    EXPECT_EQ(stopped.load(), 2);
    EXPECT_EQ(started.load(), 2);
}

}  // namespace
}  // namespace qv
