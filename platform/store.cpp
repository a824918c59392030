#include "platform/store.h"

#include "platform/detail/store_database.h"
#include "platform/detail/store_files.h"

namespace qv {

Store::Store(const std::filesystem::path& file, Log& log) : log_(log) { Open(file); }

Store::Store(Log& log) : log_(log) {}

Store Store::InMemory(Log& log) { return Store(log); }

Store::Store(Store&&) noexcept = default;

Store::~Store() {
    if (!database_) return;
    database_->SetPatient(true);  // quitting may wait; a frame may not
    RetryUnsaved();
    // The database's own destructor runs the closing full checkpoint.
}

void Store::Open(const std::filesystem::path& file) {
    const std::string name = file.string();
    const std::string lost = "; progress will not be kept after this run";
    // A second attempt only follows setting an unreadable file aside.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::string prepareError = PrepareStoreFile(file);
        if (!prepareError.empty()) {
            log_.Error("saved progress store unavailable: " + prepareError + lost);
            return;
        }
        StoreDatabase::Opened opened = StoreDatabase::Open(file);
        if (opened.database) {
            if (!opened.warning.empty()) log_.Warning(opened.warning);
            for (StoredEntry& entry : opened.entries)
                values_.insert_or_assign(std::move(entry.key), std::move(entry.value));
            database_ = std::move(opened.database);
            return;
        }
        if (opened.failure != OpenFailure::Unreadable || attempt > 0) {
            log_.Error("saved progress store unavailable: " + name + ": " + opened.error + lost);
            return;
        }
        std::string renameError;
        const std::filesystem::path aside = SetAsideUnreadableFile(file, renameError);
        if (aside.empty()) {
            log_.Error("saved progress file " + name + " is unreadable (" + opened.error +
                       ") and could not be moved aside (" + renameError + ")" + lost);
            return;
        }
        log_.Error("saved progress file " + name + " was unreadable (" + opened.error + "); kept it as " +
                   aside.string() + " and started fresh");
    }
}

std::int32_t Store::GetInt(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return 0;
    if (const auto* integer = std::get_if<std::int32_t>(&found->second)) return *integer;
    return AsInteger(found->second);
}

float Store::GetFloat(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return 0.0f;
    if (const auto* number = std::get_if<float>(&found->second)) return *number;
    return AsFloat(found->second);
}

std::string Store::GetString(std::string_view key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? std::string() : AsText(found->second);
}

bool Store::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Store::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }

void Store::SetFloat(std::string_view key, float value) { Set(key, value); }

void Store::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void Store::Set(std::string_view key, StoredValue value) {
    const auto found = values_.find(key);
    if (found == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        found->second = std::move(value);
    Commit(key);
}

void Store::DeleteKey(std::string_view key) {
    const auto found = values_.find(key);
    if (found == values_.end()) return;  // nothing in memory means nothing in the file either
    values_.erase(found);
    Commit(key);
}

void Store::DeleteAll() {
    values_.clear();
    if (!database_) return;
    unsaved_.clear();  // the wipe covers them
    unsavedDeleteAll_ = true;
    RetryUnsaved();
}

void Store::Flush() {
    if (!database_) return;
    database_->SetPatient(true);
    RetryUnsaved();
    if (!database_->CheckpointFull()) log_.Error("saved progress store flush failed: " + database_->LastError());
    database_->SetPatient(false);
    ReportBackgroundError();
}

void Store::Commit(std::string_view key) {
    if (!database_) return;
    if (unsaved_.empty() && !unsavedDeleteAll_) {
        if (Persist(key)) {
            ReportBackgroundError();
            return;
        }
        unsaved_.emplace(key);
        ReportWriteFailure(key);
        return;
    }
    // Earlier changes are still waiting; this one goes after them so a pending wipe cannot undo it.
    unsaved_.emplace(key);
    RetryUnsaved();
}

bool Store::Persist(std::string_view key) {
    const auto found = values_.find(key);
    return found == values_.end() ? database_->Remove(key) : database_->Put(key, found->second);
}

bool Store::RetryUnsaved() {
    if (unsavedDeleteAll_) {
        if (!database_->RemoveAll()) {
            ReportWriteFailure("all keys");
            return false;
        }
        unsavedDeleteAll_ = false;
    }
    while (!unsaved_.empty()) {
        const auto next = unsaved_.begin();
        if (!Persist(*next)) {
            ReportWriteFailure(*next);
            return false;
        }
        unsaved_.erase(next);
    }
    if (failing_) {
        failing_ = false;
        log_.Line("saved progress store writes work again; the waiting changes are saved");
    }
    return true;
}

void Store::ReportWriteFailure(std::string_view key) {
    // One line per outage: a full disk would otherwise log every frame.
    if (failing_) return;
    failing_ = true;
    log_.Error("saved progress store could not save \"" + std::string(key) + "\": " + database_->LastError() +
               "; keeping it in memory and retrying with the next write");
}

void Store::ReportBackgroundError() {
    std::string error = database_->TakeBackgroundError();
    if (error.empty() || error == lastBackgroundError_) return;
    log_.Error("saved progress store " + error);
    lastBackgroundError_ = std::move(error);
}

}  // namespace qv
