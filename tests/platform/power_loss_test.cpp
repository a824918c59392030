// Power loss, not only kills: a file layer under the store (power_loss_vfs.h) cuts the power at
// a random call and drops or tears every write not yet synced. Each trial then reopens the store
// as the next start would: SQLite finds the file sound, nothing is set aside, and no statistic
// is lower than it was at the last sync of the log (nor higher than ever written). A trial runs
// a few hundred times here; QV_POWER_LOSS_TRIALS asks for more (bench/power_loss.sh: 10,000).
// The same layer answers "no space" for a while: nothing written meanwhile is lost once room
// comes back. The same model under the replay writer's calls (power_loss_files.h): a file
// written atomically is, after a cut at any call, the old one or the new one, whole.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "platform/log.h"
#include "platform/replay_file.h"
#include "platform/store.h"
#include "tests/platform/power_loss_files.h"
#include "tests/platform/power_loss_vfs.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDistance = "Stat_DistanceRun";
constexpr const char* kJumps = "Stat_ObsJumped";

class PowerLossTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quorvane-power-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

std::string Integrity(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &query, nullptr) == SQLITE_OK &&
            sqlite3_step(query) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return result;
}

struct Trial {
    int start = 0;    // the distance the trial began with
    int durable = 0;  // the distance at the last sync of the log
    int written = 0;  // the last distance handed to the store
};

// One trial: a store played on the layer until the power goes at call cutAt, then the files as
// the cut left them.
Trial PlayUntilThePowerGoes(const fs::path& file, uint64_t cutAt, std::mt19937_64& random) {
    Trial trial;
    test::PowerLossVfs vfs;
    vfs.CutAtCall(cutAt);
    std::atomic<int> committed{0};
    std::atomic<int> durable{0};
    // A sync of the log makes every commit in it durable.
    vfs.OnLogSync([&] { durable = std::max(durable.load(), committed.load()); });
    {
        Log log;
        Store store(file, log);
        const int start = store.GetInt(kDistance);
        committed = durable = trial.start = start;
        for (int i = 1; i <= 200 && !vfs.cut(); ++i) {
            trial.written = start + i;
            store.SetInt(kDistance, start + i);
            store.SetInt(kJumps, start + i);
            store.WaitForWrites();
            if (vfs.cut()) break;
            committed = start + i;
            if (i % 40 == 0) store.Flush();
        }
    }  // the store closes with the power gone: its last writes fail like the rest
    vfs.PowerCut(random);
    trial.durable = durable;
    return trial;
}

int Trials() {
    const char* asked = std::getenv("QV_POWER_LOSS_TRIALS");
    return asked ? std::atoi(asked) : 300;
}

TEST_F(PowerLossTest, APowerCutAnywhereLeavesASoundFileWithEverySyncedStatistic) {
    const fs::path file = dir_ / Store::kFileName;
    {
        Log log;
        Store first(file, log);  // made before the trials: a new file is not synced by design
        first.SetInt(kDistance, 0);
    }
    std::mt19937_64 random(20270103);
    const int trials = Trials();
    int cutMidway = 0, syncedSome = 0, lostUnsynced = 0;
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const uint64_t cutAt = 1 + random() % 500;
        const Trial played = PlayUntilThePowerGoes(file, cutAt, random);
        if (played.written < played.start + 200) ++cutMidway;
        if (played.durable > played.start) ++syncedSome;
        ASSERT_EQ(Integrity(file), "ok");
        Log log;
        Store reopened(file, log);
        ASSERT_TRUE(reopened.warnings().empty()) << reopened.warnings().front();
        const int distance = reopened.GetInt(kDistance);
        ASSERT_GE(distance, played.durable);
        ASSERT_LE(distance, played.written);
        if (distance < played.written) ++lostUnsynced;
        // The second statistic follows the first, a commit behind at most: no commit is half there.
        const int jumps = reopened.GetInt(kJumps);
        ASSERT_TRUE(jumps == distance || jumps == distance - 1) << jumps << " jumps at distance " << distance;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            ASSERT_TRUE(name.starts_with(Store::kFileName)) << name << " was set aside";
        }
    }
    // The cut fell amid the writes, after syncs, and took unsynced commits with it: the trials
    // met every case, not only the easy one.
    EXPECT_GT(cutMidway, trials / 2);
    EXPECT_GT(syncedSome, trials / 4);
    EXPECT_GT(lostUnsynced, 0);
    std::printf("power loss: %d trials (%d cut amid the writes, %d after a sync, %d lost unsynced commits): "
                "every file sound, nothing set aside, no statistic below its last sync\n",
                trials, cutMidway, syncedSome, lostUnsynced);
}

TEST_F(PowerLossTest, AFullDiskLosesNothingOnceRoomComesBack) {
    const fs::path file = dir_ / Store::kFileName;
    {
        test::PowerLossVfs vfs;
        Log log;
        Store store(file, log);
        store.SetInt(kDistance, 1);
        store.WaitForWrites();
        vfs.SetDiskFull(true);
        for (int i = 2; i <= 50; ++i) store.SetInt(kDistance, i);
        store.SetString("LastTime", "637000000000000000");
        store.WaitForWrites();
        EXPECT_TRUE(log.Contains("keeping it in memory and retrying")) << "the full disk went unnoticed";
        EXPECT_EQ(store.GetInt(kDistance), 50);
        vfs.SetDiskFull(false);
        store.WaitForWrites();
        EXPECT_TRUE(log.Contains("writes work again"));
    }
    Log log;
    Store reopened(file, log);
    EXPECT_EQ(reopened.GetInt(kDistance), 50);
    EXPECT_EQ(reopened.GetString("LastTime"), "637000000000000000");
    EXPECT_EQ(Integrity(file), "ok");
}

TEST(ReplayPowerLoss, AnAtomicWriteCutAtAnyCallLeavesTheOldFileOrTheNewOneWhole) {
    const std::string folder = "/saves/replays", target = folder + "/run-r1.qvreplay";
    std::mt19937_64 random(7);
    auto bytes = [&](size_t size) {
        std::string text(size, '\0');
        for (char& c : text) c = static_cast<char>(random());
        return text;
    };
    // How many calls one write makes, counted on a disk without a cut.
    test::PowerLossFiles counting(folder);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(target, bytes(100), error, counting)) << error;
    const uint64_t calls = counting.calls();
    int sawOld = 0, sawNew = 0;
    for (int trial = 0; trial < Trials(); ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const std::string before = bytes(1000 + random() % 3000), after = bytes(1000 + random() % 3000);
        test::PowerLossFiles disk(folder);
        disk.Put(target, before);
        disk.CutAtCall(1 + random() % (calls + 1));
        WriteFileAtomically(target, after, error, disk);
        disk.PowerCut(random);
        const std::optional<std::string> left = disk.Read(target);
        ASSERT_TRUE(left.has_value()) << "the replay is gone";
        ASSERT_TRUE(*left == before || *left == after) << "a torn replay of " << left->size() << " bytes";
        (*left == before ? sawOld : sawNew)++;
    }
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

}  // namespace
}  // namespace qv
