// Whole runs of the game binary, headless with the autopilot: two minutes on
// seed 1 stay on the road and keep the track's books straight, the distance,
// turns, obstacles and power-ups do not depend on the frame rate, a run
// repeats exactly, and seeds that once went wrong play through.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/game/game_process.h"

namespace {

using Report = std::map<std::string, std::string>;

// The report's fields by name, values as their JSON text (strings without
// quotes); the fields of a nested object (powerups) read as if they were flat too.
Report Parse(const std::string& json) {
    Report fields;
    const nlohmann::json report = nlohmann::json::parse(json, nullptr, false);
    if (!report.is_object()) return fields;
    auto text = [](const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); };
    for (const auto& [name, value] : report.items()) {
        fields[name] = text(value);
        if (value.is_object())
            for (const auto& [inner, innerValue] : value.items()) fields[inner] = text(innerValue);
    }
    return fields;
}

// An autopilot run of a scene, seed and frame rate, in a fresh save folder.
Report RunScene(const std::string& scene, int seconds, int fps, int seed = 1) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    const std::filesystem::path saves = pattern;
    const std::string json =
        qv::test::RunForOutput({"--headless", "--autoplay", "--scene", scene, "--seed", std::to_string(seed), "--seconds",
                   std::to_string(seconds), "--fps", std::to_string(fps), "--save-dir", saves.string()});
    std::filesystem::remove_all(saves);
    return Parse(json);
}

// An autopilot run of the run scene (two minutes of seed 1 unless asked otherwise) at a frame rate.
Report RunGame(int fps, int seed = 1, int seconds = 120) { return RunScene("GamePlay", seconds, fps, seed); }


double Number(const Report& report, const std::string& name) {
    auto it = report.find(name);
    return it == report.end() ? -1 : std::atof(it->second.c_str());
}

class HeadlessRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (int fps : kFrameRates) reports[fps] = RunGame(fps);
        again = RunGame(60);
        for (int seed : kSeeds)
            for (int fps : kFrameRates) bySeed[{seed, fps}] = RunGame(fps, seed);
    }
    static constexpr int kFrameRates[] = {30, 60, 144};
    static constexpr int kSeeds[] = {1, 2, 3, 4, 5};
    static inline std::map<int, Report> reports;  // seed 1 by frame rate
    static inline Report again;
    static inline std::map<std::pair<int, int>, Report> bySeed;
};

TEST_F(HeadlessRun, TwoMinutesOnSeedOneStayOnTheRoadAndKeepTheBooks) {
    const Report& run = reports[60];
    ASSERT_FALSE(run.empty()) << "the binary wrote no report";
    EXPECT_EQ(run.at("result"), "running");
    EXPECT_GE(Number(run, "turns"), 2);
    EXPECT_GT(Number(run, "chunks_removed"), 100);
    // Every removal counts one unit of distance into the saved statistic (the save folder was fresh).
    EXPECT_EQ(Number(run, "chunks_removed"), Number(run, "stat_distance_run"));
    EXPECT_LE(Number(run, "max_chunks_in_play"), 16);
    // The generator keeps its 15 chunks in play: it lays one a frame when fewer are left,
    // so at the end of a frame one may just have been removed and not yet replaced.
    const double inPlay = Number(run, "chunks_laid") - Number(run, "chunks_removed");
    EXPECT_GE(inPlay, 14);
    EXPECT_LE(inPlay, 15);
    // 10 points a second from the end of the countdown (0.2 s + 3 s); pickups only add to it.
    EXPECT_GE(Number(run, "score"), 10 * (120 - 3.2) - 1);
}

TEST_F(HeadlessRun, DistanceDoesNotDependOnTheFrameRate) {
    std::vector<double> removed;
    for (const auto& [fps, report] : reports) {
        ASSERT_FALSE(report.empty()) << fps << " frames per second";
        EXPECT_EQ(report.at("result"), "running") << fps << " frames per second";
        removed.push_back(Number(report, "chunks_removed"));
    }
    const auto [low, high] = std::minmax_element(removed.begin(), removed.end());
    // A turn's pause is the same at every rate; what is left is where the autopilot's presses land.
    EXPECT_LE(*high - *low, 2) << "chunks removed at 30/60/144 fps: " << removed[0] << " " << removed[1] << " "
                                  << removed[2];
}

