/*
 * Keeps the values in a map that answers the reads, with an optional writer behind it that carries
 * changes to the file. Opening ends in one of three states: writable with a writer, loaded from a
 * file that cannot be written, or memory only. The last two leave writer_ null, which the write
 * and commit paths test before going further. A change updates the map first and is then handed to
 * the writer. The writer's reports come back through TakeWriterReports on the calling thread,
 * which passes them to the log and the warnings list.
 */
#include "platform/store.h"

#include <cerrno>
#include <system_error>

#include "platform/detail/store_database.h"
#include "platform/detail/store_files.h"
#include "platform/saturating.h"
#include "platform/detail/store_writer.h"

namespace qv {

namespace {
// A damaged file can hold thousands of bad rows; the log names the first ones and counts the rest.
constexpr size_t kRepairLinesLogged = 10;
// Once the list holds this many distinct texts, Warn drops new ones, so the oldest stay.
constexpr size_t kMaxWarnings = 20;
}  // namespace

Store::Store(const std::filesystem::path& file, Log& log) : log_(log) { Open(file); }

Store::Store(Log& log) : log_(log) {}

Store Store::InMemory(Log& log) { return Store(log); }

// Repaired rows are converted and logged as in a normal open, but with no writer they are not put
// back in the file. A failed open is not logged and gives an empty store.
Store Store::ReadSnapshot(const std::filesystem::path& file, Log& log) {
    Store store(log);
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(file, ignored)) return store;
    StoreDatabase::Opened opened = StoreDatabase::OpenSnapshot(file);
    if (opened.failure == OpenFailure::None) store.Load(opened.entries, opened.repaired);
    return store;
}

// Defaulted here, where StoreWriter is a complete type. The moved-from store is left with a null
// writer_, so its destructor does not close the file a second time.
Store::Store(Store&&) noexcept = default;

Store::~Store() {
    if (!writer_) return;
    writer_->Close();  // commits what waits, then the closing full checkpoint
    // Taken after Close so that a failure in the last commit still reaches the log, which must
    // therefore outlive the store.
    TakeWriterReports();
}

void Store::Open(const std::filesystem::path& file) {
    const std::string name = file.string();
    const std::string lost = "; progress will not be kept after this run";
    // A second attempt only follows setting an unreadable file aside.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A file that cannot be prepared for writing may still be readable, so reading it is tried
        // before falling back to memory only.
        const std::string prepareError = PrepareStoreFile(file);
        if (!prepareError.empty()) {
            if (OpenReadOnly(file, prepareError)) return;
            log_.Error("saved progress store unavailable: " + prepareError + lost);
            Warn("saved progress unavailable: " + prepareError);
            return;
        }
        StoreDatabase::Opened opened = StoreDatabase::Open(file);
        if (opened.database) {
            if (!opened.warning.empty()) log_.Warning(opened.warning);
            // Fills values_ first, because the repair loop below looks up each row's converted
            // value there.
            Load(opened.entries, opened.repaired);
            writer_ = std::make_unique<StoreWriter>(std::move(opened.database));
            // Repaired rows go back in their proper kind, dropped ones go: the next commit has them.
            for (const RepairedRow& row : opened.repaired) {
                // Without a key, neither Put nor Remove could name the row.
                if (row.keyless) continue;
                const auto found = values_.find(row.key);
                if (found == values_.end()) writer_->Remove(row.key);
                else writer_->Put(row.key, found->second);
            }
            return;
        }
        // Only an unreadable file may be moved away. After any other failure the file may hold
        // good progress, so it stays in place and is at most read.
        if (opened.failure != OpenFailure::Unreadable) {
            if (OpenReadOnly(file, opened.error)) return;
            log_.Error("saved progress store unavailable: " + name + ": " + opened.error + lost);
            Warn("saved progress unavailable: " + opened.error);
            return;
        }
        // The fresh file failed as well, so the store stays in memory instead of moving a second
        // file aside.
        if (attempt > 0) {
            log_.Error("saved progress store unavailable: " + name + ": " + opened.error + lost);
            Warn("saved progress unavailable: " + opened.error);
            return;
        }
        std::string renameError;
        const std::filesystem::path aside = SetAsideUnreadableFile(file, renameError);
        if (aside.empty()) {
            log_.Error("saved progress file " + name + " is unreadable (" + opened.error +
                       ") and could not be moved aside (" + renameError + ")" + lost);
            Warn("saved progress unreadable and not saved: " + opened.error);
            return;
        }
        log_.Error("saved progress file " + name + " was unreadable (" + opened.error + "); kept it as " +
                   aside.string() + " and started fresh");
        Warn("saved progress was unreadable; kept as " + aside.filename().string() + ", started fresh");
    }
}

