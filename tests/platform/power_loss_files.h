#pragma once
// The system calls of a durable file write (platform/file_calls.h) on a disk kept in memory,
// which a power cut can hit: every write not yet synced with its file is kept, dropped or torn
// (some of its 512-byte sectors written, the rest not), and of the folder's changes not yet
// synced with the folder (creations, renames, removals) the disk kept the first few, in order,
// as a journalling file system does. The same model as PowerLossVfs, for the calls the game
// makes itself. It can also answer "no space" to writes.

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/file_calls.h"

namespace qv::test {

class PowerLossFiles final : public FileCalls {
public:
    // A disk with one folder, folder, holding files at full paths.
    explicit PowerLossFiles(std::string folder) : folder_(std::move(folder)) {}

    // A file already on the disk, synced.
    void Put(const std::string& path, const std::string& bytes) {
        const int inode = next_++;
        inodes_[inode] = {bytes, bytes, {}};
        durableNames_[path] = names_[path] = inode;
    }
    // The file's bytes as the disk shows them now; nullopt when there is none.
    std::optional<std::string> Read(const std::string& path) const {
        const auto found = names_.find(path);
        if (found == names_.end()) return std::nullopt;
        return inodes_.at(found->second).current;
    }
    // The power goes at the n-th call (1 = the first); 0: never.
    void CutAtCall(uint64_t n) { cutAt_ = n; }
    void SetDiskFull(bool full) { full_ = full; }
    uint64_t calls() const { return calls_; }

    // What the disk holds after the power came back; Read shows it from then on.
    void PowerCut(std::mt19937_64& random) {
        cut_ = true;
        for (auto& [inode, file] : inodes_) {
            std::string bytes = file.durable;
            for (const Change& change : file.unsynced) {
                const int fate = static_cast<int>(random() % 3);  // 0 kept, 1 dropped, 2 torn
                if (fate == 1) continue;
                if (change.truncate) {
                    bytes.clear();
                    continue;
                }
                if (bytes.size() < change.offset + change.bytes.size()) bytes.resize(change.offset + change.bytes.size());
                for (size_t at = 0; at < change.bytes.size(); at += 512)
                    if (fate == 0 || random() % 2 == 0)
                        bytes.replace(change.offset + at, std::min<size_t>(512, change.bytes.size() - at),
                                      change.bytes.substr(at, 512));
            }
            file.current = file.durable = bytes;
            file.unsynced.clear();
        }
        std::map<std::string, int> names = durableNames_;
        const size_t kept = folderChanges_.empty() ? 0 : random() % (folderChanges_.size() + 1);
        for (size_t i = 0; i < kept; ++i) folderChanges_[i](names);
        names_ = durableNames_ = names;
        folderChanges_.clear();
    }

    int Open(const char* path, int flags, mode_t) override {
        if (!PowerOn()) return Fail(EIO);
        const int fd = nextFd_++;
        if (path == folder_) {
            fds_[fd] = kFolder;
            return fd;
        }
        auto found = names_.find(path);
        if (found == names_.end()) {
            if (!(flags & O_CREAT)) return Fail(ENOENT);
            const int inode = next_++;
            inodes_[inode] = {};
            Rename(path, inode);
            found = names_.find(path);
        } else if (flags & O_TRUNC) {
            inodes_[found->second].current.clear();
            inodes_[found->second].unsynced.push_back({true, 0, {}});
        }
        fds_[fd] = found->second;
        offsets_[fd] = 0;
        return fd;
    }
    ssize_t Write(int fd, const void* bytes, size_t count) override {
        if (!PowerOn()) return Fail(EIO);
        if (full_) return Fail(ENOSPC);
        File& file = inodes_.at(fds_.at(fd));
        const size_t at = offsets_[fd];
        const std::string data(static_cast<const char*>(bytes), count);
        if (file.current.size() < at + count) file.current.resize(at + count);
        file.current.replace(at, count, data);
        file.unsynced.push_back({false, at, data});
        offsets_[fd] = at + count;
        return static_cast<ssize_t>(count);
    }
    int Fsync(int fd) override {
        if (!PowerOn()) return Fail(EIO);
        if (fds_.at(fd) == kFolder) {
            durableNames_ = names_;
            folderChanges_.clear();
        } else {
            File& file = inodes_.at(fds_.at(fd));
            file.durable = file.current;
            file.unsynced.clear();
        }
        return 0;
    }
    int Close(int fd) override {
        fds_.erase(fd);
        offsets_.erase(fd);
        return PowerOn() ? 0 : Fail(EIO);
    }
    int Rename(const char* from, const char* to) override {
        if (!PowerOn()) return Fail(EIO);
        const auto found = names_.find(from);
        if (found == names_.end()) return Fail(ENOENT);
        const int inode = found->second;
        const std::string source = from, target = to;
        names_.erase(found);
        names_[target] = inode;
        folderChanges_.push_back([source, target, inode](std::map<std::string, int>& names) {
            names.erase(source);
            names[target] = inode;
        });
        return 0;
    }
    int Unlink(const char* path) override {
        if (!PowerOn()) return Fail(EIO);
        const auto found = names_.find(path);
        if (found == names_.end()) return Fail(ENOENT);
        names_.erase(found);
        const std::string name = path;
        folderChanges_.push_back([name](std::map<std::string, int>& names) { names.erase(name); });
        return 0;
    }

private:
    struct Change {
        bool truncate = false;
        size_t offset = 0;
        std::string bytes;
    };
    struct File {
        std::string durable, current;
        std::vector<Change> unsynced;
    };
    static constexpr int kFolder = -1;

    static int Fail(int error) {
        errno = error;
        return -1;
    }
    bool PowerOn() {
        if (cut_) return false;
        if (cutAt_ > 0 && ++calls_ >= cutAt_) cut_ = true;
        else if (cutAt_ == 0) ++calls_;
        return !cut_;
    }
    // A new file's name, a change of the folder like any other.
    void Rename(const std::string& path, int inode) {
        names_[path] = inode;
        folderChanges_.push_back([path, inode](std::map<std::string, int>& names) { names[path] = inode; });
    }

    std::string folder_;
    int next_ = 1, nextFd_ = 1000;
    std::map<int, File> inodes_;
    std::map<std::string, int> names_, durableNames_;
    std::vector<std::function<void(std::map<std::string, int>&)>> folderChanges_;
    std::map<int, int> fds_;
    std::map<int, size_t> offsets_;
    uint64_t cutAt_ = 0, calls_ = 0;
    bool cut_ = false, full_ = false;
};

}  // namespace qv::test
