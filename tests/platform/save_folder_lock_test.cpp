// One game per save folder: the lock is taken once, refused to a second taker with the
// holder's process id, and freed by the kernel when the holder dies, even by SIGKILL.

#include "platform/save_folder_lock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace qv {
namespace {

namespace fs = std::filesystem;

class SaveFolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so the name needs a writable array.
        char pattern[] = "/tmp/lock-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// The first taker must be a separate process, because it has to die by SIGKILL while it still
// holds the lock.
TEST_F(SaveFolderLockTest, SecondTakerIsRefusedWithTheHoldersPidUntilTheHolderIsKilled) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        SaveFolderLock lock = SaveFolderLock::Acquire(dir_ / "saves");
        const char held = lock.held() ? 1 : 0;
        // Tells the parent that the attempt is over; the pause loop then keeps the lock in a live
        // process.
        if (::write(ready[1], &held, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    char held = 0;
    // Blocks until the child has tried, so the second attempt cannot come first.
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(held, 1) << "the first taker did not get the lock";

    {
        SaveFolderLock second = SaveFolderLock::Acquire(dir_ / "saves");
        EXPECT_FALSE(second.held());
        EXPECT_TRUE(second.heldElsewhere());
        EXPECT_EQ(second.holderPid(), holder);
    }
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);

    // The waitpid before this returns once the holder is dead, so the result does not depend on
    // timing.
    SaveFolderLock after = SaveFolderLock::Acquire(dir_ / "saves");
    EXPECT_TRUE(after.held()) << "a killed holder still blocks the folder";
    EXPECT_EQ(after.holderPid(), 0);
}

// Two games started at once: the refused one may read what an earlier game left in the file
// before the holder writes its own line. A name is given only when it is the live holder's.
TEST_F(SaveFolderLockTest, TheHolderIsNamedOnlyWhenTheFileNamesTheLiveHolder) {
    SaveFolderLock holder = SaveFolderLock::Acquire(dir_ / "saves");
    ASSERT_TRUE(holder.held()) << holder.error();
    const fs::path file = dir_ / "saves" / SaveFolderLock::kFileName;
    std::string written;
    {
        std::ifstream in(file);
        std::getline(in, written);
    }
    const std::string self = std::to_string(::getpid());
    ASSERT_EQ(written.substr(0, self.size() + 1), self + " ");
    const struct {
        const char* name;
        std::string text;
        long named;
    } cases[] = {
        {"the holder's line", written + "\n", ::getpid()},
        {"a live id with another start time", self + " 1\n", 0},
        {"an earlier game's id, now no process", "4194303 123\n", 0},
        {"an id alone, as older games wrote", self + "\n", 0},
        {"nothing written yet", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(file, std::ios::trunc) << c.text;
        SaveFolderLock second = SaveFolderLock::Acquire(dir_ / "saves");
        EXPECT_TRUE(second.heldElsewhere());
        EXPECT_EQ(second.holderPid(), c.named);
    }
}

TEST_F(SaveFolderLockTest, CreatesAPrivateFolderAndReleasesOnDestruction) {
    {
        SaveFolderLock lock = SaveFolderLock::Acquire(dir_ / "a" / "b");
        ASSERT_TRUE(lock.held()) << lock.error();
        EXPECT_EQ(fs::status(dir_ / "a" / "b").permissions() & fs::perms::all, fs::perms::owner_all);
        SaveFolderLock moved = std::move(lock);
        EXPECT_TRUE(moved.held());
        // Ownership moved with the object, so just one of the two may release the lock.
        EXPECT_FALSE(lock.held());
    }
    // Succeeds because moved left its block and gave the lock back.
    EXPECT_TRUE(SaveFolderLock::Acquire(dir_ / "a" / "b").held());
}

}  // namespace
}  // namespace qv
