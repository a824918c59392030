/*
 * Tests the key-value store in memory and on disk: conversions between kinds, what survives
 * closing or a kill, damaged files and rows, failed writes, and where the save folder lies. Reads
 * are answered from memory while a background thread commits writes to an SQLite file, so a test
 * that inspects the file of an open store first calls WaitForWrites or Flush, or polls. The usual
 * pattern is to write inside a scope, let its end close the store, and then open the file again or
 * look at it through a separate SQLite connection. Tests that need a killed process, lowered
 * rights or a full disk fork a child and get its answer through a pipe.
 */
#include "platform/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <regex>
#include <thread>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qv {
namespace {

namespace fs = std::filesystem;

// Gives an empty string for a file that cannot be opened, so a caller that compares contents
// should first make sure its reference is not empty.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes it;
    // the bytes are in the file on return.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

unsigned ModeOf(const fs::path& path) {
    struct stat info {};
    // A missing file gives 0, which matches none of the expected modes, so the callers need no
    // separate check that the file exists.
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 0777;
}

size_t ErrorCount(const Log& log) {
    // Counts only the Error level. Several tests rely on this to tell a warning from an error.
    return static_cast<size_t>(std::count_if(log.Entries().begin(), log.Entries().end(),
                                             [](const LogEntry& entry) { return entry.level == LogLevel::Error; }));
}

// Runs SQL on the file through a plain connection of its own, as another program would.
void RunSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // sqlite3_open creates a missing file, which the makers of foreign databases below depend on.
    // A failing ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // EXPECT and not ASSERT, so that the connection is closed below even when the SQL fails.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Gives each test a new temporary folder and a log. A store that is a local of the test body is
// destroyed before TearDown, so its files are closed when the folder goes. Stores that share log_
// add up in it: an error count covers every session of the test that used it.
class StoreFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so this has to be a writable array, and the path is
        // taken from it only afterwards.
        char pattern[] = "/tmp/store-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // Only the path is set. No file exists until a test opens a store or makes one, which lets
        // a test put a damaged file there first.
        file_ = dir_ / Store::kFileName;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The files in the folder whose names mark a set-aside copy.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos) found.push_back(entry.path());
        // Directory iteration has no defined order; sorting makes the result repeatable.
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path dir_;
    fs::path file_;
    Log log_;
};

// ---- values and kinds

TEST(StoreValues, MissingKeysReadTheirKindsDefault) {
    Log log;
    Store store = Store::InMemory(log);
    EXPECT_FALSE(store.HasKey("cCoins"));
    EXPECT_EQ(store.GetInt("cCoins"), 0);
    EXPECT_EQ(store.GetFloat("HighScore"), 0.0f);
    EXPECT_EQ(store.GetString("CurrentMissions"), "");
    EXPECT_FALSE(store.IsPersistent());
}

TEST(StoreValues, WriteReplacesValueAndKindAndKeysAreCaseSensitive) {
    Log log;
    Store store = Store::InMemory(log);
    store.SetString("Song", "7");
    // Text is converted when it is read; the row itself stays text until the next Set replaces
    // both value and kind.
    EXPECT_EQ(store.GetInt("Song"), 7);
    store.SetInt("Song", 3);
    EXPECT_EQ(store.GetInt("Song"), 3);
    EXPECT_EQ(store.GetString("Song"), "3");
    store.SetFloat("Song", 1.5f);
    EXPECT_EQ(store.GetFloat("Song"), 1.5f);
    // The conversion cuts off the fraction and does not round: 1.5 reads as 1.
    EXPECT_EQ(store.GetInt("Song"), 1);

    EXPECT_FALSE(store.HasKey("song"));
    store.SetInt("song", 9);
    EXPECT_EQ(store.GetInt("Song"), 1);
    EXPECT_EQ(store.GetInt("song"), 9);
}

// One value as written, and what each of the three getters must make of it.
struct CrossKindCase {
    const char* name;
    StoredValue written;
    std::int32_t asInt;
    float asFloat;  // NaN: expect NaN
    std::string asText;
};

class StoreCrossKind : public ::testing::TestWithParam<CrossKindCase> {};

TEST_P(StoreCrossKind, ReadsConvertAsDocumented) {
    const CrossKindCase& c = GetParam();
    Log log;
    Store store = Store::InMemory(log);
    // Picks the setter that matches the alternative the variant holds. An alternative that is
    // neither integer nor float goes to SetString, so a new kind added to StoredValue would need a
    // branch here.
    std::visit(
        [&store](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::int32_t>) store.SetInt("k", value);
            else if constexpr (std::is_same_v<T, float>) store.SetFloat("k", value);
            else store.SetString("k", value);
        },
        c.written);
    EXPECT_EQ(store.GetInt("k"), c.asInt);
    // NaN compares unequal to itself, so EXPECT_EQ would fail even on a correct answer.
    if (std::isnan(c.asFloat)) EXPECT_TRUE(std::isnan(store.GetFloat("k")));
    else EXPECT_EQ(store.GetFloat("k"), c.asFloat);
    EXPECT_EQ(store.GetString("k"), c.asText);
}

