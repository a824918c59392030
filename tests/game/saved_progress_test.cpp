// The saved progress as a player's machine treats it: games killed at any moment, two games on
// one folder, statistics at their limit, damaged saves. Each starts the game binary.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/saved_keys.h"
#include "game_process.h"
#include "platform/log.h"
#include "platform/store.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Runs the game as separate processes on save folders below a temporary directory and judges them
// from outside, by exit code, output and the SQLite file itself. Games are killed, started twice
// on one folder, or given a save prepared beforehand. Before a file is inspected, the game that
// wrote it has been waited for, so the reading shows what the process left behind.
constexpr std::string_view kStats[] = {key::kStatDistanceRun, key::kStatShieldsGot, key::kStatHoversGot,
                                       key::kStatMagnetsGot,  key::kStatObsJumped,  key::kStatObsSlide};

class SavedProgress : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so it needs a writable string, and root_ can be set
        // only afterwards.
        std::string pattern = (fs::temp_directory_path() / "quorvane-saves-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

struct FileState {
    // Stays empty if the check could not run, which fails a comparison with "ok" just as damage
    // does.
    std::string integrity;                   // "ok" when SQLite finds nothing wrong
    // Wider than the game's 32-bit statistics, so a stored value beyond that range would show up
    // unchanged.
    std::map<std::string, long long> stats;  // the raw stored statistics
};

// Reads the file as another program would, without the game's store in between.
FileState Inspect(const fs::path& file) {
    FileState state;
    if (!fs::exists(file)) {
        state.integrity = "ok";  // killed before the store existed: nothing to damage
        return state;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        state.integrity = "cannot open";
        // sqlite3_open usually hands back a handle even when it fails, and that handle must be
        // closed too.
        sqlite3_close(db);
        return state;
    }
    sqlite3_stmt* query = nullptr;
    // A sound database yields the single row "ok" and a damaged one yields descriptions of
    // problems, so the first row is enough.
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &query, nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW)
        state.integrity = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
    sqlite3_finalize(query);
    query = nullptr;
    // If the game was killed before the table existed, the prepare fails and the statistics stay
    // empty, which is not an error here.
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv WHERE key LIKE 'Stat_%'", -1, &query, nullptr) == SQLITE_OK)
        while (sqlite3_step(query) == SQLITE_ROW)
            state.stats[reinterpret_cast<const char*>(sqlite3_column_text(query, 0))] = sqlite3_column_int64(query, 1);
    sqlite3_finalize(query);
    sqlite3_close(db);
    return state;
}

// The tests that kill a game pass 3600 seconds, so that it is still running when the signal
// arrives.
std::vector<std::string> Autoplay(const fs::path& saves, int seconds, int seed = 1) {
    return {"--headless", "--autoplay", "--seconds", std::to_string(seconds), "--seed", std::to_string(seed),
            "--save-dir", saves.string()};
}

// Searches the report text for the quoted name instead of parsing JSON. The number ends at the
// first non-digit, so "chunks_removed": 12, gives 12; a missing field gives -1.
long long ReportNumber(const std::string& report, const std::string& field) {
    const std::string name = "\"" + field + "\": ";
    const size_t at = report.find(name);
    return at == std::string::npos ? -1 : std::stoll(report.substr(at + name.size()));
}

