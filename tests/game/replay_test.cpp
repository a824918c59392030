// Replays of whole sessions of the game binary: a recorded run re-simulates to the same score,
// distance and state hash; a replay moved by one frame does not verify; the folder keeps the
// last ten and the best; a damaged file gives one line and a non-zero exit.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "replays/replay_writer.h"
#include "common/daily_seed.h"
#include "common/saved_keys.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/replay_file.h"
#include "platform/store.h"
#include "tests/game/game_process.h"
#include "tests/game/replay_fixture.h"

namespace qv {
namespace {

// Compares only the fields a re-simulation must reproduce, not the whole reports. Output that did
// not parse arrives as a discarded value, which is no object and stops the helper at its first
// check. Both reports need every listed field, because operator[] on a const json object has no
// fallback for a missing key.
void ExpectSameRun(const nlohmann::json& recorded, const nlohmann::json& replayed) {
    ASSERT_TRUE(recorded.is_object() && replayed.is_object());
    for (const char* field : {"score", "coins", "stat_distance_run", "state_hash", "frames", "lives_left", "hits"})
        EXPECT_EQ(recorded[field], replayed[field]) << field;
}

TEST_F(ReplayTest, ARecordedRunReplaysToTheSameReport) {
    const std::string script = dir_ + "/swipes.txt";
    // The temporary stream is destroyed at the end of this statement, so the script is flushed and
    // closed before the game opens it.
    std::ofstream(script) << "3.4 touch 0 began 540 600\n3.45 touch 0 moved 700 600\n3.5 touch 0 ended 900 600\n"
                             "5.0 button Up\n6.0 button Left\n7.5 key t\n8.0 tilt -0.4\n";
    const struct {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"script", {"--input", script, "--seconds", "12", "--seed", "4"}},
        {"autopilot at 30 fps", {"--autoplay", "--seconds", "40", "--seed", "9", "--fps", "30", "--character", "2"}},
        {"pooled run", {"--autoplay", "--scene", "PooledRun", "--seconds", "30", "--width", "720", "--height", "1280"}},
    };
    for (const auto& c : cases) {
        // Each case starts without the saves and replays of the one before; otherwise the count of
        // one file below would fail from the second case on.
        fs::remove_all(save());
        const nlohmann::json recorded = Play(c.args);
        const std::vector<fs::path> files = Replays();
        ASSERT_EQ(files.size(), 1u) << c.name;
        // Run rather than Play: Play would add --save-dir, and here the replay file is the only
        // input that names the session.
        const test::Finished replay = Run({"--headless", "--replay", files[0].string()});
        ASSERT_EQ(replay.exitCode, 0) << c.name << ": " << replay.err;
        // The helper's messages name only the field, so the trace adds the case.
        SCOPED_TRACE(c.name);
        ExpectSameRun(recorded, nlohmann::json::parse(replay.out, nullptr, false));
    }
}

TEST_F(ReplayTest, KeptRunsVerifyAndOneInputMovedByAFrameDoesNot) {
    Play({"--autoplay", "--seconds", "30", "--seed", "5"});
    Play({"--autoplay", "--seconds", "30", "--seed", "6"});
    test::Finished verify = Run({"--headless", "--verify-scores", "--save-dir", save()});
    EXPECT_EQ(verify.exitCode, 0) << verify.out << verify.err;
    // Two replays give three lines: one for each file and one more.
    EXPECT_EQ(std::count(verify.out.begin(), verify.out.end(), '\n'), 3) << verify.out;

    const std::vector<fs::path> files = Replays();
    ASSERT_EQ(files.size(), 2u);
    // Only the input's frame changes. The results in the header stay those of the unedited run, so
    // the re-simulation no longer matches them.
    MoveOneInput(files[1], 600);
    verify = Run({"--headless", "--verify-scores", "--save-dir", save()});
    EXPECT_EQ(verify.exitCode, 1) << verify.out;
    // Captures verify by reference, so it searches the second verification's output. A file that
    // is not listed gives an empty string, which fails both the yes and the no check.
    const auto line = [&](const fs::path& file) {
        const size_t at = verify.out.find(file.filename().string());
        return at == std::string::npos ? std::string() : verify.out.substr(at, verify.out.find('\n', at) - at);
    };
    EXPECT_NE(line(files[0]).find(" yes "), std::string::npos) << verify.out;
    EXPECT_NE(line(files[1]).find(" no "), std::string::npos) << verify.out;
}

TEST_F(ReplayTest, TheFolderKeepsTheLastTenTheBestAndTheLinkedTopScore) {
    // The first run is the longest, so the best; eleven short ones follow.
    const nlohmann::json best = Play({"--autoplay", "--seconds", "20"});
    const std::string bestFile = Replays().at(0).filename().string();
    // A top-score entry of the best run's score: the next run links it to that replay.
    {
        // The inner block ends this Store's life before the next game process works on the same
        // save file.
        Log log;
        Store store(fs::path(save()) / Store::kFileName, log);
        // The report gives the score as a floating-point number while the entry holds a whole one,
        // so it is rounded to nearest: 1234.6 is stored as 1235.
        store.SetInt(key::HighScoreScore(1), static_cast<int32_t>(std::lround(best["score"].get<double>())));
        store.SetString(key::HighScoreName(1), "Player");
    }
    // Twelve runs are recorded in all. The last ten stay, the best stays as an eleventh, and the
    // first of the short runs is the one dropped.
    for (int i = 0; i < 11; ++i) Play({"--autoplay", "--seconds", "1", "--seed", std::to_string(i + 10)});
    const std::vector<fs::path> files = Replays();
    EXPECT_EQ(files.size(), 11u);
    // The files are sorted by path, and the best run, being the oldest, comes first.
    EXPECT_EQ(files.at(0).filename().string(), bestFile);
    Log log;
    Store store(fs::path(save()) / Store::kFileName, log);
    EXPECT_EQ(store.GetString(key::HighScoreReplay(1)), bestFile);
}

TEST_F(ReplayTest, ABadReplayFileGivesOneLineAndANonZeroExit) {
    Play({"--autoplay", "--seconds", "2"});
    const std::string good = test::ReadFile(Replays().at(0).string());
    ReplayData decoded;
    std::string error;
    ASSERT_TRUE(DecodeReplay(good, decoded, error)) << error;
    // The variants are changed after decoding and encoded again, so they are well-formed files and
    // it is the header's content that gets them refused, not the decoding.
    ReplayData otherVersion = decoded;
    otherVersion.header["game_version"] = "quorvane 0.1";
    ReplayData odd = decoded;
    // A number far beyond any integer type, and below it a string where the results are otherwise
    // an object.
    odd.header["store"]["HighScore"] = 1e300;
    odd.header["results"] = "none";
    ReplayData noSeed = decoded;
    noSeed.header.erase("seed");
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"truncated", good.substr(0, good.size() - 3), "truncated"},
        {"garbage", std::string(300, '\x7f'), "not a replay"},
        {"wrong format", [&] {
             std::string bytes = good;
             // The searched text is ten characters long with the digit last, at offset 9.
             // Overwriting it in place keeps the file's length, so nothing else shifts.
             const size_t at = bytes.find("\"format\":2");
             bytes[at + 9] = '7';
             return bytes;
         }(), "format 7"},
        {"another game version", EncodeReplay(otherVersion), "recorded by quorvane 0.1"},
        {"no seed", EncodeReplay(noSeed), "no seed"},
        {"empty", "", "not a replay"},
    };
    for (const auto& c : cases) {
        const std::string file = dir_ + "/bad.qvreplay";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        const test::Finished run = Run({"--headless", "--replay", file});
        // A replay that cannot be played exits with 2, while a verification that finds a mismatch
        // exits with 1, so callers can tell the two apart.
        EXPECT_EQ(run.exitCode, 2) << c.name;
        EXPECT_TRUE(run.out.empty()) << c.name;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.name << ": " << run.err;
    }
    // Odd values in a well-formed file play (nothing to verify against) instead of crashing.
    ASSERT_TRUE(WriteFileAtomically(Replays().at(0), EncodeReplay(odd), error)) << error;
    const test::Finished replayed = Run({"--headless", "--replay", Replays().at(0).string()});
    EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
    // The same file that just played with exit code 0 counts as not verified here, since its
    // results hold nothing to compare with.
    const test::Finished verify = Run({"--headless", "--verify-scores", "--save-dir", save()});
    EXPECT_EQ(verify.exitCode, 1) << verify.err;
    EXPECT_NE(verify.out.find(" no "), std::string::npos) << verify.out;

    const test::Finished missing = Run({"--headless", "--replay", dir_ + "/none.qvreplay"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("is not a file"), std::string::npos) << missing.err;
}

