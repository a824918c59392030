/*
 * Keeps an append-only run of bytes either in an unnamed file or in memory_, and fd_ tells which:
 * while it is 0 or more, the bytes are in the file and memory_ is empty. MoveToFile goes from
 * memory to file; a failed write in Append goes back through FallBackToMemory. calls_ is used only
 * while a file is open.
 */
#include "platform/record_spool.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace qv {

RecordSpool::~RecordSpool() {
    if (fd_ >= 0) calls_->Close(fd_);
}

// The source's fd_ becomes -1, so only one of the two closes the file.
RecordSpool::RecordSpool(RecordSpool&& other) noexcept
    : calls_(other.calls_), fd_(std::exchange(other.fd_, -1)), fileBytes_(std::exchange(other.fileBytes_, 0)),
      memory_(std::exchange(other.memory_, {})) {}

RecordSpool& RecordSpool::operator=(RecordSpool&& other) noexcept {
    if (this == &other) return *this;
    if (fd_ >= 0) calls_->Close(fd_);
    calls_ = other.calls_;
    fd_ = std::exchange(other.fd_, -1);
    fileBytes_ = std::exchange(other.fileBytes_, 0);
    memory_ = std::exchange(other.memory_, {});
    return *this;
}

bool RecordSpool::MoveToFile(const std::filesystem::path& folder, std::string& error, FileCalls& calls) {
    if (fd_ >= 0) return true;
    const std::filesystem::path path = folder / (".recording-" + std::to_string(::getpid()) + ".tmp");
    // One left behind by an earlier game of this process id goes first, so this one is made 0600.
    calls.Unlink(path.c_str());
    const int fd = calls.Open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot make " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    calls.Unlink(path.c_str());
    std::string kept;
    // Must run before fd_ is set, while the bytes are still read from memory_.
    CopyTo(kept);
    calls_ = &calls;
    fd_ = fd;
    memory_ = {};
    Append(kept);
    return true;
}

void RecordSpool::Append(std::string_view bytes) {
    while (fd_ >= 0 && !bytes.empty()) {
        const ssize_t n = calls_->Write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Only the unwritten rest is left in bytes: if 4 of 10 were written before the
            // failure, those 4 are read back from the file and the other 6 go to memory_ below.
            FallBackToMemory();
            break;
        }
        fileBytes_ += static_cast<std::size_t>(n);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (fd_ >= 0) return;
    for (const char byte : bytes) memory_.push_back(byte);
}

bool RecordSpool::ReadFile(std::string& out) const {
    std::size_t at = 0;
    const std::size_t start = out.size();
    out.resize(start + fileBytes_);
    while (at < fileBytes_) {
        // pread leaves the file offset where it is, so the next Append still writes at the end.
        const ssize_t n = ::pread(fd_, out.data() + start + at, fileBytes_ - at, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

void RecordSpool::FallBackToMemory() {
    std::string kept;
    // A file that cannot be read back loses its bytes; the record goes on from here.
    if (!ReadFile(kept)) kept.clear();
    calls_->Close(fd_);
    fd_ = -1;
    fileBytes_ = 0;
    for (const char byte : kept) memory_.push_back(byte);
}

void RecordSpool::CopyTo(std::string& out) const {
    out.reserve(out.size() + size());
    // ReadFile has already grown out by fileBytes_ when it fails, so that much is cut off again
    // and out keeps what it had.
    if (fd_ >= 0 && !ReadFile(out)) out.resize(out.size() - fileBytes_);
    for (std::size_t i = 0; i < memory_.size(); ++i) out.push_back(memory_[i]);
}

}  // namespace qv