constexpr auto kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr auto kIntMin = std::numeric_limits<std::int32_t>::min();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Reading as an integer truncates toward zero and clamps: -2.75 gives -2, 3e10 gives 2147483647,
// NaN gives 0. Text is read by its leading number, so "12th" gives 12 and "x7" gives 0. The case
// names become part of the test names, where GoogleTest wants letters and digits only, and no
// duplicates.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreCrossKind,
    ::testing::Values(CrossKindCase{"Integer", std::int32_t{-42}, -42, -42.0f, "-42"},
                      CrossKindCase{"IntegerMin", kIntMin, kIntMin, -2147483648.0f, "-2147483648"},
                      CrossKindCase{"FloatTruncatesTowardZero", -2.75f, -2, -2.75f, "-2.75"},
                      CrossKindCase{"FloatTooLargeClamps", 3e10f, kIntMax, 3e10f, "3e+10"},
                      CrossKindCase{"FloatNaN", kNaN, 0, kNaN, "nan"},
                      CrossKindCase{"SongDigits", std::string("7"), 7, 7.0f, "7"},
                      CrossKindCase{"LeadingNumber", std::string("12th"), 12, 12.0f, "12th"},
                      CrossKindCase{"NoLeadingNumber", std::string("x7"), 0, 0.0f, "x7"},
                      CrossKindCase{"EmptyText", std::string(""), 0, 0.0f, ""},
                      CrossKindCase{"SignedText", std::string("+5"), 5, 5.0f, "+5"},
                      CrossKindCase{"DecimalText", std::string("-2.5"), -2, -2.5f, "-2.5"},
                      CrossKindCase{"HugeText", std::string("638400000000000000"), kIntMax, 6.384e17f,
                                    "638400000000000000"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// ---- the file

TEST_F(StoreFileTest, EveryKindAndAwkwardKeysSurviveReopening) {
    // Pasted into a statement, the quote in this key would end the literal and run the rest as
    // SQL. It survives as a key only when it is bound as a parameter.
    const std::string sqlKey = "x'); DROP TABLE kv;--";
    // The explicit length keeps the zero byte inside the key. Were it cut there, the row would be
    // stored under "a", which is why HasKey("a") must be false below.
    const std::string nulKey("a\0b", 3);
    {
        Store store(file_, log_);
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("cCoins", 1234);
        store.SetInt("LanguageSaveFile", -1);
        store.SetInt("min", kIntMin);
        store.SetFloat("HighScore", 123.45f);
        // The smallest positive float; any loss of precision on the way to the file and back would
        // turn it into 0.
        store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        store.SetString("CurrentMissions", "123");
        store.SetString(sqlKey, "Robert'); DROP TABLE kv;--");
        store.SetString("\"quoted\" ?1 %s", "");
        store.SetString(nulKey, std::string("v\0w", 3));
        store.SetString("Ünïcødé", "✓");
        store.SetString("Song", "4");
        store.SetInt("Song", 2);
    }
    // The first store has been closed by its scope, so everything read from here on comes from the
    // file.
    Store store(file_, log_);
    EXPECT_EQ(store.GetInt("cCoins"), 1234);
    EXPECT_EQ(store.GetInt("LanguageSaveFile"), -1);
    EXPECT_EQ(store.GetInt("min"), kIntMin);
    EXPECT_EQ(store.GetFloat("HighScore"), 123.45f);
    EXPECT_EQ(store.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store.GetString("CurrentMissions"), "123");
    EXPECT_EQ(store.GetString(sqlKey), "Robert'); DROP TABLE kv;--");
    EXPECT_TRUE(store.HasKey("\"quoted\" ?1 %s"));
    EXPECT_EQ(store.GetString(nulKey), std::string("v\0w", 3));
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetString("Ünïcødé"), "✓");
    // Kind survives too: the integer reads back as digits, not as the old text.
    EXPECT_EQ(store.GetInt("Song"), 2);
    EXPECT_EQ(store.GetFloat("Song"), 2.0f);
    EXPECT_EQ(ErrorCount(log_), 0u);
}

TEST_F(StoreFileTest, DeleteKeyAndDeleteAllReachTheFile) {
    {
        Store store(file_, log_);
        store.SetInt("HighScore1score", 50);
        store.SetString("HighScore1name", "Player");
        store.SetInt("HighScore2score", 40);
        store.DeleteKey("HighScore1name");
        // Deleting a key that was never written must leave the other keys and the file as they
        // are.
        store.DeleteKey("never-written");
        EXPECT_FALSE(store.HasKey("HighScore1name"));
    }
    {
        Store store(file_, log_);
        EXPECT_FALSE(store.HasKey("HighScore1name"));
        EXPECT_EQ(store.GetInt("HighScore1score"), 50);
        // The wipe and the write after it have to reach the file in this order. Swapped, the wipe
        // would take the new cCoins with it and the last check would read 0.
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("HighScore1score"));
        store.SetInt("cCoins", 7);  // the wallet written back after a reset
    }
    Store store(file_, log_);
    EXPECT_FALSE(store.HasKey("HighScore1score"));
    EXPECT_FALSE(store.HasKey("HighScore2score"));
    EXPECT_EQ(store.GetInt("cCoins"), 7);
}

