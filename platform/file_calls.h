#pragma once
// The system calls a durable file write makes, behind one interface, so that a test can play
// a power cut or a full disk under them (tests/platform/power_loss_files.h) while the game makes
// the calls themselves. SystemFileCalls() is the real thing; every call answers as POSIX does
// (-1 and errno on failure).

#include <sys/types.h>

namespace qv {

class FileCalls {
public:
    virtual ~FileCalls() = default;
    virtual int Open(const char* path, int flags, mode_t mode) = 0;
    virtual ssize_t Write(int fd, const void* bytes, size_t count) = 0;
    virtual int Fsync(int fd) = 0;
    virtual int Close(int fd) = 0;
    virtual int Rename(const char* from, const char* to) = 0;
    virtual int Unlink(const char* path) = 0;
};

// The process's own calls.
FileCalls& SystemFileCalls();

}  // namespace qv
