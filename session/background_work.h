#pragma once
// Work the game does beside its frames (re-simulating a replay) without holding a frame up.
// A task comes in slices; a worker runs them. The desktop game's worker is a thread of its own;
// a build without threads runs one slice per frame on the game's thread instead, so a task
// must cut its work into slices short enough for a frame. A task shares nothing with the
// game's world: it hands its results over through a ResultQueue (result_queue.h).

#include <atomic>
#include <memory>
#include <thread>

namespace qv {

class BackgroundTask {
public:
    virtual ~BackgroundTask() = default;
    // Does the next part of the work; true once all of it is done. stop turns true when the
    // work is no longer wanted (the game quits): return soon then.
    virtual bool RunSlice(const std::atomic<bool>& stop) = 0;
};

class BackgroundWorker {
public:
    virtual ~BackgroundWorker() = default;
    // Runs task, stopping the one it runs first (its results are of no use now).
    virtual void Start(std::unique_ptr<BackgroundTask> task) = 0;
    // Once per frame, on the game's thread.
    virtual void Poll() = 0;
    // A task is started and not done.
    virtual bool busy() const = 0;
    // Stops the task (if any) and returns once it has.
    virtual void Stop() = 0;
};

// Runs each task on a thread of its own, beside the frames.
class ThreadWorker final : public BackgroundWorker {
public:
    ThreadWorker() = default;
    ~ThreadWorker() override { Stop(); }
    ThreadWorker(const ThreadWorker&) = delete;
    ThreadWorker& operator=(const ThreadWorker&) = delete;

    void Start(std::unique_ptr<BackgroundTask> task) override;
    void Poll() override;
    bool busy() const override { return thread_.joinable() && !done_; }
    void Stop() override;

private:
    std::atomic<bool> stop_ = false;
    std::atomic<bool> done_ = false;
    std::thread thread_;
};

// Runs one slice per Poll on the caller's thread: the same tasks where there are no threads.
class FrameSliceWorker final : public BackgroundWorker {
public:
    void Start(std::unique_ptr<BackgroundTask> task) override { task_ = std::move(task); }
    void Poll() override;
    bool busy() const override { return task_ != nullptr; }
    void Stop() override { task_.reset(); }

private:
    std::unique_ptr<BackgroundTask> task_;
    std::atomic<bool> stop_ = false;  // never set: a slice run here is never interrupted
};

// The worker this build runs background tasks on: a thread, or slices per frame where the
// build has no threads (the browser).
std::unique_ptr<BackgroundWorker> MakeBackgroundWorker();

// Runs every slice of task at once, on the caller's thread (a headless run, which keeps no pace).
void RunToEnd(BackgroundTask& task);

}  // namespace qv
