#include "platform/detail/store_writer.h"

#include <chrono>

#include "platform/detail/store_database.h"

namespace qv {

namespace {
// After a failed commit the thread waits this long before it tries again, unless someone waits.
constexpr auto kRetryPause = std::chrono::milliseconds(200);
// A write waits at most this long for its commit, so that the writes of a second (a statistic
// per chunk, a coin count per pickup) share one; the game asks for its commits sooner
// (CommitSoon: each second of play, a scene change), and someone waiting or the store closing
// commits at once.
constexpr auto kLongestWait = std::chrono::seconds(1);
}  // namespace

// Merges so that newer entries win: with {a=1, b=2} failed and {a=3} queued since, try_emplace
// keeps a=3 and restores b=2. A failed wipe is restored too, and still runs ahead of the newer
// changes.
void PendingChanges::TakeBack(PendingChanges&& older) {
    if (wipe) return;  // a newer wipe makes the older changes moot
    wipe = older.wipe;
    for (auto& [key, value] : older.changes) changes.try_emplace(key, std::move(value));
}

StoreWriter::StoreWriter(std::unique_ptr<StoreDatabase> database) : database_(std::move(database)) {
#ifdef QV_NO_THREADS
    database_->SetPatient(false);  // on the frame thread: no other process shares the file
#else
    database_->SetPatient(true);  // off the frame thread: waiting for a lock costs no frame
    thread_ = std::thread([this] { Run(); });
#endif
}

bool StoreWriter::Running() const {
#ifdef QV_NO_THREADS
    return database_ != nullptr;
#else
    return thread_.joinable();
#endif
}

bool StoreWriter::CommitWaiting() {
#ifdef QV_NO_THREADS
    if (!database_ || pending_.empty()) return false;
    PendingChanges batch = std::move(pending_);
    pending_ = {};
    Attempt(batch, false);
    const bool committed = batch.empty();
    if (!committed) pending_.TakeBack(std::move(batch));
    done_ = requested_;
    return committed;
#else
    return false;
#endif
}

StoreWriter::~StoreWriter() { Close(); }

void StoreWriter::Close() {
    if (!Running()) return;
#ifdef QV_NO_THREADS
    CommitWaiting();
    if (!pending_.empty()) {
        const size_t unsaved = pending_.changes.size() + (pending_.wipe ? 1 : 0);
        Say(LogLevel::Error, "saved progress store quits with " + std::to_string(unsaved) +
                                 " changes it could not save", "progress not saved at quit");
    }
    database_.reset();
    return;
#endif
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        ++requested_;
    }
    wake_.notify_one();
    thread_.join();
    database_.reset();  // closes with a full checkpoint, on this thread now that the writer is gone
}

void StoreWriter::Put(std::string_view key, const StoredValue& value) {
    {
        std::lock_guard lock(mutex_);
        auto found = pending_.changes.find(key);
        if (found == pending_.changes.end()) pending_.changes.emplace(std::string(key), value);
        else found->second = value;
        Requested();
    }
    wake_.notify_one();
}

void StoreWriter::Remove(std::string_view key) {
    {
        std::lock_guard lock(mutex_);
        auto found = pending_.changes.find(key);
        if (found == pending_.changes.end()) pending_.changes.emplace(std::string(key), std::nullopt);
        else found->second = std::nullopt;
        Requested();
    }
    wake_.notify_one();
}

void StoreWriter::RemoveAll() {
    {
        std::lock_guard lock(mutex_);
        pending_.changes.clear();
        pending_.wipe = true;
        Requested();
    }
    wake_.notify_one();
}

std::uint64_t StoreWriter::RequestSettle(bool checkpoint) {
#ifdef QV_NO_THREADS
    CommitWaiting();
    if (checkpoint) {
        PendingChanges nothing;
        Attempt(nothing, true);
    }
    return done_;
#endif
    std::unique_lock lock(mutex_);
    const std::uint64_t ticket = ++requested_;
    if (checkpoint) checkpointTicket_ = ticket;
    hurry_ = true;
    wake_.notify_one();
    settled_.wait(lock, [&] { return done_ >= ticket; });
    return ticket;
}