TEST_F(StoreFileTest, WritesSurviveAKilledProcess) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The fork comes before the store is made: threads do not carry over into a child, so a store
    // opened earlier would have no writer there.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        Log childLog;
        Store store(file_, childLog);
        // Enough writes to wake the background checkpoint while the game keeps writing.
        for (int chunk = 1; chunk <= 1000; ++chunk) store.SetInt("Stat_DistanceRun", chunk);
        store.SetString("LastTime", "638400000000000000");
        store.SetFloat("HighScore", 98.5f);
        // The writer commits within milliseconds; waiting for it stands in for them.
        store.WaitForWrites();
        // One byte tells the parent that the writes are committed. Without it the kill could come
        // before there was anything to find.
        const char written = 1;
        if (::write(ready[1], &written, 1) != 1) ::_exit(1);
        for (;;) ::pause();  // never flushes, never closes: only the kill ends it
    }
    ::close(ready[1]);
    char signal = 0;
    // Blocks until the child reports. The parent has closed its own write end, so a child that
    // dies early makes this return 0 instead of hanging.
    const ssize_t got = ::read(ready[0], &signal, 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ASSERT_EQ(got, 1) << "the child did not finish writing";
    // Makes sure the child really ended by the kill. Had it exited some other way, the test would
    // say nothing about a process that is cut short.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    Store store(file_, log_);
    // The key was written 1000 times; the last value must win, whether it lies in the main file or
    // still in the log.
    EXPECT_EQ(store.GetInt("Stat_DistanceRun"), 1000);
    EXPECT_EQ(store.GetString("LastTime"), "638400000000000000");
    EXPECT_EQ(store.GetFloat("HighScore"), 98.5f);
    EXPECT_EQ(ErrorCount(log_), 0u);
}

// The writes of a second share one commit: a write waits for the game to ask (CommitSoon, each
// second of play) or for a second to pass, never longer.
TEST_F(StoreFileTest, AWriteWaitsForTheGamesCommitOrASecondAtMost) {
    using Clock = std::chrono::steady_clock;
    // Looks at the file through a snapshot with a log of its own, so that nothing the snapshot
    // reports is counted in log_.
    const auto inFile = [&](std::string_view key) {
        Log snapshotLog;
        return Store::ReadSnapshot(file_, snapshotLog).HasKey(key);
    };
    // Polls every 5 ms for up to 10 s, then looks once more, so a commit that lands right at the
    // deadline still counts.
    const auto waitFor = [&](std::string_view key) {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!inFile(key) && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return inFile(key);
    };
    Store store(file_, log_);
    store.SetInt("asked", 1);
    // Without this request the write could wait up to a second; waitFor only needs it to arrive
    // and does not measure how fast.
    store.CommitSoon();
    ASSERT_TRUE(waitFor("asked"));

    // The commit just made starts no second of its own: the next write waits for one.
    const auto written = Clock::now();
    store.SetInt("waiting", 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const bool early = inFile("waiting");
    // The early look proves something only if it really was early. On a machine so slow that 900
    // ms have passed by now, the commit may rightly be there and the check is skipped.
    if (Clock::now() - written < std::chrono::milliseconds(900)) {
        EXPECT_FALSE(early) << "committed before its second";
    }
    ASSERT_TRUE(waitFor("waiting")) << "never committed without being asked";
    // The clock was read just before SetInt, so this is the full wait. The 100 ms below the second
    // allow for timer inaccuracy.
    EXPECT_GE(Clock::now() - written, std::chrono::milliseconds(900));
    EXPECT_EQ(ErrorCount(log_), 0u);
}

TEST_F(StoreFileTest, FlushPutsEveryWriteIntoTheMainFile) {
    Store store(file_, log_);
    store.SetInt("cCoins", 500);
    store.SetString("HighScore1name", "Player");
    store.Flush();
    // The main file alone, without its log, must now hold the writes.
    const fs::path copyDir = dir_ / "copy";
    // A separate folder, so that SQLite finds no "-wal" file beside the copy to take missing
    // writes from. The original store stays open, which rules out that closing it moved the data.
    fs::create_directory(copyDir);
    fs::copy_file(file_, copyDir / Store::kFileName);
    Log copyLog;
    Store copy(copyDir / Store::kFileName, copyLog);
    EXPECT_EQ(copy.GetInt("cCoins"), 500);
    EXPECT_EQ(copy.GetString("HighScore1name"), "Player");
}

// A flush that meets the background checkpointer mid-checkpoint waits for it: SQLite answers
// a second checkpoint "busy" at once, which once failed the flush at quit.
TEST_F(StoreFileTest, FlushWaitsForTheBackgroundCheckpointInsteadOfFailing) {
    Store store(file_, log_);
    for (int round = 0; round < 40; ++round) {
        for (int i = 0; i < 200; ++i) store.SetInt("Stat_DistanceRun", round * 200 + i);
        // Sleeps of 0 to 6 ms shift each flush against the background checkpoint, so that over the
        // 40 rounds they meet at different moments.
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 7));
        store.Flush();
    }
    // The text after << is evaluated only when the check fails. Calling front() on an empty list
    // would be undefined, but here it runs only when there is a warning.
    EXPECT_TRUE(store.warnings().empty()) << store.warnings().front();
    // The last round is 39 and the last i is 199: 39 * 200 + 199 = 7999.
    EXPECT_EQ(store.GetInt("Stat_DistanceRun"), 40 * 200 - 1);
}

