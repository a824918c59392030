#include "platform/detail/store_database.h"

#include <limits>
#include <mutex>

#include <sqlite3.h>

#include "platform/detail/store_checkpointer.h"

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

// Reads one row of the table; false when its kind and value do not fit together.
bool ReadEntry(sqlite3_stmt* row, StoredEntry& entry) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    if (!key) return false;
    entry.key.assign(key, static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    const int type = sqlite3_column_type(row, 2);
    switch (static_cast<ValueKind>(sqlite3_column_int(row, 1))) {
        case ValueKind::Integer:
            if (type != SQLITE_INTEGER) return false;
            entry.value = static_cast<std::int32_t>(sqlite3_column_int64(row, 2));
            return true;
        case ValueKind::Float:
            // SQLite keeps a NaN as NULL.
            if (type == SQLITE_NULL) entry.value = std::numeric_limits<float>::quiet_NaN();
            else if (type == SQLITE_FLOAT) entry.value = static_cast<float>(sqlite3_column_double(row, 2));
            else return false;
            return true;
        case ValueKind::Text: {
            if (type != SQLITE_TEXT) return false;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            entry.value = std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 2)));
            return true;
        }
    }
    return false;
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

std::string LoadEntries(sqlite3* db, std::vector<StoredEntry>& entries, int& rc) {
    sqlite3_stmt* load = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM kv", -1, &load, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(load)) == SQLITE_ROW) {
        StoredEntry entry;
        if (!ReadEntry(load, entry)) {
            sqlite3_finalize(load);
            rc = SQLITE_CORRUPT;
            return "an entry's value does not match its kind";
        }
        entries.push_back(std::move(entry));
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
void TurnOffMemoryStatistics() {
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

}  // namespace

StoreDatabase::Opened StoreDatabase::Open(const std::filesystem::path& file) {
    TurnOffMemoryStatistics();
    Opened result;
    auto fail = [&result](OpenFailure failure, std::string error) {
        result.failure = failure;
        result.error = std::move(error);
        result.entries.clear();
        return std::move(result);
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
        if (std::string error = LoadEntries(db, result.entries, rc); !error.empty()) return fail(Classify(rc), error);
    }

    // Only now that the file is known to be ours may anything write to it: a file set aside must
    // keep the very bytes it had.
    rows.clear();
    if ((rc = QueryTexts(db, "PRAGMA journal_mode=WAL", rows)) != SQLITE_OK) return fail(Classify(rc), sqlite3_errmsg(db));
    if (rows.empty() || rows[0] != "wal")
        result.warning = "saved progress store could not switch to write-ahead logging; writes are slower";
    // In WAL mode NORMAL survives a killed process; only a power cut can cost the latest commits.
    if ((rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(Classify(rc), sqlite3_errmsg(db));

    if (fresh && (rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK)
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
    if (database->checkpointer_->Running()) {
        // SQLite's own checkpoint runs on the committing thread and takes many milliseconds.
        sqlite3_wal_autocheckpoint(db, 0);
    } else {
        result.warning = "saved progress store checkpoints on the game's thread: " + database->checkpointer_->StartError();
        database->checkpointer_.reset();
    }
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
    return Commit(put_);
}

bool StoreDatabase::Remove(std::string_view key) {
    sqlite3_bind_text(remove_, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
    return Commit(remove_);
}

bool StoreDatabase::RemoveAll() { return Commit(removeAll_); }

bool StoreDatabase::Commit(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE) return false;
    if (checkpointer_) checkpointer_->NoteWrite();
    return true;
}

void StoreDatabase::SetPatient(bool patient) { sqlite3_busy_timeout(db_, patient ? kPatientBusyMs : kFrameBusyMs); }

bool StoreDatabase::CheckpointFull() {
    return sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr) == SQLITE_OK;
}

std::string StoreDatabase::LastError() const { return sqlite3_errmsg(db_); }

std::string StoreDatabase::TakeBackgroundError() { return checkpointer_ ? checkpointer_->TakeError() : std::string(); }

}  // namespace qv
