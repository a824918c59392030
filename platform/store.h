#pragma once
// The saved progress store: text keys mapped to one integer, float or text each, kept in an
// SQLite file. Reads come from memory; every write is committed to the file at once, so a
// killed game loses nothing it wrote. Game thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/log.h"
#include "platform/store_value.h"

namespace qv {

class StoreDatabase;

// Where the store lives: the --save-dir value when not empty, else $QUORVANE_SAVE_DIR, else
// $XDG_DATA_HOME/quorvane (absolute values only), else ~/.local/share/quorvane.
std::filesystem::path ResolveSaveDir(const std::string& cliSaveDir);

class Store {
public:
    static constexpr const char* kFileName = "progress.db";

    // Opens the store in the given file (normally ResolveSaveDir(...) / kFileName), creating the
    // file (0600) and its folder (0700) when missing. An unreadable file is renamed aside with a
    // timestamp and a fresh store starts; if the file cannot be used at all the store lives in
    // memory only. Both cases are logged as errors.
    Store(const std::filesystem::path& file, Log& log);
    // A store in memory only: nothing outlives the object. For tests and tools.
    static Store InMemory(Log& log);
    // Writes what is still unsaved, checkpoints and closes the file.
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

    // Writes. Each replaces the key's value and kind and is committed at once. A failure to
    // commit is logged (once until writes work again) and retried with the next write; the value
    // in memory changes anyway.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Makes every write so far durable even against a power cut; may take milliseconds.
    void Flush();

    // True when the store writes to a file (false for InMemory and when the file was unusable).
    bool IsPersistent() const { return database_ != nullptr; }

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using ValueMap = std::unordered_map<std::string, StoredValue, KeyHash, std::equal_to<>>;
    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

    explicit Store(Log& log);
    void Open(const std::filesystem::path& file);
    void Set(std::string_view key, StoredValue value);
    // Sends the key's change to the file, after any changes still waiting.
    void Commit(std::string_view key);
    // Commits the key's current state (its value, or its absence) to the file.
    bool Persist(std::string_view key);
    // Commits the waiting changes, a waiting wipe first; stops at the first failure.
    bool RetryUnsaved();
    void ReportWriteFailure(std::string_view key);
    void ReportBackgroundError();

    Log& log_;
    ValueMap values_;
    std::unique_ptr<StoreDatabase> database_;  // null: memory only
    KeySet unsaved_;             // keys whose latest change did not reach the file
    bool unsavedDeleteAll_ = false;  // a DeleteAll that did not reach the file, to run first
    bool failing_ = false;       // a failure has been logged and writes have not recovered since
    std::string lastBackgroundError_;
};

}  // namespace qv
