/*
 * Passes each request straight to the system call of the same purpose, without retries, so a short
 * write or an interrupted call reaches the caller as it is.
 */
#include "platform/file_calls.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace qv {

namespace {

class SystemCalls final : public FileCalls {
public:
    int Open(const char* path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
    ssize_t Write(int fd, const void* bytes, size_t count) override { return ::write(fd, bytes, count); }
    int Fsync(int fd) override { return ::fsync(fd); }
    int Close(int fd) override { return ::close(fd); }
    int Rename(const char* from, const char* to) override { return std::rename(from, to); }
    int Unlink(const char* path) override { return ::unlink(path); }
};

}  // namespace

FileCalls& SystemFileCalls() {
    // Stateless: one for the whole process is no shared state.
    static SystemCalls calls;
    // Built on the first call, so static initialisers elsewhere can use it too.
    return calls;
}

}  // namespace qv
