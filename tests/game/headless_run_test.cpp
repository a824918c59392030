// Whole runs of the game binary, headless with the autopilot: two minutes on
// seed 1 stay on the road and keep the track's books straight, the outcome
// does not depend on the frame rate, a run repeats exactly, and seeds that
// once went wrong play through.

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

// The report's top-level fields, each kept as its JSON text (strings without quotes).
Report Parse(const std::string& json) {
    Report fields;
    const nlohmann::json report = nlohmann::json::parse(json, nullptr, false);
    if (!report.is_object()) return fields;
    for (const auto& [name, value] : report.items())
        fields[name] = value.is_string() ? value.get<std::string>() : value.dump();
    return fields;
}

// An autopilot run (two minutes of seed 1 unless asked otherwise) at a frame rate, in a fresh save folder.
Report RunGame(int fps, int seed = 1, int seconds = 120) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    const std::filesystem::path saves = pattern;
    const std::string json =
        RunBinary({QV_BINARY, "--headless", "--autoplay", "--seed", std::to_string(seed), "--seconds",
                   std::to_string(seconds), "--fps", std::to_string(fps), "--save-dir", saves.string()});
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
        EXPECT_GE(Number(run, "chunks_laid"), Number(run, "chunks_removed") + 10) << "seed " << seed;
    }
}

}  // namespace
