#pragma once
// Results handed from a worker to the game's thread: pushed on one, taken each frame on the other.

#include <mutex>
#include <utility>
#include <vector>

namespace qv {

template <class Result>
class ResultQueue {
public:
    void Push(Result result) {
        std::lock_guard<std::mutex> lock(mutex_);
        results_.push_back(std::move(result));
    }
    // Everything pushed since the last call, oldest first; never waits for the worker's work.
    std::vector<Result> TakeAll() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(results_, {});
    }

private:
    std::mutex mutex_;
    std::vector<Result> results_;
};

}  // namespace qv
