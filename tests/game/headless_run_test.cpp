// Whole runs of the game binary, headless with the autopilot: two minutes on
// seed 1 stay on the road and keep the track's books straight, the distance,
// turns, obstacles and power-ups do not depend on the frame rate, and a run
// repeats exactly.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

using Report = std::map<std::string, std::string>;

// Runs the binary with these arguments (no shell) and returns what it wrote to stdout.
std::string RunBinary(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : std::string();
}

// The report's fields by name, values as their JSON text (strings without
// quotes); the fields of a nested object (powerups) read as if they were flat.
Report Parse(const std::string& json) {
    Report fields;
    static const std::regex field(R"re("([a-z_]+)": ("([^"]*)"|[^,{}]+))re");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), field); it != std::sregex_iterator(); ++it)
        fields[(*it)[1]] = (*it)[3].matched ? (*it)[3].str() : (*it)[2].str();
    return fields;
}

// A two-minute autopilot run of a seed at a frame rate, in a fresh save folder.
Report RunGame(int fps, int seed = 1) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    const std::filesystem::path saves = pattern;
    const std::string json = RunBinary({QV_BINARY, "--headless", "--autoplay", "--seed", std::to_string(seed), "--seconds", "120",
                                        "--fps", std::to_string(fps), "--save-dir", saves.string()});
    std::filesystem::remove_all(saves);
    return Parse(json);
}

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
    static constexpr int kSeeds[] = {2, 3, 5};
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
    EXPECT_GE(Number(run, "chunks_laid"), Number(run, "chunks_removed") + 10);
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
    EXPECT_LE(*high, *low * 1.02) << "chunks removed at 30/60/144 fps: " << removed[0] << " " << removed[1] << " "
                                  << removed[2];
}

// What the track laid and the runner met does not depend on the frame rate:
// each chunk draws from a sequence of its own and cosmetic draws from another.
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

}  // namespace
