#pragma once
// Independent jobs (each a session of its own, say) run side by side on a few threads, their
// results taken in any order: Take waits for the one asked for. The jobs start in the order
// given, so results taken in that order come as early as they can. A build without threads
// runs each job on the caller's thread when its result is taken.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <vector>

#include "platform/threads.h"

namespace qv {

// Threads for work that keeps every core busy while it lasts (verifying replays): one a core
// of this machine, at most sixteen, and one where the build has no threads.
inline int SideBySideThreads() {
    constexpr unsigned kMost = 16;
    if constexpr (!kHasThreads) return 1;
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, kMost));
}

template <class Result>
class SideBySide {
public:
    // A job returns soon once stop turns true (the results are no longer wanted).
    using Job = std::function<Result(const std::atomic<bool>& stop)>;

    // Starts jobs on threads threads (at least one, at most one a job; none without threads).
    SideBySide(std::vector<Job> jobs, int threads) : jobs_(std::move(jobs)), results_(jobs_.size()) {
        futures_.reserve(jobs_.size());
        for (auto& result : results_) futures_.push_back(result.get_future());
        if constexpr (!kHasThreads) return;
        const size_t count = std::min(jobs_.size(), static_cast<size_t>(std::max(threads, 1)));
        for (size_t t = 0; t < count; ++t)
            threads_.emplace_back([this] {
                for (size_t job = next_++; job < jobs_.size() && !stop_; job = next_++)
                    results_[job].set_value(jobs_[job](stop_));
            });
    }
    // Stops the jobs still running and waits for them.
    ~SideBySide() {
        stop_ = true;
        for (std::thread& thread : threads_) thread.join();
    }
    SideBySide(const SideBySide&) = delete;
    SideBySide& operator=(const SideBySide&) = delete;

    size_t size() const { return jobs_.size(); }
    // The result of job i (each taken once), waiting for it; none when stop turned true first.
    std::optional<Result> Take(size_t i, const std::atomic<bool>* stop = nullptr) {
        if (threads_.empty()) {
            if (stop && *stop) return std::nullopt;
            return jobs_[i](stop ? *stop : stop_);
        }
        // A waiting caller looks at its stop now and then: the game may quit meanwhile.
        while (futures_[i].wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            if (stop && *stop) return std::nullopt;
        return futures_[i].get();
    }

private:
    std::vector<Job> jobs_;
    std::vector<std::promise<Result>> results_;
    std::vector<std::future<Result>> futures_;
    std::atomic<size_t> next_ = 0;
    std::atomic<bool> stop_ = false;
    std::vector<std::thread> threads_;  // last: they go first, while what they use is still there
};

}  // namespace qv