TEST(DailySeed, OneSeedADayTheSameForEveryone) {
    EXPECT_EQ(DailySeed("2026-12-23"), DailySeed("2026-12-23"));
    // The other dates differ from 2026-12-23 in the day, the year or the month alone, so a seed
    // that ignored one of these parts would repeat.
    const std::string days[] = {"2026-12-22", "2026-12-23", "2026-12-24", "2027-12-23", "2026-11-23"};
    for (const std::string& a : days) {
        for (const std::string& b : days) {
            if (a == b) continue;
            EXPECT_NE(DailySeed(a), DailySeed(b)) << a << " " << b;
        }
    }
    // The seed has to fit a signed 64-bit integer without turning negative.
    for (const std::string& day : days) EXPECT_LE(DailySeed(day), static_cast<uint64_t>(INT64_MAX));
}

TEST(DailySeed, TheDayIsTheUtcDayOfTheClock) {
    // Ticks of 2026-12-23 00:00:00 UTC: days from 0001-01-01 to 1970-01-01, then to the date.
    constexpr uint64_t kDay = 86400ull * DeviceClock::kTicksPerSecond;
    // The 20810 days are 56 years of 365 days, 14 leap days from 1972 to 2024, and the 356 days
    // from 1 January to 23 December 2026.
    const uint64_t midnight = (719162ull + 20810ull) * kDay;
    EXPECT_EQ(UtcDateOfTicks(midnight), "2026-12-23");
    // One tick either side of the boundary: the last tick before midnight belongs to the 22nd, and
    // the last tick of the day still to the 23rd.
    EXPECT_EQ(UtcDateOfTicks(midnight - 1), "2026-12-22");
    EXPECT_EQ(UtcDateOfTicks(midnight + kDay - 1), "2026-12-23");
    // Half past midnight local time one hour east of Greenwich is still the day before in UTC.
    DeviceClock clock;
    // The source gives local time: a 48th of a day is 30 minutes, so this is 00:30 on the 24th.
    // Taking off the offset of 3600 seconds gives 23:30 on the 23rd; with an offset of 0 it stays
    // the 24th.
    clock.SetSource([&] { return midnight + kDay + kDay / 48; });
    clock.SetUtcOffsetSeconds(3600);
    EXPECT_EQ(TodayUtc(clock), "2026-12-23");
    clock.SetUtcOffsetSeconds(0);
    EXPECT_EQ(TodayUtc(clock), "2026-12-24");
}