TEST_F(StoreFileTest, BackgroundCheckpointMovesWritesIntoTheMainFileWithoutFlush) {
    Store store(file_, log_);
    for (int i = 0; i < 600; ++i) store.SetInt("Stat_DistanceRun", i);
    // Written last, so finding this key in the main file shows that the checkpoint got as far as
    // the end of the writes.
    store.SetInt("done", 1);
    const fs::path copyDir = dir_ / "copy";
    fs::create_directory(copyDir);
    const fs::path copyFile = copyDir / Store::kFileName;
    // The idle wake comes within about a second; allow a slow machine several.
    bool found = false;
    for (int attempt = 0; attempt < 100 && !found; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // copy_file throws when its target exists, so the copy of the round before has to go
        // first.
        fs::remove(copyFile);
        fs::copy_file(file_, copyFile);
        sqlite3* db = nullptr;
        // Read-write: a WAL-mode file needs its index even for reading.
        if (sqlite3_open_v2(copyFile.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            // The copy may be taken while a checkpoint is writing the original. A failure at any
            // step therefore means only "not yet", and the next round tries a new copy.
            sqlite3_stmt* query = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'done'", -1, &query, nullptr) == SQLITE_OK)
                found = sqlite3_step(query) == SQLITE_ROW && sqlite3_column_int(query, 0) == 1;
            // The statement must go before the connection: sqlite3_close refuses while one is
            // open. Finalizing a null pointer, as after a failed prepare, does nothing.
            sqlite3_finalize(query);
        }
        sqlite3_close(db);
    }
    EXPECT_TRUE(found);
}

TEST_F(StoreFileTest, FilesAreTheOwnersOnlyAndTheLogGoesAtClose) {
    // Two folder levels that do not exist yet; the store has to create them itself.
    const fs::path saveDir = dir_ / "data" / "quorvane";
    const fs::path file = saveDir / Store::kFileName;
    {
        Store store(file, log_);
        store.SetInt("cCoins", 1);
        EXPECT_EQ(ModeOf(saveDir), 0700u);
        EXPECT_EQ(ModeOf(file), 0600u);
        // The log and its index exist only while the store is open, so their modes have to be
        // checked inside this scope. The log holds the same progress as the main file and needs
        // the same protection.
        EXPECT_EQ(ModeOf(fs::path(file.string() + "-wal")), 0600u);
        EXPECT_EQ(ModeOf(fs::path(file.string() + "-shm")), 0600u);
    }
    // When the last connection closes, SQLite moves the log into the main file and deletes it.
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));
    EXPECT_EQ(ModeOf(file), 0600u);
}

struct UnreadableCase {
    const char* name;
    // Creates at the given path a file that the store cannot use as its own.
    void (*make)(const fs::path& file);
};

class StoreUnreadableFile : public StoreFileTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(StoreUnreadableFile, IsKeptAsideWithATimestampAndAFreshStoreStarts) {
    GetParam().make(file_);
    const std::string original = ReadBytes(file_);
    // An empty original would make the comparison with the copy below meaningless, and ReadBytes
    // also returns empty when the file is missing.
    ASSERT_FALSE(original.empty());
    {
        Store store(file_, log_);
        // Setting the old file aside frees its name, so the new store is saved to disk and does
        // not fall back to memory.
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_FALSE(store.HasKey("cCoins"));
        store.SetInt("cCoins", 3);
    }
    ASSERT_EQ(ErrorCount(log_), 1u);
    EXPECT_NE(log_.Entries().back().text.find("kept it as"), std::string::npos) << log_.Entries().back().text;

    const std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    // regex_match must cover the whole name: eight digits, a dash, six digits and nothing more. A
    // counter is added only when the name is already taken.
    EXPECT_TRUE(std::regex_match(aside[0].filename().string(), std::regex(R"(progress\.db\.corrupt-\d{8}-\d{6})")))
        << aside[0];
    // Compared inside EXPECT_TRUE, a mismatch prints this message and not thousands of binary
    // bytes.
    EXPECT_TRUE(ReadBytes(aside[0]) == original) << "the copy set aside differs from the file";

    Log reopenLog;
    Store reopened(file_, reopenLog);
    EXPECT_EQ(reopened.GetInt("cCoins"), 3);
    // The second opening must be quiet; otherwise the fresh file would itself be set aside and
    // progress lost on each start.
    EXPECT_EQ(ErrorCount(reopenLog), 0u);
}

void MakeGarbage(const fs::path& file) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string bytes(8192, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    WriteBytes(file, bytes);
}

void MakeTruncated(const fs::path& file) {
    {
        Log log;
        // This scope has to end before the file is cut: closing moves the log into the main file.
        // The 400 values of 200 bytes make about 80 KB, so halving the file removes pages that its
        // structure still refers to.
        Store store(file, log);
        for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'v'));
    }
    fs::resize_file(file, fs::file_size(file) / 2);
}

// A sound SQLite file without the table kv, so it opens without trouble and is recognised only by
// its tables.
void MakeOtherProgramsDatabase(const fs::path& file) { RunSql(file, "CREATE TABLE scores(name, points)"); }

// The table has the right name but lacks the columns kind and value, so checking for the table's
// name alone would let it through.
void MakeWrongColumns(const fs::path& file) { RunSql(file, "CREATE TABLE kv(key TEXT PRIMARY KEY, val)"); }

