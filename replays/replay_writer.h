#pragma once
// Writes run replays on a thread of its own, so that a game over never waits for the disk:
// the game thread hands over the file's bytes and goes on; the writer
// writes them atomically (temporary file, fsync, rename, folder fsync) and prunes the folder.
// Jobs run one at a time, in order. Wait() (and the destructor) returns once every job handed
// over so far is on disk, which makes the replays durable at quit. A replay that could not be
// written (a full disk) is kept and tried again with the next one and at quit, so it is saved
// once room comes back.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/replay_file.h"

namespace qv {

// A file on disk and a hash of its bytes (ContentHash), by which a link names it.
struct WrittenReplay {
    std::filesystem::path path;
    std::string contentHash;
};

class ReplayWriter {
public:
    // calls: how files are written (a test's full disk; the system's by default).
    explicit ReplayWriter(FileCalls& calls = SystemFileCalls()) : calls_(calls) {}
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    // Queues the replay for path (its folder made when missing), then a prune that keeps the
    // file names in linked. Returns at once.
    void Save(std::filesystem::path path, std::string bytes, std::vector<std::string> linked);
    // The same for a replay not encoded yet (encoded here, on the caller's thread).
    void Save(std::filesystem::path path, const ReplayData& replay, std::vector<std::string> linked) {
        Save(std::move(path), EncodeReplay(replay), std::move(linked));
    }
    // Tries the replays not written yet once more and waits until every queued job is done.
    void Wait();
    // What went wrong since the last call, one line each (game thread: it logs them).
    std::vector<std::string> TakeErrors();
    // Files written since the last call, in order.
    std::vector<WrittenReplay> TakeWritten();

private:
    struct Job {
        std::filesystem::path path;
        std::string bytes;
        std::vector<std::string> linked;
        bool failedBefore = false;
    };
    void Work();
    void Run(Job& job);

    // Puts the jobs that failed back in the queue, ahead of what comes next. Lock held.
    void RetryFailed();

    FileCalls& calls_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    std::deque<Job> failed_;  // not written yet: tried again with the next job and at quit
    bool busy_ = false;
    bool stopping_ = false;
    std::vector<std::string> errors_;
    std::vector<WrittenReplay> written_;
    std::thread thread_;  // started with the first job
};

}  // namespace qv
