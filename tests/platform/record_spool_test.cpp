// The record's bytes: kept in a private file while it can be written, in memory when it cannot,
// and never one lost or doubled on the way.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "platform/record_spool.h"

namespace qv {
namespace {

// The system's calls, with a disk that fills after a number of bytes: a write that would go
// past it writes what fits, the next one fails with "no space".
class FillingDisk final : public FileCalls {
public:
    explicit FillingDisk(size_t room) : room_(room) {}
    int Open(const char* path, int flags, mode_t mode) override {
        const int fd = SystemFileCalls().Open(path, flags, mode);
        struct stat made {};
        if (fd >= 0 && ::fstat(fd, &made) == 0) openedMode = made.st_mode & 0777;
        return fd;
    }
    ssize_t Write(int fd, const void* bytes, size_t count) override {
        if (room_ == 0) {
            errno = ENOSPC;
            return -1;
        }
        const ssize_t n = SystemFileCalls().Write(fd, bytes, std::min(count, room_));
        if (n > 0) room_ -= static_cast<size_t>(n);
        return n;
    }
    int Fsync(int fd) override { return SystemFileCalls().Fsync(fd); }
    int Close(int fd) override { return SystemFileCalls().Close(fd); }
    int Rename(const char* from, const char* to) override { return SystemFileCalls().Rename(from, to); }
    int Unlink(const char* path) override { return SystemFileCalls().Unlink(path); }
    mode_t openedMode = 0;

private:
    size_t room_;
};

class RecordSpoolTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::path(testing::TempDir()) / "record_spool_test";
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    static std::string Bytes(const RecordSpool& spool) {
        std::string out = "kept:";
        spool.CopyTo(out);
        return out;
    }
    std::filesystem::path folder_;
};

TEST_F(RecordSpoolTest, BytesBeforeAndAfterTheFileIsMadeAreKeptInOrderInAPrivateFile) {
    FillingDisk disk(1 << 20);
    RecordSpool spool;
    spool.Append("ab");
    std::string error;
    ASSERT_TRUE(spool.MoveToFile(folder_, error, disk)) << error;
    spool.Append(std::string(70000, 'c'));
    spool.Append("d");
    EXPECT_TRUE(spool.inFile());
    EXPECT_EQ(disk.openedMode, 0600u);
    EXPECT_EQ(spool.size(), 70003u);
    EXPECT_EQ(Bytes(spool), "kept:ab" + std::string(70000, 'c') + "d");
}

TEST_F(RecordSpoolTest, AFullDiskMovesTheBytesBackToMemoryWithNoneLost) {
    // The disk fills in the middle of a write, at its end, and before the first byte.
    for (const size_t room : {5u, 7u, 0u}) {
        FillingDisk disk(room);
        RecordSpool spool;
        spool.Append("ab");
        std::string error;
        ASSERT_TRUE(spool.MoveToFile(folder_, error, disk)) << error;
        spool.Append("cdefg");
        spool.Append("hij");
        EXPECT_FALSE(spool.inFile()) << room;
        EXPECT_EQ(Bytes(spool), "kept:abcdefghij") << room;
        EXPECT_EQ(spool.size(), 10u) << room;
    }
}

TEST_F(RecordSpoolTest, AFolderNoFileCanBeMadeInKeepsTheBytesInMemory) {
    RecordSpool spool;
    spool.Append("ab");
    std::string error;
    EXPECT_FALSE(spool.MoveToFile(folder_ / "missing", error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    spool.Append("c");
    EXPECT_FALSE(spool.inFile());
    EXPECT_EQ(Bytes(spool), "kept:abc");
}

}  // namespace
}  // namespace qv