INSTANTIATE_TEST_SUITE_P(Cases, StoreUnreadableFile,
                         ::testing::Values(UnreadableCase{"RandomBytes", MakeGarbage},
                                           UnreadableCase{"Truncated", MakeTruncated},
                                           UnreadableCase{"OtherProgramsDatabase", MakeOtherProgramsDatabase},
                                           UnreadableCase{"WrongColumns", MakeWrongColumns}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(StoreFileTest, SettingAsideNeverOverwritesAnEarlierCopy) {
    // Occupy the names of this second and the next, so the copy must take a counter.
    std::vector<fs::path> occupied;
    const std::time_t now = std::time(nullptr);
    for (std::time_t t : {now, now + 1}) {
        std::tm local{};
        // Local time, not UTC: the names occupied here must be the very ones the store would
        // choose.
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        occupied.push_back(fs::path(file_.string() + ".corrupt-" + stamp));
        WriteBytes(occupied.back(), "earlier copy");
    }
    MakeGarbage(file_);
    const std::string garbage = ReadBytes(file_);
    { Store store(file_, log_); }

    for (const fs::path& earlier : occupied) EXPECT_EQ(ReadBytes(earlier), "earlier copy");
    const std::vector<fs::path> aside = AsideFiles();
    // The two earlier copies and the new one. Two would mean that one was overwritten or that
    // nothing was set aside.
    ASSERT_EQ(aside.size(), 3u);
    const auto withCounter = std::find_if(aside.begin(), aside.end(), [](const fs::path& path) {
        // Counting starts at 2; the name without a suffix stands for the first copy.
        return std::regex_match(path.filename().string(), std::regex(R"(progress\.db\.corrupt-\d{8}-\d{6}-2)"));
    });
    ASSERT_NE(withCounter, aside.end());
    EXPECT_TRUE(ReadBytes(*withCounter) == garbage) << "the copy set aside differs from the file";
}

TEST_F(StoreFileTest, FailedWritesAreLoggedOnceKeptInMemoryAndSavedLater) {
    Store store(file_, log_);
    store.SetInt("b", 9);
    // Committed before the other program takes the lock: else its BEGIN can meet the writer's
    // commit of "b" and fail as busy (it did on a loaded machine).
    store.WaitForWrites();

    // Another program holding the write lock makes every commit fail.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once. A plain BEGIN would take it only at the first write,
    // and the store's commits would still go through.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("a", 1);
    store.DeleteKey("b");
    store.SetString("c", "x");
    // Returns once the writer has tried, even though the commit failed; waiting for success would
    // hang here, as the lock is released only further down.
    store.WaitForWrites();
    EXPECT_EQ(ErrorCount(log_), 1u);
    EXPECT_TRUE(log_.Contains("database is locked"));  // the line names the cause
    // The getters answer from memory, so a failed commit does not show in the game.
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_FALSE(store.HasKey("b"));
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);

    // The next write also carries what failed before: the new "a", the deletion of "b" and "c" go
    // into the file along with "d".
    store.SetInt("d", 2);
    store.WaitForWrites();
    EXPECT_TRUE(log_.Contains("work again"));
    {
        Log readerLog;
        Store reader(file_, readerLog);
        EXPECT_EQ(reader.GetInt("a"), 1);
        EXPECT_FALSE(reader.HasKey("b"));
        EXPECT_EQ(reader.GetString("c"), "x");
        EXPECT_EQ(reader.GetInt("d"), 2);
    }

    // A wipe that failed must still run before the writes that followed it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.DeleteAll();
    // Queued behind the failed wipe. If the retry ran the two in the wrong order, "e" would be
    // gone; if it forgot the wipe, "a" and "d" would still be there.
    store.SetInt("e", 5);
    store.WaitForWrites();
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // No new write follows this time, so it is the flush that has to retry what is pending.
    store.Flush();
    Log readerLog;
    Store reader(file_, readerLog);
    EXPECT_FALSE(reader.HasKey("a"));
    EXPECT_FALSE(reader.HasKey("d"));
    EXPECT_EQ(reader.GetInt("e"), 5);
    EXPECT_EQ(ErrorCount(log_), 2u);  // one per outage
}

TEST_F(StoreFileTest, UnusableFileLeavesAMemoryStoreAndAnError) {
    fs::create_directory(file_);  // a folder where the file should be: nothing to set aside
    Store store(file_, log_);
    EXPECT_FALSE(store.IsPersistent());
    // Besides the lost persistence this must be reported, as nothing the player does will be
    // saved.
    EXPECT_EQ(ErrorCount(log_), 1u);
    store.SetInt("cCoins", 4);
    EXPECT_EQ(store.GetInt("cCoins"), 4);
    EXPECT_TRUE(fs::is_directory(file_));
}

// ---- rows that do not fit their kind

// The raw row of a key as another program sees it: kind and SQLite type, or nothing.
std::optional<std::pair<int, std::string>> RawRow(const fs::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    // Stays empty when the file does not open, the query fails or the key has no row; the caller
    // cannot tell these apart.
    std::optional<std::pair<int, std::string>> row;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT kind, typeof(value) FROM kv WHERE key = ?1", -1, &query, nullptr) ==
            SQLITE_OK) {
            // SQLITE_TRANSIENT makes SQLite copy the key. With a length of -1 it is read up to its
            // first zero byte, which suits the plain key used here.
            sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(query) == SQLITE_ROW)
                row.emplace(sqlite3_column_int(query, 0),
                            reinterpret_cast<const char*>(sqlite3_column_text(query, 1)));
        }
        // Must come before the close and must run on the paths without a row as well, or the
        // connection could not be closed.
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return row;
}

// A row as some other program might have left it, and what the store makes of it, both when
// reading and when saving it again.
struct BadRowCase {
    const char* name;
    const char* kindAndValue;  // SQL for the row's kind and value columns
    bool kept;                 // false: nothing readable, the key reads as never saved
    std::string asText;        // the value read back, in the text view
    int properKind;            // the kind the row is saved in again
    const char* properType;    // and the SQLite type that goes with it
};

class StoreBadRow : public StoreFileTest, public ::testing::WithParamInterface<BadRowCase> {};

