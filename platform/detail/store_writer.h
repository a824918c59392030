#pragma once
// The store's writer thread: the game hands each change over and goes on with its frame; the
// thread commits what has been handed over, in order, when the game asks (CommitSoon) or when
// someone waits, and at the latest a second after the oldest change still waiting. Changes
// waiting together are committed in one transaction, so the file only ever holds the state
// after some prefix of the game's writes: a killed game loses at most its last second (of play
// or of the clock, whichever is shorter), never half a batch.
//
// A build without threads (the browser's, unless it is built with them) has no writer thread:
// the game commits what waits with CommitWaiting, once a frame, and every wait commits at once.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/store_value.h"
#include "platform/threads.h"

namespace qv {

class StoreDatabase;

// Changes not yet in the file: a wipe to run first, then the latest state of each key
// (nullopt: deleted). Only the latest state of a key matters, so an outage cannot grow it
// beyond the number of keys.
struct PendingChanges {
    bool wipe = false;
    std::map<std::string, std::optional<StoredValue>, std::less<>> changes;
    bool empty() const { return !wipe && changes.empty(); }
    // Puts the older batch back underneath these newer changes.
    void TakeBack(PendingChanges&& older);
};

class StoreWriter {
public:
    explicit StoreWriter(std::unique_ptr<StoreDatabase> database);
    // Commits what is still waiting (one more try if the file has been failing), stops the
    // thread and closes the file with a full checkpoint. Reports stay to be taken. Idempotent.
    void Close();
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Game thread: hand a change over. Costs a lock and a wake, never a commit.
    void Put(std::string_view key, const StoredValue& value);
    void Remove(std::string_view key);
    void RemoveAll();

    // Blocks until everything handed over so far has been committed, or has failed once more
    // (a failure waits for the retry instead of hanging the caller).
    void WaitUntilSettled();
    // Game thread: commit what is waiting now rather than within the second, without waiting for
    // it (each second of play, a scene change, a game over).
    void CommitSoon();
    // WaitUntilSettled, then copies the log into the database file and syncs it; false on failure.
    bool Flush();
    // Without a writer thread: commits what was handed over, on the calling thread; true when a
    // batch went into the file. With one it does nothing (the thread commits) and returns false.
    bool CommitWaiting();

    struct Report {
        LogLevel level;
        std::string text;
        std::string warning;  // short form for the run report, or empty
    };
    // What the thread has to say since the last call (failures, recoveries). Game thread.
    std::vector<Report> TakeReports();
    bool HasReports() const { return hasReports_.load(std::memory_order_acquire); }

private:
    void Run();
    bool Running() const;
    void Attempt(PendingChanges& batch, bool checkpoint);
    void Say(LogLevel level, std::string text, std::string warning);
    std::uint64_t RequestSettle(bool checkpoint);
    // Counts one more change handed over; the mutex is held.
    void Requested();

    std::unique_ptr<StoreDatabase> database_;  // used by the thread only, once it runs
    std::mutex mutex_;                         // guards everything below but the thread
    std::condition_variable wake_;             // work for the thread
    std::condition_variable settled_;          // a round of work done
    PendingChanges pending_;
    std::uint64_t requested_ = 0;   // tickets handed out: each change and each wait takes one
    std::uint64_t done_ = 0;        // tickets whose changes have been tried
    std::uint64_t checkpointTicket_ = 0;  // a flush wants a checkpoint after this ticket
    bool checkpointOk_ = true;
    bool hurry_ = false;    // someone waits or the game asks: skip the pause between commits or retries
    std::chrono::steady_clock::time_point waitingSince_;  // the oldest change not yet taken was handed over
    bool closing_ = false;
    bool failing_ = false;  // thread side: an outage has been reported and not yet ended
    std::vector<Report> reports_;
    std::atomic<bool> hasReports_{false};
    std::thread thread_;  // last: starts once everything above is ready
};

}  // namespace qv