// Nothing in the store changes until the open has succeeded, so after false the caller can report
// its own error and carry on with an empty map.
bool Store::OpenReadOnly(const std::filesystem::path& file, const std::string& why) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(file, ignored)) return false;
    StoreDatabase::Opened opened = StoreDatabase::OpenReadOnly(file);
    if (opened.failure != OpenFailure::None) return false;
    Load(opened.entries, opened.repaired);
    readOnlyReason_ = why;
    log_.Warning("saved progress in " + file.string() + " cannot be written (" + why +
                 "); playing with it, but progress will not be saved");
    Warn("progress will not be saved: " + why);
    return true;
}

void Store::Load(std::vector<StoredEntry>& entries, const std::vector<RepairedRow>& repaired) {
    // Moves keys and values out, so the caller's entries are spent afterwards. If a key came
    // twice, the later entry would win.
    for (StoredEntry& entry : entries) values_.insert_or_assign(std::move(entry.key), std::move(entry.value));
    // With 13 repaired rows, ten are named, one line counts the other 3, and a single warning
    // gives the total of 13.
    for (size_t i = 0; i < repaired.size() && i < kRepairLinesLogged; ++i)
        log_.Warning("saved progress \"" + repaired[i].key + "\" " + repaired[i].note);
    if (repaired.size() > kRepairLinesLogged)
        log_.Warning("saved progress had " + std::to_string(repaired.size() - kRepairLinesLogged) +
                     " more values that did not fit their kind");
    if (!repaired.empty())
        Warn(std::to_string(repaired.size()) + " saved values did not fit their kind and were repaired");
}

std::int32_t Store::GetInt(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return 0;
    // Shortcut for the matching kind. The conversion below affects only the result; the stored
    // value keeps its kind.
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

// A missing key counts from 0. The result is stored as an integer whatever the key held before:
// text "7th" plus 3 becomes the integer 10.
void Store::AddToInt(std::string_view key, std::int32_t amount) { SetInt(key, SaturatingAdd(GetInt(key), amount)); }

void Store::Set(std::string_view key, StoredValue value) {
    auto found = values_.find(key);
    // The lookup works on the view, so a key string is built only when the key is new.
    if (found == values_.end())
        found = values_.emplace(std::string(key), std::move(value)).first;
    else
        found->second = std::move(value);
    if (!writer_) return;
    // Passes the map's copy, since value has been moved from by now.
    writer_->Put(key, found->second);
    TakeWriterReports();
}

void Store::DeleteKey(std::string_view key) {
    const auto found = values_.find(key);
    if (found == values_.end()) return;  // nothing in memory means nothing in the file either
    values_.erase(found);
    if (!writer_) return;
    writer_->Remove(key);
    TakeWriterReports();
}

void Store::DeleteAll() {
    values_.clear();
    if (!writer_) return;
    writer_->RemoveAll();
    TakeWriterReports();
}

void Store::Flush() {
    if (!writer_) return;
    writer_->Flush();
    TakeWriterReports();
}

void Store::CommitSoon() {
    if (writer_) writer_->CommitSoon();
}

void Store::WaitForWrites() {
    if (!writer_) return;
    writer_->WaitUntilSettled();
    TakeWriterReports();
}

bool Store::CommitWaiting() {
    if (!writer_) return false;
    const bool committed = writer_->CommitWaiting();
    // Taken whatever the outcome, so a failure's report does not wait for a later call.
    TakeWriterReports();
    return committed;
}

const std::vector<std::string>& Store::warnings() {
    // Brings in what the writer has reported since the last call before the list is handed out.
    TakeWriterReports();
    return warnings_;
}

void Store::TakeWriterReports() {
    if (!writer_ || !writer_->HasReports()) return;
    for (StoreWriter::Report& report : writer_->TakeReports()) {
        switch (report.level) {
            case LogLevel::Line: log_.Line(report.text); break;
            case LogLevel::Warning: log_.Warning(report.text); break;
            case LogLevel::Error: log_.Error(report.text); break;
        }
        if (!report.warning.empty()) Warn(std::move(report.warning));
    }
}

// A text already listed is not added again, so a repeated failure takes one place in the list.
void Store::Warn(std::string warning) {
    for (const std::string& known : warnings_)
        if (known == warning) return;
    if (warnings_.size() < kMaxWarnings) warnings_.push_back(std::move(warning));
}

}  // namespace qv