TEST_F(SavedProgress, SigkillAtRandomMomentsNeverCorruptsTheFileNorTurnsAStatisticBack) {
    // Starting the game dominates a kill's cost, so the kill moments scale with how long it takes
    // here to start as many games at once as each round does.
    constexpr int kFolders = 8, kRounds = 7;
    // The probes run for zero seconds, each in a folder of its own, and the time is taken once all
    // eight have exited.
    const auto probeStart = Clock::now();
    std::vector<pid_t> probes;
    for (int i = 0; i < kFolders; ++i)
        probes.push_back(test::StartGame({"--headless", "--seconds", "0", "--save-dir", (root_ / "probe").string() + std::to_string(i)}));
    for (pid_t probe : probes) test::WaitExit(probe);
    const double startup = std::chrono::duration<double>(Clock::now() - probeStart).count();

    std::mt19937 random(20261223);
    // These are multiples of the startup time: if starting takes 2 s, the kills fall between 0.8 s
    // and 2.8 s into the round.
    std::uniform_real_distribution<double> moment(0.4, 1.4);
    // Kept across rounds, because each folder is used again and its next game continues from the
    // same save.
    std::vector<std::map<std::string, long long>> last(kFolders);
    int kills = 0, killsAfterProgress = 0, lostValues = 0;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::pair<double, pid_t>> plan;
        const auto roundStart = Clock::now();
        // Each game gets a seed of its own: round 2, folder 3 plays seed 2 * 8 + 3 = 19.
        for (int folder = 0; folder < kFolders; ++folder)
            plan.emplace_back(startup * moment(random),
                              test::StartGame(Autoplay(root_ / std::to_string(folder), 3600, round * kFolders + folder)));
        // Sorting the plan by time loses the folder order, so the process ids are first copied out
        // by folder index.
        std::vector<pid_t> order;
        for (const auto& [at, pid] : plan) order.push_back(pid);
        std::sort(plan.begin(), plan.end());
        for (const auto& [at, pid] : plan) {
            std::this_thread::sleep_until(roundStart + std::chrono::duration<double>(at));
            ::kill(pid, SIGKILL);
        }
        for (int folder = 0; folder < kFolders; ++folder) {
            int status = 0;
            ::waitpid(order[static_cast<size_t>(folder)], &status, 0);
            // A game that exits by itself stays waitable, so the late kill does no harm and its
            // normal exit is caught here.
            ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the game ended before its kill (refused?)";
            ++kills;
            const FileState state = Inspect(root_ / std::to_string(folder) / Store::kFileName);
            ASSERT_EQ(state.integrity, "ok") << "round " << round << ", folder " << folder;
            bool progressed = false;
            for (const auto& [name, value] : state.stats) {
                // A name seen for the first time starts at 0, so any positive value counts as
                // progress.
                const long long before = last[static_cast<size_t>(folder)][name];
                if (value < before) ++lostValues;
                if (value > before) progressed = true;
                last[static_cast<size_t>(folder)][name] = value;
            }
            for (const auto& [name, before] : last[static_cast<size_t>(folder)])
                if (!state.stats.count(name) && before > 0) ++lostValues;  // a statistic vanished
            if (progressed) ++killsAfterProgress;
        }
    }
    EXPECT_EQ(lostValues, 0);
    // Eight folders over seven rounds make 56 kills, and a quarter of them, 14, must follow new
    // progress.
    EXPECT_GE(kills, 50);
    // The moments must land while the game writes, or the test proves nothing.
    EXPECT_GE(killsAfterProgress, kills / 4) << "startup " << startup << " s";
    std::printf("kills: %d, of them after new progress: %d, statistics turned back: %d\n", kills, killsAfterProgress,
                lostValues);
}

// A stop signal ends a game as a quit does: promptly, with its progress and its run's replay
// saved, and the exit status of a stopped program.
TEST_F(SavedProgress, SigtermAndSigintEndTheGamePromptlySavingWhatItHolds) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const fs::path saves = root_ / ("stopped-" + std::to_string(signal));
        const std::string out = (root_ / ("out-" + std::to_string(signal))).string();
        // Ten hours of game time: several seconds of the machine's, so the signal meets it mid-run.
        const pid_t game = test::StartGame(Autoplay(saves, 36000), out);
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (!fs::exists(saves / "progress.lock") && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const auto sent = Clock::now();
        ::kill(game, signal);
        int status = 0;
        ::waitpid(game, &status, 0);
        EXPECT_LT(Clock::now() - sent, std::chrono::seconds(5));
        ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal instead of ending";
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        const std::string report = test::ReadFile(out);
        ASSERT_GT(ReportNumber(report, "stat_distance_run"), -1) << report;
        EXPECT_EQ(Inspect(saves / Store::kFileName).stats[std::string(key::kStatDistanceRun)],
                  ReportNumber(report, "stat_distance_run"));
        EXPECT_FALSE(fs::is_empty(saves / "replays"));
    }
}

