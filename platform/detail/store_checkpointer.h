#pragma once
// Copies the store's write-ahead log into the database file on a thread of its own, so that no
// write on the game's thread ever pays for a checkpoint. A build without std::jthread (the
// browser's) has no such thread: Running() is false and the game's connection checkpoints.

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <version>

#if defined(__cpp_lib_jthread) && !defined(__EMSCRIPTEN__)
#define QV_STORE_CHECKPOINT_THREAD 1
#endif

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
    bool Running() const {
#ifdef QV_STORE_CHECKPOINT_THREAD
        return thread_.joinable();
#else
        return false;
#endif
    }
    // Called by the committing thread after each commit; cheap, wakes the thread every kWritesPerWake.
    void NoteWrite();
    // The latest failure of the thread, once, or empty. For the committing thread, which reports it.
    std::string TakeError();
    // The error that kept the thread from starting, or empty.
    const std::string& StartError() const { return startError_; }

    static constexpr unsigned kWritesPerWake = 256;  // about 1 MB of log at one page per write

private:
#ifdef QV_STORE_CHECKPOINT_THREAD
    void Run(std::stop_token stop);
#endif
    void CheckpointPassive();

    sqlite3* db_ = nullptr;
    std::string startError_;
    std::atomic<unsigned> writesSinceCheckpoint_{0};
    std::atomic<bool> hasError_{false};
    std::mutex mutex_;  // guards error_ and the wait
    std::condition_variable_any wake_;
    std::string error_;
#ifdef QV_STORE_CHECKPOINT_THREAD
    std::jthread thread_;  // last: it starts once everything above is ready
#endif
};

}  // namespace qv
