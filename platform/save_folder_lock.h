#pragma once
// One game per save folder. Two games on one folder would each keep their own copy of the
// progress in memory and the last to write would win, throwing the other's run away. The lock
// is an OS advisory lock (flock) on a file in the folder, so the kernel releases it when its
// holder ends in any way, a kill included: a dead game never blocks the next start.

#include <filesystem>
#include <string>

namespace qv {

class SaveFolderLock {
public:
    static constexpr const char* kFileName = "progress.lock";

    // Tries once, without waiting, to take the lock of the folder (created 0700 when missing);
    // on success the file names this process (its id and start time) for whoever tries next.
    static SaveFolderLock Acquire(const std::filesystem::path& folder);
    ~SaveFolderLock();
    SaveFolderLock(SaveFolderLock&& other) noexcept;
    SaveFolderLock& operator=(SaveFolderLock&& other) noexcept;
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

    // This process holds the lock until the object goes.
    bool held() const { return fd_ >= 0 && !heldElsewhere_; }
    // Another process holds it: do not open the store.
    bool heldElsewhere() const { return heldElsewhere_; }
    // The other process's id as its lock file says, when that process is alive and is the one
    // that wrote it; 0 when the file names no live holder (not written yet, or an earlier game's).
    long holderPid() const { return holderPid_; }
    // Why no lock could be taken although no one else holds it (a read-only folder, whose
    // store will be read-only too), or empty.
    const std::string& error() const { return error_; }

private:
    SaveFolderLock() = default;

    int fd_ = -1;
    bool heldElsewhere_ = false;
    long holderPid_ = 0;
    std::string error_;
};

}  // namespace qv