// What the track laid and the runner met does not depend on the frame rate:
// each chunk draws from a sequence of its own and cosmetic draws from another,
// a turn's pause is 0.2 s at every rate, and the autopilot judges its own
// lane changes at fixed places. Seeds 1 and 4 once caught a power-up more at
// one rate than at another.
TEST_F(HeadlessRun, TurnsObstaclesAndPowerUpsAreTheSameAtEveryFrameRate) {
    for (int seed : kSeeds) {
        const Report& base = bySeed[{seed, 60}];
        ASSERT_FALSE(base.empty()) << "seed " << seed;
        for (int fps : kFrameRates) {
            const Report& run = bySeed[{seed, fps}];
            ASSERT_FALSE(run.empty()) << "seed " << seed << " at " << fps << " fps";
            EXPECT_EQ(run.at("result"), "running") << "seed " << seed << " at " << fps << " fps";
            for (const char* field : {"turns", "obstacles_placed", "bosses_placed", "shield", "hover", "magnet"})
                EXPECT_EQ(run.at(field), base.at(field)) << field << ", seed " << seed << " at " << fps << " fps";
            // A turn no longer stands a whole number of frames: the way run agrees to a chunk or two.
            EXPECT_NEAR(Number(run, "chunks_removed"), Number(base, "chunks_removed"), 2)
                << "seed " << seed << " at " << fps << " fps";
        }
    }
}

TEST_F(HeadlessRun, SameSeedAndFrameRateRepeatTheReport) {
    Report first = reports[60], second = again;
    ASSERT_FALSE(first.empty());
    first.erase("wall_ms");
    second.erase("wall_ms");
    EXPECT_EQ(first, second);
}

// Seeds whose runs once went wrong, each past the moment it did: 117 was hit as
// it turned at 174 s and revived beside the junction, turned there again and ran
// off the track; 102 (199 s) and 151 (159 s) lost a life where the hover ran out
// over a barrier across the road; 806 (172 s) jumped as the hover lifted it,
// passed over a turn zone and ran into the building straight on. The autopilot
// plays these through without a hit; a hit here is a track that offers no way
// through or an autopilot fault.
TEST(SeedRuns, SeedsThatOnceWentWrongStayOnTheRoadWithoutAHit) {
    for (int seed : {102, 117, 151, 806}) {
        const Report run = RunGame(60, seed, 205);
        ASSERT_FALSE(run.empty()) << "seed " << seed << ": the binary wrote no report";
        EXPECT_EQ(run.at("result"), "running") << "seed " << seed;
        EXPECT_EQ(Number(run, "hits"), 0) << "seed " << seed;
        // Road under and ahead of the runner (fewer than 15 while the chain waits at a junction).
        const double inPlay = Number(run, "chunks_laid") - Number(run, "chunks_removed");
        EXPECT_GE(inPlay, 2) << "seed " << seed;
        EXPECT_LE(inPlay, 15) << "seed " << seed;
    }
}

// Seeds of a wider sweep that met a hit, each run past its moment: 702349 (220 s) and 715143
// (205 s) among nine whose missile, fired while the runner slid under a barrier before its
// launcher, came just after the slide, when a slide could not start again in time and a lane
// change was the way out; 717616 (546 s) came down from a hover onto a running enemy it had
// taken, from above, for one to jump. The autopilot plays these through without a hit.
TEST(SeedRuns, SeedsOfTheWideSweepMeetNoHit) {
    for (const auto& [seed, seconds] : {std::pair{702349, 222}, std::pair{715143, 207}, std::pair{717616, 548}}) {
        const Report run = RunGame(60, seed, seconds);
        ASSERT_FALSE(run.empty()) << "seed " << seed << ": the binary wrote no report";
        EXPECT_EQ(run.at("result"), "running") << "seed " << seed;
        EXPECT_EQ(Number(run, "hits"), 0) << "seed " << seed;
    }
}

// The pooled spawner's run: it lays and deactivates chunks, turns, shifts the
// world, and the runner never gets more than 100 units from the origin.
TEST(HeadlessPooledRun, TurnsAndStaysNearTheOrigin) {
    const Report run = RunScene("PooledRun", 150, 60);
    ASSERT_FALSE(run.empty()) << "the binary wrote no report";
    EXPECT_EQ(run.at("scene"), "PooledRun");
    EXPECT_GE(Number(run, "turns"), 3);
    EXPECT_GE(Number(run, "world_shifts"), 3);
    EXPECT_GT(Number(run, "chunks_removed"), 50);
    EXPECT_GT(Number(run, "max_distance_from_origin"), 50);
    EXPECT_LE(Number(run, "max_distance_from_origin"), 100.0);
    EXPECT_GE(Number(run, "lives_left"), 1);
}

}  // namespace
