/*
 * Takes an exclusive flock on a file inside the save folder, without waiting, and reports the
 * outcome through the returned object. Acquire prepares the folder, opens the lock file and tries
 * the lock, then either records this process's id or reads the one the holder left. The lock
 * belongs to the open descriptor in fd_, so it lasts as long as that stays open; a move hands the
 * descriptor on and the destructor closes it.
 */
#include "platform/save_folder_lock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/detail/store_files.h"

namespace qv {

namespace {

// Gives 0 for an empty file, a failed read or text without a leading positive number; "4312\n"
// gives 4312. One zeroed byte is kept back so that strtol meets a terminator.
long ReadPid(int fd) {
    char text[32] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return end != text && pid > 0 ? pid : 0;
}

void WritePid(int fd) {
    const std::string text = std::to_string(static_cast<long>(::getpid())) + "\n";
    if (::ftruncate(fd, 0) != 0) return;
    // Only a courtesy for the message of the next game; the lock itself is the flock.
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, text.data(), text.size(), 0);
}

}  // namespace

SaveFolderLock SaveFolderLock::Acquire(const std::filesystem::path& folder) {
    SaveFolderLock lock;
    if (std::string error = PrepareSaveFolder(folder); !error.empty()) {
        lock.error_ = error;
        return lock;
    }
    const std::filesystem::path file = folder / kFileName;
    bool writable = true;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // A read-only folder still locks: the other game may be using it read-only as well.
        writable = false;
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        lock.error_ = "cannot open " + file.string() + ": " + std::strerror(errno);
        return lock;
    }
    lock.fd_ = fd;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // A signal interrupted the call before it could decide, so the attempt is repeated.
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) {
            // The descriptor is open here but does not own the lock, which is why held() tests
            // this flag as well as fd_.
            lock.heldElsewhere_ = true;
            lock.holderPid_ = ReadPid(fd);
        } else {
            lock.error_ = "cannot lock " + file.string() + ": " + std::strerror(errno);
        }
        return lock;
    }
    if (writable) WritePid(fd);
    return lock;
}

SaveFolderLock::~SaveFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the flock
}

SaveFolderLock::SaveFolderLock(SaveFolderLock&& other) noexcept { *this = std::move(other); }

SaveFolderLock& SaveFolderLock::operator=(SaveFolderLock&& other) noexcept {
    if (this == &other) return *this;
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    heldElsewhere_ = other.heldElsewhere_;
    holderPid_ = other.holderPid_;
    error_ = std::move(other.error_);
    // Otherwise the destructor of the moved-from object would close the descriptor now owned here
    // and release the lock.
    other.fd_ = -1;
    other.heldElsewhere_ = false;
    return *this;
}

}  // namespace qv
