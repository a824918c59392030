#include "platform/detail/store_database.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

#include <sqlite3.h>

#include "platform/detail/store_checkpointer.h"
#include "platform/detail/store_writer.h"

namespace qv {

namespace {

// Open, the closing checkpoint and a flush may wait for another process; frame-path writes may
// not, so they give up quickly and the store retries them with the next write.
constexpr int kPatientBusyMs = 2000;
constexpr int kFrameBusyMs = 5;

constexpr const char* kCreateTable =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

OpenFailure Classify(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? OpenFailure::Unreadable : OpenFailure::Unavailable;
}

// Runs a statement and gives the first column of each row as text; returns the SQLite result.
int QueryTexts(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        rows.emplace_back(text ? text : "");
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

constexpr const char* KindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Integer: return "an integer";
        case ValueKind::Float: return "a float";
        case ValueKind::Text: return "a text";
    }
    return "a value";
}

const char* SqlTypeName(int type) {
    switch (type) {
        case SQLITE_INTEGER: return "an integer";
        case SQLITE_FLOAT: return "a float";
        case SQLITE_TEXT: return "a text";
        case SQLITE_BLOB: return "binary data";
        default: return "nothing";
    }
}

// The row's value as the store kind SQLite holds it in; nullopt for binary data and NULL,
// which no store kind reads.
std::optional<StoredValue> ValueAsStored(sqlite3_stmt* row, bool& clamped) {
    switch (sqlite3_column_type(row, 2)) {
        case SQLITE_INTEGER: {
            const std::int64_t wide = sqlite3_column_int64(row, 2);
            const std::int64_t narrow = std::clamp<std::int64_t>(wide, std::numeric_limits<std::int32_t>::min(),
                                                                 std::numeric_limits<std::int32_t>::max());
            clamped = narrow != wide;
            return StoredValue(static_cast<std::int32_t>(narrow));
        }
        case SQLITE_FLOAT: {
            const double wide = sqlite3_column_double(row, 2);
            constexpr double kFloatMax = std::numeric_limits<float>::max();
            // Converting a finite double beyond the float range is undefined; clamp it first.
            const double narrow = std::isfinite(wide) ? std::clamp(wide, -kFloatMax, kFloatMax) : wide;
            clamped = narrow != wide;
            return StoredValue(static_cast<float>(narrow));
        }
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            return StoredValue(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 2))));
        }
        default: return std::nullopt;
    }
}

StoredValue Converted(const StoredValue& value, ValueKind kind) {
    switch (kind) {
        case ValueKind::Integer: return AsInteger(value);
        case ValueKind::Float: return AsFloat(value);
        case ValueKind::Text: return AsText(value);
    }
    return value;
}

// Reads one row. A row whose value does not fit its kind is read by the conversion rules and
// noted for repair; a value no kind can read (binary data) drops the key, as if never written.
enum class RowState { Fine, Repaired, Dropped, Skipped };