TEST_F(ReplayTest, TheDailyRunPlaysTodaysSeedAndItsReplaySaysTheDay) {
    const nlohmann::json report = Play({"--daily", "--autoplay", "--seconds", "2"});
    const std::string today = TodayUtc(DeviceClock());
    EXPECT_EQ(report["seed"].get<uint64_t>(), DailySeed(today));
    ReplayData replay;
    std::string error;
    ASSERT_TRUE(ReadReplayFile(Replays().at(0), replay, error)) << error;
    EXPECT_EQ(replay.header["daily"], today);
    // The seed is stored as well as the day, and the two must agree.
    EXPECT_EQ(replay.header["seed"].get<uint64_t>(), DailySeed(today));
}

// The system's calls, but every write answers "no space" while the disk is full.
class FullDiskCalls final : public FileCalls {
public:
    // Not atomic, so change it only before a Save or after a Wait, as the test does.
    bool full = false;
    int Open(const char* path, int flags, mode_t mode) override { return SystemFileCalls().Open(path, flags, mode); }
    ssize_t Write(int fd, const void* bytes, size_t count) override {
        if (!full) return SystemFileCalls().Write(fd, bytes, count);
        // The error text the test looks for is the system's message for this errno, so it must be
        // set before returning -1.
        errno = ENOSPC;
        return -1;
    }
    int Fsync(int fd) override { return SystemFileCalls().Fsync(fd); }
    int Close(int fd) override { return SystemFileCalls().Close(fd); }
    int Rename(const char* from, const char* to) override { return SystemFileCalls().Rename(from, to); }
    int Unlink(const char* path) override { return SystemFileCalls().Unlink(path); }
};

