#include "platform/detail/store_checkpointer.h"

#include <chrono>

#include <sqlite3.h>

namespace qv {

namespace {
#ifdef QV_STORE_CHECKPOINT_THREAD
constexpr auto kIdleWake = std::chrono::seconds(1);
#endif
constexpr int kBusyTimeoutMs = 1000;  // off the frame path, so it may wait
}  // namespace

StoreCheckpointer::StoreCheckpointer(const std::filesystem::path& file) {
#ifndef QV_STORE_CHECKPOINT_THREAD
    (void)file;
    startError_ = "this build has no threads";
    return;
#endif
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        startError_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    sqlite3_wal_autocheckpoint(db_, 0);
    // A connection learns that the file is in WAL mode only by reading it; until then a
    // checkpoint call does nothing.
    const int rc = sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        startError_ = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
#ifdef QV_STORE_CHECKPOINT_THREAD
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
#endif
}

StoreCheckpointer::~StoreCheckpointer() {
#ifdef QV_STORE_CHECKPOINT_THREAD
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
#endif
    sqlite3_close(db_);
}

void StoreCheckpointer::NoteWrite() {
    const unsigned writes = writesSinceCheckpoint_.fetch_add(1, std::memory_order_relaxed) + 1;
    // The lock is taken only when waking, and the thread never holds it while checkpointing.
    if (writes == kWritesPerWake) {
        std::lock_guard lock(mutex_);
        wake_.notify_one();
    }
}

std::string StoreCheckpointer::TakeError() {
    if (!hasError_.load(std::memory_order_acquire)) return {};
    std::lock_guard lock(mutex_);
    hasError_.store(false, std::memory_order_relaxed);
    return std::move(error_);
}

#ifdef QV_STORE_CHECKPOINT_THREAD
void StoreCheckpointer::Run(std::stop_token stop) {
    while (!stop.stop_requested()) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, stop, kIdleWake, [this] {
                return writesSinceCheckpoint_.load(std::memory_order_relaxed) >= kWritesPerWake;
            });
        }
        if (stop.stop_requested()) return;  // the store's closing checkpoint follows
        if (writesSinceCheckpoint_.exchange(0, std::memory_order_relaxed) > 0) CheckpointPassive();
    }
}

#endif

void StoreCheckpointer::CheckpointPassive() {
    // Passive: copies what it can without taking the write lock, so the game's writes never wait.
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc == SQLITE_OK || rc == SQLITE_BUSY) return;  // busy: another process checkpoints; try later
    std::lock_guard lock(mutex_);
    error_ = std::string("background checkpoint failed: ") + sqlite3_errstr(rc);
    hasError_.store(true, std::memory_order_release);
}

}  // namespace qv
