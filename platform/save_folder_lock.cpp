#include "platform/save_folder_lock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/detail/store_files.h"

namespace qv {

namespace {

// When the process started, in clock ticks since boot (field 22 of /proc/PID/stat); "" when
// there is no such process or no /proc. A process id is reused; an id and its start time are not.
std::string StartTimeOf(long pid) {
    const int fd = ::open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char text[1024] = {};
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0) return {};
    // The command name in parentheses may hold spaces: count the fields after its last ')'.
    const char* at = std::strrchr(text, ')');
    if (!at) return {};
    for (int field = 2; field < 22 && at; ++field) at = std::strchr(at + 1, ' ');
    if (!at) return {};
    const char* end = std::strchr(at + 1, ' ');
    return end ? std::string(at + 1, end) : std::string();
}

// The holder the file names: its id when that process is alive and started when the file says
// (the file may still name an earlier game whose id was taken by another process, or the next
// holder may not have written it yet), else 0.
long ReadLiveHolder(int fd) {
    char text[64] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    if (end == text || pid <= 0 || *end != ' ') return 0;
    const std::string started(end + 1, std::strcspn(end + 1, "\n"));
    return !started.empty() && StartTimeOf(pid) == started ? pid : 0;
}

void WriteHolder(int fd) {
    const long pid = static_cast<long>(::getpid());
    const std::string text = std::to_string(pid) + " " + StartTimeOf(pid) + "\n";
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
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) {
            lock.heldElsewhere_ = true;
            lock.holderPid_ = ReadLiveHolder(fd);
        } else {
            lock.error_ = "cannot lock " + file.string() + ": " + std::strerror(errno);
        }
        return lock;
    }
    if (writable) WriteHolder(fd);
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
