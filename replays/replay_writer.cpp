/*
 * Passes replay bytes from the game thread to one worker through a queue guarded by mutex_. Save
 * fills jobs_, Work takes them from the front, and Run writes each one and records the outcome in
 * written_, or in failed_ for another try. Without threads, Save runs Work itself.
 */
#include "replays/replay_writer.h"

#include <utility>

#include "platform/threads.h"
#include "replays/replay_folder.h"
#include "replays/score_trust.h"

namespace qv {

ReplayWriter::~ReplayWriter() {
    {
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();  // the thread finishes the queue before it stops
}

// Failed jobs join the back of the queue: with C queued and A, B failed, saving D gives C, A, B,
// D.
void ReplayWriter::RetryFailed() {
    while (!failed_.empty()) {
        jobs_.push_back(std::move(failed_.front()));
        failed_.pop_front();
    }
}

void ReplayWriter::Save(std::filesystem::path path, std::string bytes, std::vector<std::string> linked) {
    {
        std::lock_guard lock(mutex_);
        RetryFailed();
        jobs_.push_back({std::move(path), std::move(bytes), std::move(linked)});
        if (kHasThreads && !thread_.joinable()) thread_ = std::thread([this] { Work(); });
    }
    // The lock is released by now because Work takes mutex_ itself. With stopping_ set, Work
    // returns once the queue is empty instead of waiting forever.
    if constexpr (!kHasThreads) {
        // No thread to hand it to: written now, as the thread would.
        stopping_ = true;
        Work();
        stopping_ = false;
        return;
    }
    changed_.notify_all();
}

void ReplayWriter::Wait() {
    std::unique_lock lock(mutex_);
    if (!failed_.empty()) {
        RetryFailed();
        if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
        changed_.notify_all();
    }
    // The job being written has already left jobs_, so busy_ is needed to wait for it too.
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

std::vector<std::string> ReplayWriter::TakeErrors() {
    std::lock_guard lock(mutex_);
    return std::exchange(errors_, {});
}

std::vector<WrittenReplay> ReplayWriter::TakeWritten() {
    std::lock_guard lock(mutex_);
    return std::exchange(written_, {});
}

void ReplayWriter::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
        if (jobs_.empty()) return;  // stopping, and nothing left to write
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // Run locks mutex_ itself, and a slow disk must not hold up Save.
        lock.unlock();
        Run(job);
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

void ReplayWriter::Run(Job& job) {
    std::string error;
    const std::filesystem::path folder = job.path.parent_path();
    const bool made = MakePrivateFolder(folder, error);
    const bool saved = made && WriteFileAtomically(job.path, job.bytes, error, calls_);
    // A failed write prunes nothing.
    if (saved) PruneReplays(folder, job.linked);
    std::lock_guard lock(mutex_);
    if (saved) {
        written_.push_back({job.path, ContentHash(job.bytes)});
    } else {
        // Said once per replay; it waits for the next chance.
        if (!job.failedBefore) errors_.push_back("replay not saved yet (kept to try again): " + error);
        job.failedBefore = true;
        failed_.push_back(std::move(job));
    }
}

}  // namespace qv
