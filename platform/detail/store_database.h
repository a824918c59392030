#pragma once
// The store's SQLite file: opening and checking it, loading every entry, and committing
// each change at once through prepared statements.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qv {

class StoreCheckpointer;

struct StoredEntry {
    std::string key;
    StoredValue value;
};

// A row whose value did not fit its kind, for the log and for rewriting.
struct RepairedRow {
    std::string key;
    std::string note;      // what was wrong and how it reads now
    bool dropped = false;  // nothing readable: the key reads as never saved
    bool keyless = false;  // no key at all: cannot be addressed, only reported
};

struct PendingChanges;

// Why an open failed: an unreadable file is set aside and replaced, anything else is not ours
// to destroy (locked by another process, no permission, disk trouble).
enum class OpenFailure { None, Unreadable, Unavailable };

class StoreDatabase {
public:
    ~StoreDatabase();
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    struct Opened {
        std::unique_ptr<StoreDatabase> database;  // null when the open failed
        std::vector<StoredEntry> entries;         // everything the file held that can be read
        std::vector<RepairedRow> repaired;        // rows read by conversion or dropped
        OpenFailure failure = OpenFailure::None;
        std::string error;                        // what went wrong, for the log
        std::string warning;                      // opened, but with a weakness worth a log line
    };
    // Opens an existing, prepared file (see PrepareStoreFile), checks it and loads it.
    static Opened Open(const std::filesystem::path& file);
    // Reads a file that cannot be written (read-only file, folder or medium): the result has
    // the entries and no database, since nothing will be written.
    static Opened OpenReadOnly(const std::filesystem::path& file);
    // The same for a file that may be in use by a running game, creating no file beside it.
    static Opened OpenSnapshot(const std::filesystem::path& file);

    // Commits the batch in one transaction (a wipe first); false on failure, with the reason in
    // LastError(), and the file unchanged. Every kCommitsPerLogReset commits it also lets the
    // log start over (ResetLog), so the log stays small however long the game runs.
    bool Apply(const PendingChanges& batch);
    static constexpr unsigned kCommitsPerLogReset = 64;
    // The log file is cut back to this size whenever it starts over.
    static constexpr long long kLogSizeLimit = 1 << 20;
    // Patient: wait up to two seconds for another process's lock (quit, flush); otherwise give up
    // after a few milliseconds so that a frame never stalls.
    void SetPatient(bool patient);
    // Copies the whole log into the database file and syncs both: every commit so far is durable.
    // Waits for the game's other writers, so call it patient.
    bool CheckpointFull();
    std::string LastError() const;
    // A failure of the background checkpoint thread, once, or empty.
    std::string TakeBackgroundError();

private:
    static Opened Failed(Opened&& opened, OpenFailure failure, std::string error);
    static Opened OpenForReading(const std::filesystem::path& file, bool snapshot);
    StoreDatabase() = default;
    bool Put(std::string_view key, const StoredValue& value);
    bool Remove(std::string_view key);
    bool Step(sqlite3_stmt* statement);
    // A checkpoint on the committing connection itself, between two of its commits: the
    // background one copies the log while commits go on, so the log is never all copied when
    // the next commit comes, and SQLite starts a log over only when it is. Cheap: the background
    // checkpoint has copied most of it.
    void ResetLog();

    sqlite3* db_ = nullptr;
    unsigned commitsSinceLogReset_ = 0;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* removeAll_ = nullptr;
    std::string lastError_;  // a failed batch's reason, which its rollback would overwrite
    std::unique_ptr<StoreCheckpointer> checkpointer_;  // null: SQLite checkpoints on commit instead
};

}  // namespace qv