// The log starts over while the game runs, so an hour of play leaves it as small as a minute:
// its size is sampled every millisecond of the run (a sample can miss a peak, never invent one).
TEST_F(SavedProgress, AnHourOfPlayKeepsTheWriteAheadLogUnderAFewMegabytes) {
    constexpr uintmax_t kBound = 2u << 20;
    const fs::path saves = root_ / "hour";
    const pid_t game = test::StartGame(Autoplay(saves, 3600));
    uintmax_t largest = 0;
    int samples = 0;
    int status = 0;
    while (::waitpid(game, &status, WNOHANG) == 0) {
        std::error_code missing;
        const uintmax_t size = fs::file_size(saves / "progress.db-wal", missing);
        if (!missing) largest = std::max(largest, size), ++samples;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_GT(samples, 50) << "the run was too short to sample";
    EXPECT_LT(largest, kBound);
    EXPECT_EQ(Inspect(saves / Store::kFileName).integrity, "ok");
}

TEST_F(SavedProgress, ASecondGameOnTheFolderIsRefusedNamingTheFirstAndNothingIsLost) {
    const fs::path saves = root_ / "shared";
    const pid_t first = test::StartGame(Autoplay(saves, 3600));
    // The first game names itself (its id and start time) in the lock file once it holds the folder.
    const std::string named = std::to_string(first) + " ";
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!test::ReadFile((saves / "progress.lock").string()).starts_with(named) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(test::ReadFile((saves / "progress.lock").string()).starts_with(named));

    const test::Finished second = test::RunGame(Autoplay(saves, 60), (root_ / "second").string());
    EXPECT_EQ(second.exitCode, 3);
    EXPECT_NE(second.err.find("in use by another game (process " + std::to_string(first) + ")"), std::string::npos)
        << second.err;
    EXPECT_TRUE(second.out.empty()) << "the refused game ran: " << second.out;

    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    const long long firstDistance = Inspect(saves / Store::kFileName).stats[std::string(key::kStatDistanceRun)];
    EXPECT_GT(firstDistance, 0);

    // The kernel released the killed game's lock; the next game adds to its progress.
    const test::Finished third = test::RunGame(Autoplay(saves, 30), (root_ / "third").string());
    ASSERT_EQ(third.exitCode, 0) << third.err;
    EXPECT_EQ(ReportNumber(third.out, "stat_distance_run"), firstDistance + ReportNumber(third.out, "chunks_removed"));
}

TEST_F(SavedProgress, StatisticsAtTheLimitStayThereThroughARun) {
    const fs::path saves = root_ / "max";
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    {
        // The inner scope closes the store before the game starts, since a folder still in use
        // would be refused.
        Log log;
        Store store(saves / Store::kFileName, log);
        for (std::string_view stat : kStats) store.SetInt(stat, kMax);
    }
    const test::Finished run = test::RunGame(Autoplay(saves, 90), (root_ / "run").string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Shows that the run did have distance to add; otherwise an unchanged maximum would mean
    // nothing.
    EXPECT_GT(ReportNumber(run.out, "chunks_removed"), 0);
    EXPECT_EQ(ReportNumber(run.out, "stat_distance_run"), kMax);
    const FileState state = Inspect(saves / Store::kFileName);
    // The raw values are compared, so a wrapped sum would show as negative, and at() throws if a
    // statistic is missing.
    for (std::string_view stat : kStats) EXPECT_EQ(state.stats.at(std::string(stat)), kMax) << stat;
}

TEST_F(SavedProgress, AHeadlessRunShowsStoreTroubleOnStderrAndInTheReport) {
    const fs::path saves = root_ / "damaged";
    fs::create_directories(saves);
    // A page of x's has no SQLite header, so the file exists but cannot be read as a database.
    std::ofstream(saves / Store::kFileName, std::ios::binary) << std::string(4096, 'x');
    const test::Finished run = test::RunGame(Autoplay(saves, 5), (root_ / "run").string());
    // Unreadable progress must not stop the game: it exits normally and reports the trouble as a
    // warning.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("was unreadable"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("\"warnings\": [\"saved progress was unreadable; kept as progress.db.corrupt-"),
              std::string::npos)
        << run.out;
}

}  // namespace
}  // namespace qv