TEST_P(StoreBadRow, IsReadByConversionLoggedOnceAndSavedInItsKindWhileTheRestIsKept) {
    const BadRowCase& c = GetParam();
    {
        Store store(file_, log_);
        store.SetInt("cCoins", 1234);
        store.SetString("CurrentMissions", "123");
    }
    // The text goes into the statement as it is, giving for example VALUES('bad', 0, 'lots') in
    // the column order key, kind, value. That way the case also decides the SQLite type of both
    // columns.
    RunSql(file_, std::string("INSERT INTO kv VALUES('bad', ") + c.kindAndValue + ")");
    const std::string original = ReadBytes(file_);
    {
        Log log;
        Store store(file_, log);
        EXPECT_TRUE(store.IsPersistent());
        // One bad row must not cost the player the rest; only a file that is unusable as a whole
        // is moved away.
        EXPECT_TRUE(AsideFiles().empty()) << "a file with one bad row was set aside";
        EXPECT_EQ(store.GetInt("cCoins"), 1234);
        EXPECT_EQ(store.GetString("CurrentMissions"), "123");
        EXPECT_EQ(store.HasKey("bad"), c.kept);
        EXPECT_EQ(store.GetString("bad"), c.asText);
        // Searches for the key with its quotes, so that other log lines that merely contain the
        // word are not counted.
        const auto mentions = std::count_if(log.Entries().begin(), log.Entries().end(), [](const LogEntry& entry) {
            return entry.text.find("\"bad\"") != std::string::npos;
        });
        EXPECT_EQ(mentions, 1) << "the bad row is logged once, with its key";
        EXPECT_EQ(store.warnings().size(), 1u);
        store.SetInt("cCoins", 1235);
    }
    // Read after the store has closed, through a separate connection, since the store's own
    // getters would hide a wrong kind by converting.
    const auto row = RawRow(file_, "bad");
    if (!c.kept) {
        EXPECT_FALSE(row) << "a row nothing can read stays in the file";
    } else {
        ASSERT_TRUE(row);
        EXPECT_EQ(row->first, c.properKind);
        EXPECT_EQ(row->second, c.properType);
    }
    Log reopenLog;
    Store reopened(file_, reopenLog);
    EXPECT_EQ(reopened.GetString("bad"), c.asText);
    // No warning on the second opening proves that the repair was written to the file and not just
    // made in memory.
    EXPECT_TRUE(reopened.warnings().empty()) << "the repaired file still has a bad row";
    EXPECT_EQ(reopened.GetInt("cCoins"), 1235);
}

