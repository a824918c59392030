// Whole runs of the game binary, headless with the autopilot: two minutes on
// seed 1 stay on the road and keep the track's books straight, the outcome
// does not depend on the frame rate, and a run repeats exactly.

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

// The report is one flat JSON object; values are kept as their JSON text (strings without quotes).
Report Parse(const std::string& json) {
    Report fields;
    static const std::regex field(R"re("([a-z_]+)": ("([^"]*)"|[^,}]+))re");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), field); it != std::sregex_iterator(); ++it)
        fields[(*it)[1]] = (*it)[3].matched ? (*it)[3].str() : (*it)[2].str();
    return fields;
}

// An autopilot run of seed 1 in a fresh save folder.
Report RunScene(const std::string& scene, int seconds, int fps) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    const std::filesystem::path saves = pattern;
    const std::string json =
        RunBinary({QV_BINARY, "--headless", "--autoplay", "--scene", scene, "--seed", "1", "--seconds",
                   std::to_string(seconds), "--fps", std::to_string(fps), "--save-dir", saves.string()});
    std::filesystem::remove_all(saves);
    return Parse(json);
}

// A two-minute autopilot run of seed 1 at a frame rate.
Report RunGame(int fps) { return RunScene("GamePlay", 120, fps); }

double Number(const Report& report, const std::string& name) {
    auto it = report.find(name);
    return it == report.end() ? -1 : std::atof(it->second.c_str());
}

class HeadlessRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (int fps : {30, 60, 144}) reports[fps] = RunGame(fps);
        again = RunGame(60);
    }
    static inline std::map<int, Report> reports;
    static inline Report again;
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

TEST_F(HeadlessRun, SameSeedAndFrameRateRepeatTheReport) {
    Report first = reports[60], second = again;
    ASSERT_FALSE(first.empty());
    first.erase("wall_ms");
    second.erase("wall_ms");
    EXPECT_EQ(first, second);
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