// A run's replay met a full disk: it is kept, said once, and written once room comes back (with
// the next replay, or at the quit).
TEST_F(ReplayTest, AReplayThatMetAFullDiskIsWrittenOnceRoomComesBack) {
    // Declared before the writer, so it is destroyed after it.
    FullDiskCalls disk;
    ReplayWriter writer(disk);
    ReplayData replay;
    replay.frames = 60;
    replay.fixedFrameSeconds = 1.0 / 60;
    replay.header["game_version"] = "test";
    // No game has run in this test, so neither the save folder nor its replays folder exists yet;
    // the writer has to make them.
    const fs::path first = fs::path(save()) / "replays" / "run-20270103-000000-000-1-r1.qvreplay";
    const fs::path second = fs::path(save()) / "replays" / "run-20270103-000001-000-1-r2.qvreplay";
    disk.full = true;
    writer.Save(first, replay, {});
    writer.Wait();
    std::vector<std::string> errors = writer.TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("No space left on device"), std::string::npos) << errors[0];
    // The failed attempt must leave nothing under the final name, where it could pass for a whole
    // replay.
    EXPECT_FALSE(fs::exists(first));
    writer.Wait();  // still full: tried again, not said again
    EXPECT_TRUE(writer.TakeErrors().empty());

    disk.full = false;
    writer.Save(second, replay, {});
    writer.Wait();
    EXPECT_TRUE(writer.TakeErrors().empty());
    const std::vector<WrittenReplay> written = writer.TakeWritten();
    // One Save yields two written files: the replay held back from the full disk goes first, then
    // the new one.
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].path, first);
    ReplayData back;
    std::string error;
    EXPECT_TRUE(ReadReplayFile(first, back, error)) << error;
    EXPECT_TRUE(ReadReplayFile(second, back, error)) << error;
}

// Replays are the player's own, as the save is: the folder 0700 and its files 0600 whatever the
// umask, and a folder an older game made wider is tightened.
TEST_F(ReplayTest, TheReplaysFolderAndItsFilesArePrivateWhateverTheUmask) {
    // A child process inherits the umask. With 0 nothing is masked out, so the modes found
    // afterwards are the ones the game itself set.
    const mode_t before = ::umask(0);
    fs::create_directories(save() + "/replays");
    fs::permissions(save() + "/replays", fs::perms::all);
    Play({"--autoplay", "--seconds", "2"});
    ::umask(before);
    // Masking with perms::all keeps the nine permission bits and drops set-id and sticky bits,
    // which the comparisons do not concern.
    auto mode = [](const fs::path& path) { return fs::status(path).permissions() & fs::perms::all; };
    EXPECT_EQ(mode(save() + "/replays"), fs::perms::owner_all);
    ASSERT_EQ(Replays().size(), 1u);
    EXPECT_EQ(mode(Replays()[0]), fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace qv
