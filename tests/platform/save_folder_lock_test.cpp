// One game per save folder: the lock is taken once, refused to a second taker with the
// holder's process id, and freed by the kernel when the holder dies, even by SIGKILL.

#include "platform/save_folder_lock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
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