RowState ReadEntry(sqlite3_stmt* row, StoredEntry& entry, std::string& note) {
    if (sqlite3_column_type(row, 0) == SQLITE_NULL) {
        note = "a row without a key";
        return RowState::Skipped;
    }
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    entry.key.assign(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    const int type = sqlite3_column_type(row, 2);
    const std::int64_t storedKind = sqlite3_column_int64(row, 1);
    const bool knownKind = sqlite3_column_type(row, 1) == SQLITE_INTEGER && storedKind >= 0 && storedKind <= 2;
    const auto kind = static_cast<ValueKind>(storedKind);

    // SQLite keeps a float NaN as NULL.
    if (knownKind && kind == ValueKind::Float && type == SQLITE_NULL) {
        entry.value = std::numeric_limits<float>::quiet_NaN();
        return RowState::Fine;
    }
    bool clamped = false;
    std::optional<StoredValue> value = ValueAsStored(row, clamped);
    if (!value) {
        note = std::string("holds ") + SqlTypeName(type) + ", which no kind reads; it now reads as never saved";
        return RowState::Dropped;
    }
    if (!knownKind) {
        entry.value = std::move(*value);
        note = "has an unknown kind; read as " + std::string(KindName(KindOf(entry.value))) + " it holds";
        return RowState::Repaired;
    }
    if (KindOf(*value) == kind && !clamped) {
        entry.value = std::move(*value);
        return RowState::Fine;
    }
    entry.value = Converted(*value, kind);
    note = clamped ? std::string("holds a number beyond ") + KindName(kind) + "'s range; read as " + AsText(entry.value)
                   : std::string("holds ") + SqlTypeName(type) + " where " + KindName(kind) + " belongs; read as " +
                         AsText(entry.value);
    return RowState::Repaired;
}

// Tells whether the file is empty (fresh) or holds the store's table and nothing else. On failure
// returns the reason, with rc set to SQLITE_CORRUPT when the file belongs to something else.
std::string CheckSchema(sqlite3* db, bool& fresh, int& rc) {
    std::vector<std::string> objects;
    if ((rc = QueryTexts(db, "SELECT name FROM sqlite_master", objects)) != SQLITE_OK) return sqlite3_errmsg(db);
    fresh = objects.empty();
    if (fresh) return {};
    rc = SQLITE_CORRUPT;
    if (objects != std::vector<std::string>{"kv"}) return "not a saved progress database";
    std::vector<std::string> columns;
    if ((rc = QueryTexts(db, "SELECT name FROM pragma_table_info('kv')", columns)) != SQLITE_OK)
        return sqlite3_errmsg(db);
    rc = SQLITE_CORRUPT;
    if (columns != std::vector<std::string>{"key", "kind", "value"}) return "the kv table has unexpected columns";
    rc = SQLITE_OK;
    return {};
}

std::string LoadEntries(sqlite3* db, std::vector<StoredEntry>& entries, std::vector<RepairedRow>& repaired, int& rc) {
    sqlite3_stmt* load = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM kv", -1, &load, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(load)) == SQLITE_ROW) {
        StoredEntry entry;
        std::string note;
        const RowState state = ReadEntry(load, entry, note);
        if (state != RowState::Fine)
            repaired.push_back({entry.key, std::move(note), state == RowState::Dropped, state == RowState::Skipped});
        if (state == RowState::Fine || state == RowState::Repaired) entries.push_back(std::move(entry));
        rc = SQLITE_OK;
    }
    sqlite3_finalize(load);
    if (rc != SQLITE_DONE) return sqlite3_errmsg(db);
    rc = SQLITE_OK;
    return {};
}

