/*
 * Runs a task's slices on a thread, on the polling thread or all in one call; a finished thread
 * stays joinable until the next Poll, Stop or Start joins it.
 */
#include "session/background_work.h"

#include "platform/threads.h"

namespace qv {

void ThreadWorker::Start(std::unique_ptr<BackgroundTask> task) {
    // Assigning over a joinable std::thread would end the program, and the old task must be gone
    // before its flags are reset.
    Stop();
    stop_ = false;
    done_ = false;
    thread_ = std::thread([this, owned = std::move(task)] {
        while (!stop_ && !owned->RunSlice(stop_)) {
        }
        done_ = true;
    });
}

void ThreadWorker::Poll() {
    if (thread_.joinable() && done_) thread_.join();
}

void ThreadWorker::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void FrameSliceWorker::Poll() {
    if (task_ && task_->RunSlice(stop_)) task_.reset();
}

void RunToEnd(BackgroundTask& task) {
    const std::atomic<bool> never = false;
    while (!task.RunSlice(never)) {
    }
}

std::unique_ptr<BackgroundWorker> MakeBackgroundWorker() {
    if constexpr (kHasThreads) return std::make_unique<ThreadWorker>();
    return std::make_unique<FrameSliceWorker>();
}

}  // namespace qv
