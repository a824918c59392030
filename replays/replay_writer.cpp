#include "replays/replay_writer.h"

#include <utility>

#include "replays/replay_folder.h"
#include "replays/score_trust.h"

namespace qv {

ReplayWriter::~ReplayWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();  // the thread finishes the queue before it stops
}

void ReplayWriter::Save(std::filesystem::path path, ReplayData replay, std::vector<std::string> linked) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(path), std::move(replay), std::move(linked)});
        if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
    }
    changed_.notify_all();
}

void ReplayWriter::Wait() {
    std::unique_lock lock(mutex_);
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
        lock.unlock();
        Run(job);
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

void ReplayWriter::Run(Job& job) {
    std::string error;
    std::error_code status;
    const std::filesystem::path folder = job.path.parent_path();
    std::filesystem::create_directories(folder, status);
    const std::string bytes = status ? std::string() : EncodeReplay(job.replay);
    const bool saved = status ? (error = "cannot make " + folder.string() + ": " + status.message(), false)
                              : WriteFileAtomically(job.path, bytes, error);
    if (saved) PruneReplays(folder, job.linked);
    std::lock_guard lock(mutex_);
    if (saved) written_.push_back({job.path, ContentHash(bytes)});
    else errors_.push_back("replay not saved: " + error);
}

}  // namespace qv
