#pragma once
// Copies the store's write-ahead log into the database file on a thread of its own, so that no
// write on the game's thread ever pays for a checkpoint.

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace qv {

class StoreCheckpointer {
public:
    // Opens a second connection to the file; Running() tells whether that worked.
    explicit StoreCheckpointer(const std::filesystem::path& file);
    // Stops and joins the thread, then closes its connection.
    ~StoreCheckpointer();
    StoreCheckpointer(const StoreCheckpointer&) = delete;
    StoreCheckpointer& operator=(const StoreCheckpointer&) = delete;

    // True when the thread runs; otherwise the game's connection must checkpoint by itself.
    bool Running() const { return thread_.joinable(); }
    // Called by the committing thread after each commit; cheap, wakes the thread every kWritesPerWake.
    void NoteWrite();
    // The latest failure of the thread, once, or empty. For the committing thread, which reports it.
    std::string TakeError();
    // The error that kept the thread from starting, or empty.
    const std::string& StartError() const { return startError_; }

    static constexpr unsigned kWritesPerWake = 256;  // about 1 MB of log at one page per write

private:
    void Run(std::stop_token stop);
    void CheckpointPassive();

    sqlite3* db_ = nullptr;
    std::string startError_;
    std::atomic<unsigned> writesSinceCheckpoint_{0};
    std::atomic<bool> hasError_{false};
    std::mutex mutex_;  // guards error_ and the wait
    std::condition_variable_any wake_;
    std::string error_;
    std::jthread thread_;  // last: it starts once everything above is ready
};

}  // namespace qv