// Kind 0 is integer, 1 float, 2 text. A known kind wins over the value's type: 2.75 in an integer
// row becomes 2, and 3000000000 is clamped to 2147483647. With an unknown kind the value's own
// type decides, so 7 with 12 becomes an integer and 'x' with 0.25 a float. Blobs and NULL have no
// conversion; those rows are dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreBadRow,
    ::testing::Values(BadRowCase{"IntegerHoldingText", "0, 'lots'", true, "0", 0, "integer"},
                      BadRowCase{"IntegerHoldingDigits", "0, '42'", true, "42", 0, "integer"},
                      BadRowCase{"IntegerHoldingFloat", "0, 2.75", true, "2", 0, "integer"},
                      BadRowCase{"IntegerBeyond32Bits", "0, 3000000000", true, "2147483647", 0, "integer"},
                      BadRowCase{"IntegerBelow32Bits", "0, -3000000000", true, "-2147483648", 0, "integer"},
                      BadRowCase{"FloatHoldingInteger", "1, 5", true, "5", 1, "real"},
                      BadRowCase{"FloatHoldingText", "1, '1.5'", true, "1.5", 1, "real"},
                      BadRowCase{"FloatBeyondFloatRange", "1, 1e300", true, "3.4028235e+38", 1, "real"},
                      BadRowCase{"TextHoldingInteger", "2, 7", true, "7", 2, "text"},
                      BadRowCase{"TextHoldingFloat", "2, 0.5", true, "0.5", 2, "text"},
                      BadRowCase{"Blob", "0, x'00ff'", false, "", 0, ""},
                      BadRowCase{"TextKindBlob", "2, x'41'", false, "", 0, ""},
                      BadRowCase{"NullInteger", "0, NULL", false, "", 0, ""},
                      BadRowCase{"UnknownKindInteger", "7, 12", true, "12", 0, "integer"},
                      BadRowCase{"UnknownKindText", "-1, 'abc'", true, "abc", 2, "text"},
                      BadRowCase{"KindNotANumber", "'x', 0.25", true, "0.25", 1, "real"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(StoreFileTest, ManyBadRowsAreCountedNotEachLogged) {
    { Store store(file_, log_); }
    // One transaction around all the inserts; otherwise each of the 500 would be a commit of its
    // own.
    std::string sql = "BEGIN;";
    for (int i = 0; i < 500; ++i) sql += "INSERT INTO kv VALUES('k" + std::to_string(i) + "', 0, 'x');";
    RunSql(file_, sql + "COMMIT;");
    Log log;
    Store store(file_, log);
    EXPECT_EQ(store.GetInt("k499"), 0);
    // 'x' has no leading number and reads as 0, the same as a missing key. HasKey shows that the
    // row was converted and not dropped.
    EXPECT_TRUE(store.HasKey("k499"));
    EXPECT_LT(log.Entries().size(), 20u);
    // Of 500 bad rows ten are named one by one, and a single line sums up the other 490.
    EXPECT_TRUE(log.Contains("490 more values"));
}

// ---- counters

TEST(StoreCounters, AddToIntSaturatesAtThe32BitLimits) {
    struct Case {
        std::optional<StoredValue> stored;
        std::int32_t amount;
        std::int32_t expected;
    };
    // The stored value is first read as an integer, then the amount is added and the sum held
    // within 32 bits. 2.5 reads as 2 and gives 3; "99999999999" is already clamped to the maximum
    // and stays there; minimum + 1 with -5 added stops at the minimum. A missing key counts from
    // 0.
    const Case cases[] = {
        {std::nullopt, 1, 1},
        {std::int32_t{41}, 1, 42},
        {kIntMax - 1, 1, kIntMax},
        {kIntMax, 1, kIntMax},
        {kIntMax, kIntMax, kIntMax},
        {kIntMin, -1, kIntMin},
        {kIntMin + 1, -5, kIntMin},
        {std::string("7"), 1, 8},
        {std::string("99999999999"), 1, kIntMax},
        {2.5f, 1, 3},
        {3e10f, 1, kIntMax},
    };
    for (const Case& c : cases) {
        Log log;
        Store store = Store::InMemory(log);
        if (c.stored) {
            std::visit(
                [&store](const auto& value) {
                    using T = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<T, std::int32_t>) store.SetInt("Stat_DistanceRun", value);
                    else if constexpr (std::is_same_v<T, float>) store.SetFloat("Stat_DistanceRun", value);
                    else store.SetString("Stat_DistanceRun", value);
                },
                *c.stored);
        }
        store.AddToInt("Stat_DistanceRun", c.amount);
        EXPECT_EQ(store.GetInt("Stat_DistanceRun"), c.expected)
            << (c.stored ? AsText(*c.stored) : std::string("missing")) << " + " << c.amount;
    }
}

// ---- the writer thread

TEST_F(StoreFileTest, WritesReachTheFileInOrderWithoutFlush) {
    Store store(file_, log_);
    for (int i = 1; i <= 5000; ++i) {
        store.SetInt("Stat_DistanceRun", i);
        // Runs at 500, 1500, up to 4500, right after the SetInt of the same round. A wipe applied
        // late would also delete writes that came after it.
        if (i % 1000 == 500) store.DeleteAll();
        if (i % 7 == 0) store.SetString("last", std::to_string(i));
    }
    store.WaitForWrites();
    // Another connection sees the end state without any flush or close.
    Log readerLog;
    Store reader(file_, readerLog);
    EXPECT_EQ(reader.GetInt("Stat_DistanceRun"), 5000);
    // 4998 = 714 * 7 is the last multiple of 7 up to 5000. It comes after the last wipe at 4500,
    // so it has to be there.
    EXPECT_EQ(reader.GetString("last"), "4998");
    EXPECT_EQ(ErrorCount(log_), 0u);
}

// ---- files that can be read but not written

struct ReadOnlyCase {
    const char* name;
    // Takes away write permission from the file, the folder or both, after the save has been made.
    void (*lock)(const fs::path& dir, const fs::path& file);
};

// Runs fn in a child process without root's power to ignore permissions, and returns what it
// wrote to its pipe.
std::string RunUnprivileged(const fs::path& dir, const std::function<std::string()>& fn) {
    int out[2];
    if (::pipe(out) != 0) return "pipe failed";
    const bool root = ::geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    // Only root has to hand the files over. The cases change the owner's permission bits, and
    // those apply to the child only if it owns the files.
    if (root) {
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (::chown(entry.path().c_str(), kNobody, kNobody) != 0) return "chown failed";
        // The recursive iteration lists what is inside the folder but not the folder itself.
        if (::chown(dir.c_str(), kNobody, kNobody) != 0) return "chown failed";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        // The group goes first: once the user id has been given up, the process may no longer
        // change its group.
        if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(3);
        const std::string result = fn();
        if (::write(out[1], result.data(), result.size()) < 0) ::_exit(2);
        ::_exit(0);
    }
    ::close(out[1]);
    std::string text;
    char buffer[1024];
    // Read to the end before waiting for the child: a result larger than the pipe's buffer would
    // block the child's write, and each would wait for the other. The end arrives because the
    // parent's copy of the write end is already closed.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A failed child comes back as text that holds none of the expected fields, so the caller's
    // checks fail and print the status.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed: " + std::to_string(status);
    return text;
}

class StoreReadOnly : public StoreFileTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(StoreReadOnly, IsLoadedAndPlayedInMemoryWithAWarning) {
    {
        Store store(file_, log_);
        store.SetInt("cCoins", 1234);
        store.SetString("HighScore1name", "Player");
    }
    GetParam().lock(dir_, file_);
    // Taken before the child runs, to show afterwards that not one byte of the save was touched.
    const std::string before = ReadBytes(file_);
    const fs::path file = file_;
    const std::string result = RunUnprivileged(dir_, [file] {
        Log log;
        std::string out;
        {
            Store store(file, log);
            out += "coins=" + std::to_string(store.GetInt("cCoins")) + ";";
            out += "name=" + store.GetString("HighScore1name") + ";";
            out += std::string("persistent=") + (store.IsPersistent() ? "yes" : "no") + ";";
            out += std::string("reason=") + (store.readOnlyReason().empty() ? "none" : "given") + ";";
            // Counting has to go on in memory: 1234 + 1 = 1235, though nothing can be saved.
            store.AddToInt("cCoins", 1);
            out += "after=" + std::to_string(store.GetInt("cCoins")) + ";";
            for (const std::string& warning : store.warnings()) out += "warning=" + warning + ";";
        }
        // Added after the store's scope has ended, so an error logged while closing is counted
        // too.
        out += "errors=" + std::to_string(ErrorCount(log)) + ";";
        return out;
    });
    EXPECT_NE(result.find("coins=1234;"), std::string::npos) << result;
    EXPECT_NE(result.find("name=Player;"), std::string::npos) << result;
    // The three fields are searched for as one piece, so their order in the child's output above
    // matters.
    EXPECT_NE(result.find("persistent=no;reason=given;after=1235;"), std::string::npos) << result;
    EXPECT_NE(result.find("warning=progress will not be saved"), std::string::npos) << result;
    EXPECT_NE(result.find("errors=0;"), std::string::npos) << result;
    EXPECT_TRUE(ReadBytes(file_) == before) << "a read-only save was changed";
    EXPECT_TRUE(AsideFiles().empty());
    // Gives the owner write permission again; without it on the folder, TearDown could not delete
    // the files unless run as root.
    fs::permissions(dir_, fs::perms::owner_all);
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreReadOnly,
    ::testing::Values(ReadOnlyCase{"ReadOnlyFile",
                                   [](const fs::path&, const fs::path& file) {
                                       // Replaces all permission bits, leaving the file readable
                                       // by its owner and nothing else.
                                       fs::permissions(file, fs::perms::owner_read);
                                   }},
                      ReadOnlyCase{"ReadOnlyFolder",
                                   [](const fs::path& dir, const fs::path&) {
                                       // Existing files can be opened but none created, so SQLite
                                       // cannot make its log or index beside the database even
                                       // though the file itself is writable.
                                       fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
                                   }},
                      ReadOnlyCase{"ReadOnlyFileAndFolder",
                                   [](const fs::path& dir, const fs::path& file) {
                                       fs::permissions(file, fs::perms::owner_read);
                                       fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
                                   }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(StoreFileTest, AFullDiskKeepsTheProgressLoadedAndSavesItOnceThereIsRoomAgain) {
    {
        Store store(file_, log_);
        store.SetInt("cCoins", 1234);
    }
    // The child's file size limit stands in for a full disk: writes past it fail with EFBIG.
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(out[0]);
        // By default the signal sent for exceeding the limit kills the process. Ignored, it lets
        // the write return an error that the store can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        Log log;
        std::string result;
        {
            Store store(file_, log);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            // Only the soft limit drops to 0. The hard limit stays, because a process without
            // privileges could not raise it again, and the second half of the test needs the room
            // back.
            const rlimit full{0, limit.rlim_max};
            ::setrlimit(RLIMIT_FSIZE, &full);
            store.SetInt("Stat_DistanceRun", 5);
            // Belongs to the outage: it must be kept in memory and turn up in the reopened file at
            // the end, though it is never set again.
            store.SetString("HighScore1name", std::string(8192, 'P'));
            store.WaitForWrites();
            result += "coins=" + std::to_string(store.GetInt("cCoins")) + ";";
            result += "errors=" + std::to_string(ErrorCount(log)) + ";";
            for (const std::string& warning : store.warnings()) result += "warning=" + warning + ";";
            ::setrlimit(RLIMIT_FSIZE, &limit);
            // This write comes after the limit is lifted and brings the earlier failed ones with
            // it.
            store.SetInt("Stat_DistanceRun", 6);
            store.WaitForWrites();
            result += std::string("again=") + (log.Contains("work again") ? "yes" : "no") + ";";
        }
        if (::write(out[1], result.data(), result.size()) < 0) ::_exit(2);
        ::_exit(0);
    }
    ::close(out[1]);
    std::string result;
    char buffer[1024];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<size_t>(n));
    ::close(out[0]);
    ::waitpid(child, nullptr, 0);
    // Two writes were made during the outage but only one error is logged, and the loaded coins
    // can still be read.
    EXPECT_NE(result.find("coins=1234;errors=1;"), std::string::npos) << result;
    EXPECT_NE(result.find("warning=progress not saved: "), std::string::npos) << result;
    EXPECT_NE(result.find("again=yes;"), std::string::npos) << result;
    Store reopened(file_, log_);
    EXPECT_EQ(reopened.GetInt("Stat_DistanceRun"), 6);
    EXPECT_EQ(reopened.GetString("HighScore1name"), std::string(8192, 'P'));
}

// ---- where the store lives

class SaveDirTest : public ::testing::Test {
protected:
    // The order counts: saved_ is filled in the same order, and TearDown matches the two by index.
    static constexpr const char* kVariables[] = {"QUORVANE_SAVE_DIR", "XDG_DATA_HOME", "HOME"};
    void SetUp() override {
        for (const char* name : kVariables) {
            // An unset variable is kept as nullopt, apart from one set to an empty string, so that
            // TearDown restores exactly what was there. The environment is shared by all tests of
            // the process.
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (size_t i = 0; i < saved_.size(); ++i) Set(kVariables[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    static void Set(const char* name, const char* value) {
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(SaveDirTest, CommandLineThenEnvironmentThenXdgThenHome) {
    struct Case {
        const char* cli;
        const char* saveDir;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The first usable source wins, and an empty value counts as not set. The command line and
    // QUORVANE_SAVE_DIR name the folder itself, while XDG_DATA_HOME and HOME name a parent that
    // gets "quorvane" below it. A relative XDG_DATA_HOME is passed over in favour of HOME.
    const Case cases[] = {
        {"/cli", "/env", "/xdg", "/home/p", "/cli"},
        {"", "/env", "/xdg", "/home/p", "/env"},
        {"", "", "/xdg", "/home/p", "/xdg/quorvane"},
        {"", nullptr, "/xdg", "/home/p", "/xdg/quorvane"},
        {"", nullptr, "relative/xdg", "/home/p", "/home/p/.local/share/quorvane"},
        {"", nullptr, nullptr, "/home/p", "/home/p/.local/share/quorvane"},
    };
    for (const Case& c : cases) {
        Set("QUORVANE_SAVE_DIR", c.saveDir);
        Set("XDG_DATA_HOME", c.xdg);
        Set("HOME", c.home);
        EXPECT_EQ(ResolveSaveDir(c.cli), fs::path(c.expected)) << "cli=" << c.cli;
    }
}

}  // namespace
}  // namespace qv