void StoreWriter::Requested() {
    if (done_ == requested_) waitingSince_ = std::chrono::steady_clock::now();
    ++requested_;
}

void StoreWriter::WaitUntilSettled() { RequestSettle(false); }

void StoreWriter::CommitSoon() {
    {
        std::lock_guard lock(mutex_);
        hurry_ = true;
    }
    wake_.notify_one();
}

bool StoreWriter::Flush() {
    RequestSettle(true);
    std::lock_guard lock(mutex_);
    return checkpointOk_;
}

std::vector<StoreWriter::Report> StoreWriter::TakeReports() {
    std::lock_guard lock(mutex_);
    // Flag and list change under the same lock, so a report added right after this raises the flag
    // again.
    hasReports_.store(false, std::memory_order_release);
    return std::move(reports_);
}

// Locks the mutex itself, so the caller must not hold it.
void StoreWriter::Say(LogLevel level, std::string text, std::string warning) {
    std::lock_guard lock(mutex_);
    reports_.push_back({level, std::move(text), std::move(warning)});
    hasReports_.store(true, std::memory_order_release);
}

void StoreWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return done_ != requested_; });
        wake_.wait_until(lock, waitingSince_ + kLongestWait, [&] { return hurry_ || closing_; });
        const bool lastRound = closing_;
        PendingChanges batch = std::move(pending_);
        pending_ = {};
        const std::uint64_t ticket = requested_;
        const bool checkpoint = checkpointTicket_ > done_ && checkpointTicket_ <= ticket;
        hurry_ = false;
        lock.unlock();

        Attempt(batch, checkpoint);
        const bool failed = !batch.empty();

        lock.lock();
        if (failed) pending_.TakeBack(std::move(batch));
        done_ = ticket;
        settled_.notify_all();
        if (lastRound) {
            // Quitting with the file still failing: say what stays unsaved, once.
            if (failed) {
                const size_t unsaved = pending_.changes.size() + (pending_.wipe ? 1 : 0);
                lock.unlock();
                Say(LogLevel::Error, "saved progress store quits with " + std::to_string(unsaved) +
                                         " changes it could not save", "progress not saved at quit");
            }
            return;
        }
        if (failed) {
            // Try again after a pause, or at once when someone waits or the game quits; the
            // retry counts as new work even if the game writes nothing meanwhile.
            wake_.wait_for(lock, kRetryPause, [&] { return hurry_ || closing_; });
            if (done_ == requested_) ++requested_;
        }
    }
}

// Tells Run the outcome through `batch`: emptied when committed, left whole when not. Runs without
// the mutex, which Say and the checkpoint result take.
void StoreWriter::Attempt(PendingChanges& batch, bool checkpoint) {
    if (!batch.empty()) {
        if (database_->Apply(batch)) {
            const bool recovered = failing_;
            failing_ = false;
            batch = {};
            if (recovered) Say(LogLevel::Line, "saved progress store writes work again; the waiting changes are saved", "");
        } else if (!failing_) {
            // One line per outage: a full disk would otherwise log every frame.
            failing_ = true;
            // A wipe may come with no keys at all, so the first key is read only without one; a
            // non-empty batch then has at least one.
            const std::string first = batch.wipe ? std::string("all keys") : batch.changes.begin()->first;
            const std::string error = database_->LastError();
            Say(LogLevel::Error,
                "saved progress store could not save \"" + first + "\": " + error +
                    "; keeping it in memory and retrying",
                "progress not saved: " + error);
        }
    }
    if (checkpoint) {
        // A checkpoint after a failed commit would report success for changes not in the file, so
        // the flush counts as failed. That case adds no second message here.
        const bool ok = batch.empty() && database_->CheckpointFull();
        if (!ok && batch.empty())
            Say(LogLevel::Error, "saved progress store flush failed: " + database_->LastError(),
                "progress flush failed: " + database_->LastError());
        std::lock_guard lock(mutex_);
        checkpointOk_ = ok;
    }
    if (std::string error = database_->TakeBackgroundError(); !error.empty())
        Say(LogLevel::Error, "saved progress store " + error, "progress checkpoint failed");
}

}  // namespace qv