// SQLite counts every allocation under one process-wide mutex unless told
// not to; the game's connection and the checkpointer would then wait on each
// other. The setting only takes before SQLite's first use in the process.
// The path as a URI wants it: '%', '?' and '#' escaped.
std::string UriPath(const std::filesystem::path& file) {
    std::string out;
    for (char c : std::filesystem::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

void TurnOffMemoryStatistics() {
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

}  // namespace

// An open that failed: the reason, and none of what was read before it.
StoreDatabase::Opened StoreDatabase::Failed(Opened&& opened, OpenFailure failure, std::string error) {
    opened.failure = failure;
    opened.error = std::move(error);
    opened.entries.clear();
    opened.repaired.clear();
    return std::move(opened);
}

StoreDatabase::Opened StoreDatabase::Open(const std::filesystem::path& file) {
    TurnOffMemoryStatistics();
    Opened result;
    auto fail = [&result](OpenFailure failure, std::string error) {
        return Failed(std::move(result), failure, std::move(error));
    };
    std::unique_ptr<StoreDatabase> database(new StoreDatabase);
    int rc = sqlite3_open_v2(file.c_str(), &database->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3* db = database->db_;
    if (rc != SQLITE_OK) return fail(Classify(rc), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_busy_timeout(db, kPatientBusyMs);

    std::vector<std::string> rows;
    if ((rc = QueryTexts(db, "PRAGMA quick_check", rows)) != SQLITE_OK) return fail(Classify(rc), sqlite3_errmsg(db));
    if (rows.size() != 1 || rows[0] != "ok")
        return fail(OpenFailure::Unreadable, "damaged: " + (rows.empty() ? std::string("no check result") : rows[0]));

    bool fresh = false;
    if (std::string error = CheckSchema(db, fresh, rc); !error.empty()) return fail(Classify(rc), error);
    if (!fresh) {
        if (std::string error = LoadEntries(db, result.entries, result.repaired, rc); !error.empty())
            return fail(Classify(rc), error);
    }

    // Only now that the file is known to be ours may anything write to it: a file set aside must
    // keep the very bytes it had.
    // A new file holds nothing yet, so making it is not flushed to the disk: its half a dozen
    // flushes (journal, folder, file, log) took up to a few hundred milliseconds of the first
    // launch on a busy disk. A killed process loses nothing either way, and a power cut in the
    // first moments at worst leaves a file that is set aside for a fresh one, as it would be
    // anyway.
    if (fresh && (rc = sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(Classify(rc), sqlite3_errmsg(db));
#ifndef __EMSCRIPTEN__
    rows.clear();
    if ((rc = QueryTexts(db, "PRAGMA journal_mode=WAL", rows)) != SQLITE_OK) return fail(Classify(rc), sqlite3_errmsg(db));
    if (rows.empty() || rows[0] != "wal")
        result.warning = "saved progress store could not switch to write-ahead logging; writes are slower";
    const std::string sizeLimit = "PRAGMA journal_size_limit=" + std::to_string(kLogSizeLimit);
    rows.clear();
    if ((rc = QueryTexts(db, sizeLimit.c_str(), rows)) != SQLITE_OK) return fail(Classify(rc), sqlite3_errmsg(db));
#else
    // In a browser the files are copied whole into its storage after each commit: a write-ahead
    // log would grow to megabytes between checkpoints and be copied each time, where the
    // database with its rollback journal stays a few pages. (It would also need shared memory
    // for its index, which the browser's file system does not have.)
#endif
    if (fresh && (rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(Classify(rc), sqlite3_errmsg(db));
    // In WAL mode NORMAL survives a killed process; only a power cut can cost the latest commits.
    if ((rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(Classify(rc), sqlite3_errmsg(db));

    const struct {
        const char* sql;
        sqlite3_stmt** statement;
    } statements[] = {
        {"INSERT OR REPLACE INTO kv(key, kind, value) VALUES(?1, ?2, ?3)", &database->put_},
        {"DELETE FROM kv WHERE key = ?1", &database->remove_},
        {"DELETE FROM kv", &database->removeAll_},
    };
    for (const auto& [sql, statement] : statements) {
        if ((rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr)) != SQLITE_OK)
            return fail(Classify(rc), sqlite3_errmsg(db));
    }

    database->checkpointer_ = std::make_unique<StoreCheckpointer>(file);
#ifndef QV_STORE_CHECKPOINT_THREAD
    // No threads in this build: SQLite checkpoints as it commits, as it does by default.
    database->checkpointer_.reset();
#else
    if (database->checkpointer_->Running()) {
        // SQLite's own checkpoint runs on the committing thread and takes many milliseconds.
        sqlite3_wal_autocheckpoint(db, 0);
    } else {
        result.warning = "saved progress store checkpoints on the game's thread: " + database->checkpointer_->StartError();
        database->checkpointer_.reset();
    }
#endif
    sqlite3_busy_timeout(db, kFrameBusyMs);
    result.database = std::move(database);
    return result;
}

StoreDatabase::~StoreDatabase() {
    checkpointer_.reset();  // its connection closes first, so ours is the one that cleans up
    if (put_) {
        SetPatient(true);
        CheckpointFull();
    }
    sqlite3_finalize(put_);
    sqlite3_finalize(remove_);
    sqlite3_finalize(removeAll_);
    sqlite3_close(db_);
}

StoreDatabase::Opened StoreDatabase::OpenReadOnly(const std::filesystem::path& file) {
    return OpenForReading(file, false);
}

StoreDatabase::Opened StoreDatabase::OpenSnapshot(const std::filesystem::path& file) {
    return OpenForReading(file, true);
}

StoreDatabase::Opened StoreDatabase::OpenForReading(const std::filesystem::path& file, bool snapshot) {
    TurnOffMemoryStatistics();
    Opened result;
    auto fail = [&result](OpenFailure failure, std::string error) {
        return Failed(std::move(result), failure, std::move(error));
    };
    // A WAL file in a folder we cannot write has no index to share; with no log beside it the
    // main file is the whole store and may be read as unchanging.
    std::error_code ignored;
    const std::filesystem::path wal = file.string() + "-wal";
    const bool logBeside = std::filesystem::exists(wal, ignored) && std::filesystem::file_size(wal, ignored) > 0;
    // A snapshot of a store no game has open (no log, no index beside it) is read as
    // unchanging: SQLite then makes no index file, which a read-only open of a WAL file would.
    const bool unused = !std::filesystem::exists(wal, ignored) &&
                        !std::filesystem::exists(file.string() + "-shm", ignored);
    std::vector<const char*> modes = {"mode=ro", "immutable=1"};
    if (snapshot && unused) modes = {"immutable=1"};
    std::string lastError;
    for (const char* mode : modes) {
        if (std::string(mode) == "immutable=1" && logBeside) break;
        std::unique_ptr<StoreDatabase> database(new StoreDatabase);
        const std::string uri = "file:" + UriPath(file) + "?" + mode;
        int rc = sqlite3_open_v2(uri.c_str(), &database->db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        sqlite3* db = database->db_;
        if (rc != SQLITE_OK) {
            lastError = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            continue;
        }
        sqlite3_busy_timeout(db, kPatientBusyMs);
        std::vector<std::string> rows;
        if ((rc = QueryTexts(db, "PRAGMA quick_check", rows)) != SQLITE_OK) {
            if (Classify(rc) == OpenFailure::Unreadable) return fail(OpenFailure::Unreadable, sqlite3_errmsg(db));
            lastError = sqlite3_errmsg(db);
            continue;
        }
        if (rows.size() != 1 || rows[0] != "ok")
            return fail(OpenFailure::Unreadable, "damaged: " + (rows.empty() ? std::string("no check result") : rows[0]));
        bool fresh = false;
        if (std::string error = CheckSchema(db, fresh, rc); !error.empty()) return fail(Classify(rc), error);
        if (!fresh) {
            if (std::string error = LoadEntries(db, result.entries, result.repaired, rc); !error.empty())
                return fail(Classify(rc), error);
        }
        return result;  // read, then closed: nothing will be written
    }
    return fail(OpenFailure::Unavailable, lastError);
}

bool StoreDatabase::Apply(const PendingChanges& batch) {
    lastError_.clear();
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        lastError_ = sqlite3_errmsg(db_);
        return false;
    }
    bool ok = !batch.wipe || Step(removeAll_);
    for (auto it = batch.changes.begin(); ok && it != batch.changes.end(); ++it)
        ok = it->second ? Put(it->first, *it->second) : Remove(it->first);
    if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        if (checkpointer_) checkpointer_->NoteWrite();
        if (++commitsSinceLogReset_ >= kCommitsPerLogReset) ResetLog();
        return true;
    }
    // Keep the failure's own message: the rollback would replace it.
    lastError_ = sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool StoreDatabase::Put(std::string_view key, const StoredValue& value) {
    sqlite3_bind_text(put_, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(put_, 2, static_cast<int>(KindOf(value)));
    switch (KindOf(value)) {
        case ValueKind::Integer: sqlite3_bind_int(put_, 3, std::get<std::int32_t>(value)); break;
        case ValueKind::Float: sqlite3_bind_double(put_, 3, std::get<float>(value)); break;
        case ValueKind::Text: {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text(put_, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            break;
        }
    }
    return Step(put_);
}

bool StoreDatabase::Remove(std::string_view key) {
    sqlite3_bind_text(remove_, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
    return Step(remove_);
}

bool StoreDatabase::Step(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

void StoreDatabase::SetPatient(bool patient) { sqlite3_busy_timeout(db_, patient ? kPatientBusyMs : kFrameBusyMs); }

bool StoreDatabase::CheckpointFull() {
    lastError_.clear();
    // A checkpoint the background checkpointer is running holds the checkpoint lock, and SQLite
    // answers busy at once rather than through the busy handler: wait for it to finish.
    constexpr auto kRetryPause = std::chrono::milliseconds(2);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatientBusyMs);
    for (;;) {
        const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
        if (rc == SQLITE_OK) return true;
        if ((rc & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= giveUp) return false;
        std::this_thread::sleep_for(kRetryPause);
    }
}

void StoreDatabase::ResetLog() {
    int logFrames = 0, copiedFrames = 0;
    // Passive: a reader of an older state (a verifier's snapshot) may keep part of the log; then
    // the next commit tries again. Busy: the background checkpoint holds the lock; the same.
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
    if (rc == SQLITE_OK && copiedFrames == logFrames) commitsSinceLogReset_ = 0;
}

std::string StoreDatabase::LastError() const { return lastError_.empty() ? sqlite3_errmsg(db_) : lastError_; }

std::string StoreDatabase::TakeBackgroundError() { return checkpointer_ ? checkpointer_->TakeError() : std::string(); }

}  // namespace qv
