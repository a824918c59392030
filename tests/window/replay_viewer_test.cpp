// Watching replays in the window under a virtual display: a recorded session watched at 4x to
// its end, straight through or with a seek back in the middle (by key and by a click on the
// seek bar), ends in the recorded score, distance and state hash, the same as the headless
// re-simulation; a bad file gives one line and exit code 2, as headless. Named Window* like the
// other tests of the software renderer, whose driver's own allocations the leak checker reports.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/replay_controls.h"
#include "tests/window/display_test.h"
#include "tests/window/virtual_display.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 640;
constexpr int kHeight = 360;

class WindowReplayViewerTest : public test::DisplayTest {
protected:
    WindowReplayViewerTest() : DisplayTest("the viewer test", "viewer") {}

    // Runs the game (stdout and stderr into one log); its exit code, -1 when it had to be killed.
    int Run(const std::vector<std::string>& args, const std::string& log, bool window) {
        std::vector<std::string> argv = {QV_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> environment = {"LIBGL_ALWAYS_SOFTWARE=1"};
        environment.push_back(window ? "DISPLAY=" + display_.name() : "DISPLAY=");
        const pid_t pid = test::Spawn(argv, environment, log);
        if (pid < 0) return -2;
        return test::WaitFor(pid, std::chrono::seconds(240));
    }

    // The one replay a session left in save.
    static fs::path OnlyReplay(const std::string& save) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(save + "/replays")) files.push_back(entry.path());
        return files.size() == 1 ? files[0] : fs::path();
    }

    // The JSON objects among a log's lines, in order.
    static std::vector<nlohmann::json> JsonLines(const std::string& log) {
        std::vector<nlohmann::json> found;
        std::istringstream lines(test::ReadFile(log));
        for (std::string line; std::getline(lines, line);) {
            if (line.empty() || line[0] != '{') continue;
            nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
            if (parsed.is_object()) found.push_back(std::move(parsed));
        }
        return found;
    }
};

// A press and release on the seek bar this far along it, at a viewer time in seconds.
std::string ClickOnSeekBar(double at, float share) {
    const ControlsLayout layout = LayOutControls(kWidth, kHeight);
    const float x = layout.seekTrack.x + layout.seekTrack.width * share;
    const float y = layout.seekTrack.y + layout.seekTrack.height / 2;
    std::ostringstream script;
    script << at << " touch 0 began " << x << " " << y << "\n" << at + 0.05 << " touch 0 ended " << x << " " << y << "\n";
    return script.str();
}

TEST_F(WindowReplayViewerTest, WatchedToItsEndAt4xTheReplayEndsAsRecordedAndAsHeadlessWithOrWithoutASeekBack) {
    // Sessions of both kinds: headless with the autopilot (fixed frames), and one played in the
    // window with scripted swipes (its own uneven frame times).
    const std::string swipes = dir_ + "/swipes.txt";
    std::ofstream(swipes) << "3.40 touch 0 began 300 180\n3.45 touch 0 moved 380 181\n3.50 touch 0 ended 460 182\n"
                             "4.50 button Up\n5.5 button Left\n";
    struct Recording {
        const char* name;
        std::vector<std::string> args;
        bool window;
    } recordings[] = {
        {"autopilot", {"--headless", "--scene", "GamePlay", "--autoplay", "--seconds", "24", "--seed", "3"}, false},
        {"window", {"--scene", "GamePlay", "--input", swipes, "--seconds", "8", "--width", "640", "--height", "360"},
         true},
    };
    // The viewer's hands: 4x from the start, then (or not) a seek back a little later.
    struct Watching {
        const char* name;
        std::string script;
        bool seeksBack;
    } watchings[] = {
        {"straight through", "0 key 3\n", false},
        {"key Left", "0 key 3\n0.8 key left\n", true},
        {"click on the seek bar", "0 key 3\n0.8 key space\n1.0 key space\n" + ClickOnSeekBar(1.2, 0.02), true},
    };
    for (const Recording& recording : recordings) {
        SCOPED_TRACE(recording.name);
        const std::string save = dir_ + "/save-" + recording.name;
        std::vector<std::string> args = recording.args;
        args.insert(args.end(), {"--save-dir", save});
        const std::string recordLog = dir_ + "/record-" + recording.name + ".log";
        ASSERT_EQ(Run(args, recordLog, recording.window), 0) << test::ReadFile(recordLog);
        const fs::path replay = OnlyReplay(save);
        ASSERT_FALSE(replay.empty()) << test::ReadFile(recordLog);

        const std::string headlessLog = dir_ + "/headless-" + recording.name + ".log";
        ASSERT_EQ(Run({"--headless", "--replay", replay.string()}, headlessLog, false), 0)
            << test::ReadFile(headlessLog);
        const std::vector<nlohmann::json> headless = JsonLines(headlessLog);
        ASSERT_EQ(headless.size(), 1u) << test::ReadFile(headlessLog);

        for (const Watching& watching : watchings) {
            SCOPED_TRACE(watching.name);
            const std::string script = dir_ + "/viewer.txt", log = dir_ + "/viewer-" + recording.name + ".log";
            std::ofstream(script) << watching.script;
            const int code = Run({"--replay", replay.string(), "--width", std::to_string(kWidth), "--height",
                                  std::to_string(kHeight), "--input", script, "--quit-at-end"},
                                 log, true);
            ASSERT_EQ(code, 0) << test::ReadFile(log);
            const std::vector<nlohmann::json> ends = JsonLines(log);
            ASSERT_FALSE(ends.empty()) << test::ReadFile(log);
            const nlohmann::json& end = ends.back();
            ASSERT_TRUE(end.contains("replay_ended")) << end.dump();
            const nlohmann::json& watched = end["replay_ended"];
            const nlohmann::json& recorded = end["recorded"];
            for (const char* field : {"score", "distance", "state_hash", "path_hash"})
                EXPECT_EQ(watched[field], recorded[field]) << field;
            EXPECT_EQ(watched["state_hash"], headless[0]["state_hash"]);
            EXPECT_NEAR(watched["score"].get<double>(), headless[0]["score"].get<double>(), 0.0005);  // 3 decimals
            EXPECT_EQ(watched["distance"], headless[0]["stat_distance_run"]);
            EXPECT_TRUE(end["same_end"].get<bool>());
            if (watching.seeksBack) {
                EXPECT_GE(end["rebuilds"].get<int>(), 1) << "no seek back happened";
                EXPECT_NE(test::ReadFile(log).find("another world"), std::string::npos) << test::ReadFile(log);
            } else {
                EXPECT_EQ(end["rebuilds"].get<int>(), 0);
            }
        }
    }
}

TEST_F(WindowReplayViewerTest, ABadFileGivesOneLineAndExitCode2AsHeadless) {
    const std::string file = dir_ + "/bad.qvreplay", log = dir_ + "/bad.log";
    std::ofstream(file, std::ios::binary) << std::string(300, '\x7f');
    EXPECT_EQ(Run({"--replay", file}, log, true), 2);
    const std::string said = test::ReadFile(log);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("bad replay: "), std::string::npos) << said;
    EXPECT_NE(said.find("not a replay"), std::string::npos) << said;
}

}  // namespace
}  // namespace qv
