#pragma once
// The saved progress store: text keys mapped to one integer, float or text each, kept in an
// SQLite file. Reads come from memory; every write is handed to the store's writer thread, which
// commits the writes of up to a second together (the world asks for a commit each second of
// play), in order, so a killed game loses at most the writes of its last second and the file is
// never half-written. Game thread only.
//
// Loading keeps every row it can read: a row whose value does not fit its kind is read by the
// conversion rules below (numbers beyond 32 bits clamped), logged once with its key and saved
// again in its proper kind; a row nothing can read (binary data) reads as never saved. Only a
// file SQLite cannot read as the store's database is set aside. A file that can be read but not
// written is loaded and played with in memory; a warning says progress will not be saved.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/log.h"
#include "platform/store_value.h"

namespace qv {

class StoreWriter;
struct StoredEntry;
struct RepairedRow;

// Where the store lives: the --save-dir value when not empty, else $QUORVANE_SAVE_DIR, else
// $XDG_DATA_HOME/quorvane (absolute values only), else ~/.local/share/quorvane.
std::filesystem::path ResolveSaveDir(const std::string& cliSaveDir);

class Store {
public:
    static constexpr const char* kFileName = "progress.db";

    // Opens the store in the given file (normally ResolveSaveDir(...) / kFileName), creating the
    // file (0600) and its folder (0700) when missing. An unreadable file is renamed aside with a
    // timestamp and a fresh store starts; a file that cannot be written is read and kept in
    // memory; if the file cannot be used at all the store lives in memory only. Each case is
    // logged and listed in warnings().
    Store(const std::filesystem::path& file, Log& log);
    // A store in memory only: nothing outlives the object. For tests and tools.
    static Store InMemory(Log& log);
    // The values the file holds now, read without creating, repairing or writing anything (the
    // file may be in use by a running game); empty when the file is missing or unreadable.
    // Writes to it stay in memory.
    static Store ReadSnapshot(const std::filesystem::path& file, Log& log);
    // Waits for the writer to commit what is still unsaved, checkpoints and closes the file.
    ~Store();
    Store(Store&&) noexcept;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    Store& operator=(Store&&) = delete;

    // Reads. A missing key gives 0, 0.0 or "". A key written as another kind is converted:
    // integer from float truncates toward zero (clamped, NaN gives 0); integer or float from text
    // takes the text's leading decimal number, 0 if it has none ("7" and "7th" give 7, "x7" gives
    // 0); text from a number gives its decimal digits. Each read costs one hash lookup.
    std::int32_t GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    std::string GetString(std::string_view key) const;
    bool HasKey(std::string_view key) const;

    // Writes. Each replaces the key's value and kind at once in memory and is committed by the
    // writer thread within a second. A failure to commit is logged (once until writes work
    // again) and retried; the value in memory changes anyway.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // Adds to the key's integer, stopping at the 32-bit limits instead of overflowing: the rule
    // for statistics and every counter the game increments.
    void AddToInt(std::string_view key, std::int32_t amount);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Makes every write so far durable even against a power cut; waits for the writer thread
    // and may take milliseconds.
    void Flush();
    // Waits until the writer has tried every write so far; a failure is in the log by then.
    void WaitForWrites();
    // Has the writer commit every write so far now rather than within the second, without
    // waiting for it: once a second of play, and the moments a player expects saved (a scene
    // change, a game over).
    void CommitSoon();
    // In a build whose store has no writer thread (the browser's): commits the writes handed over
    // so far, in one transaction; the game calls it once a frame. True when a batch went into
    // the file. Elsewhere the writer thread commits and this returns false.
    bool CommitWaiting();

    // True when the store writes to a file (false for InMemory, read-only and unusable files).
    bool IsPersistent() const { return writer_ != nullptr; }
    // Loaded from a file that cannot be written: why (empty when it can, or when memory only).
    const std::string& readOnlyReason() const { return readOnlyReason_; }
    // Short texts of what went wrong with the saved progress this run, oldest first; empty on
    // a clean run. For the run report and the window's notice.
    const std::vector<std::string>& warnings();

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using ValueMap = std::unordered_map<std::string, StoredValue, KeyHash, std::equal_to<>>;

    explicit Store(Log& log);
    void Open(const std::filesystem::path& file);
    // Loads a file that cannot be written; false when it cannot be read either.
    bool OpenReadOnly(const std::filesystem::path& file, const std::string& why);
    void Load(std::vector<StoredEntry>& entries, const std::vector<RepairedRow>& repaired);
    void Set(std::string_view key, StoredValue value);
    // Logs what the writer thread reported since the last call.
    void TakeWriterReports();
    void Warn(std::string warning);

    Log& log_;
    ValueMap values_;
    std::unique_ptr<StoreWriter> writer_;  // null: nothing is saved
    std::string readOnlyReason_;
    std::vector<std::string> warnings_;
};

}  // namespace qv
