// The game in window mode under a virtual X display with Mesa's software
// renderer: a scripted swipe, a screenshot a few seconds in, and a look at
// the picture. Skips (never passes silently) when Xvfb is not installed.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Rgb {
    double r, g, b;
};

// The first city's road and the default runner's shirt (content's level set
// and character 0), before light and fog change them.
constexpr Rgb kRoad{0x3C, 0x46, 0x58};
constexpr Rgb kRunnerShirt{0xE8, 0x32, 0x2E};

std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return "";
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnvironment,
            const std::string& logPath) {
    std::vector<std::string> environment = extraEnvironment;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = false;
        for (const std::string& extra : extraEnvironment)
            if (entry.substr(0, entry.find('=') + 1) == extra.substr(0, extra.find('=') + 1)) replaced = true;
        if (!replaced) environment.push_back(entry);
    }
    std::vector<char*> argv, envp;
    std::vector<std::string> argCopies = args;
    for (std::string& a : argCopies) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    int result = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return result == 0 ? pid : -1;
}

// Waits for a child up to a time limit; -1 when it had to be killed.
int WaitFor(pid_t pid, std::chrono::seconds limit) {
    auto deadline = Clock::now() + limit;
    int status = 0;
    while (Clock::now() < deadline) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

bool AcceptsConnections(int display) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = "/tmp/.X11-unix/X" + std::to_string(display);
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A virtual display for the test's lifetime, on the first free number from 97.
// The pid written in an X server's lock file, or -1.
pid_t LockHolder(int display) {
    std::ifstream lock("/tmp/.X" + std::to_string(display) + "-lock");
    long pid = -1;
    return lock >> pid ? static_cast<pid_t>(pid) : -1;
}

class VirtualDisplay {
public:
    bool Start(const std::string& xvfb, const std::string& logPath, std::string& error) {
        for (int n = 97; n < 140; ++n) {
            if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock") ||
                fs::exists("/tmp/.X11-unix/X" + std::to_string(n)))
                continue;
            pid_ = Spawn({xvfb, ":" + std::to_string(n), "-screen", "0", "1280x720x24", "-nolisten", "tcp"}, {},
                         logPath);
            if (pid_ < 0) break;
            auto deadline = Clock::now() + std::chrono::seconds(15);
            while (Clock::now() < deadline) {
                // The server answering must be ours: two tests starting at once both try the
                // same number, and the loser would otherwise use the winner's display.
                if (AcceptsConnections(n) && LockHolder(n) == pid_) {
                    number_ = n;
                    return true;
                }
                if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                    pid_ = -1;  // lost a race for this number; try the next
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            Stop();
        }
        error = "Xvfb did not start: " + ReadFile(logPath);
        return false;
    }
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            if (WaitFor(pid_, std::chrono::seconds(5)) == -1) {}
        }
        pid_ = -1;
    }
    ~VirtualDisplay() { Stop(); }
    std::string name() const { return ":" + std::to_string(number_); }

private:
    pid_t pid_ = -1;
    int number_ = -1;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    Rgb At(int x, int y) const {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return {double(p[0]), double(p[1]), double(p[2])};
    }
};

bool Load(const std::string& png, Picture& picture) {
    int channels = 0;
    unsigned char* data = stbi_load(png.c_str(), &picture.width, &picture.height, &channels, 3);
    if (!data) return false;
    picture.rgb.assign(data, data + size_t(picture.width) * picture.height * 3);
    stbi_image_free(data);
    return true;
}

// True when a pixel is the colour under some light: a brightness multiple of
// it (shade and sun change the brightness, not the hue) within a tolerance.
bool LooksLike(const Rgb& pixel, const Rgb& colour, double tolerance = 28) {
    double dot = pixel.r * colour.r + pixel.g * colour.g + pixel.b * colour.b;
    double norm = colour.r * colour.r + colour.g * colour.g + colour.b * colour.b;
    double k = std::clamp(dot / norm, 0.55, 1.8);
    double dr = pixel.r - k * colour.r, dg = pixel.g - k * colour.g, db = pixel.b - k * colour.b;
    return std::sqrt(dr * dr + dg * dg + db * db) < tolerance;
}

// Fraction of pixels in a region (fractions of the picture, y from the top) that look like a colour.
double Share(const Picture& p, double x0, double y0, double x1, double y1, const Rgb& colour) {
    int hits = 0, total = 0;
    for (int y = int(y0 * p.height); y < int(y1 * p.height); y += 2)
        for (int x = int(x0 * p.width); x < int(x1 * p.width); x += 2) {
            ++total;
            if (LooksLike(p.At(x, y), colour)) ++hits;
        }
    return total ? double(hits) / total : 0;
}

class WindowModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        xvfb_ = FindOnPath("Xvfb");
        if (xvfb_.empty()) GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb); the window test did not run";
        char pattern[] = "/tmp/quorvane-window-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        std::string error;
        ASSERT_TRUE(display_.Start(xvfb_, dir_ + "/xvfb.log", error)) << error;
    }
    void TearDown() override {
        display_.Stop();
        if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
    }

    // Runs the game in window mode; returns its exit code (-1: killed after the time limit).
    int RunGame(const std::vector<std::string>& extraArgs) {
        std::vector<std::string> args = {QV_BINARY, "--width", std::to_string(kWidth), "--height",
                                         std::to_string(kHeight), "--save-dir", dir_ + "/save"};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        pid_t pid = Spawn(args, {"DISPLAY=" + display_.name(), "LIBGL_ALWAYS_SOFTWARE=1"}, dir_ + "/game.log");
        if (pid < 0) return -2;
        return WaitFor(pid, std::chrono::seconds(120));
    }

    std::string xvfb_, dir_;
    VirtualDisplay display_;
};

TEST_F(WindowModeTest, ScriptedSwipeAndScreenshotShowTheRoadAndTheRunner) {
    // A quick swipe to the right once the countdown is over.
    std::string script = dir_ + "/swipe.txt";
    std::ofstream(script) << "3.40 touch 0 began 500 360\n"
                             "3.45 touch 0 moved 650 362\n"
                             "3.50 touch 0 ended 800 364\n";
    std::string png = dir_ + "/out.png";
    int code = RunGame({"--scene", "GamePlay", "--input", script, "--screenshot", png, "--at", "4"});
    ASSERT_EQ(code, 0) << ReadFile(dir_ + "/game.log");
    ASSERT_TRUE(fs::exists(png)) << ReadFile(dir_ + "/game.log");

    Picture picture;
    ASSERT_TRUE(Load(png, picture)) << "not a readable PNG";
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);

    // Not one flat colour: a broken pipeline shows a cleared screen.
    Rgb first = picture.At(0, 0);
    int differing = 0;
    for (int y = 0; y < picture.height; y += 8)
        for (int x = 0; x < picture.width; x += 8) {
            Rgb p = picture.At(x, y);
            if (std::fabs(p.r - first.r) + std::fabs(p.g - first.g) + std::fabs(p.b - first.b) > 30) ++differing;
        }
    EXPECT_GT(differing, 500);

    // The road fills much of the lower middle.
    EXPECT_GT(Share(picture, 0.3, 0.7, 0.7, 1.0, kRoad), 0.25);
    // The runner stands ahead of the camera, a little below the centre.
    EXPECT_GT(Share(picture, 0.35, 0.35, 0.65, 0.75, kRunnerShirt), 0.003);
    EXPECT_LT(Share(picture, 0.0, 0.0, 0.2, 0.2, kRunnerShirt), 0.01);
}

// The script of tests/game/scripted_click_test.cpp, in a window of the same
// size: the tap on Play goes through the same hit tests and loads the run
// (its road fills the picture); the tap beside it leaves the menu.
TEST_F(WindowModeTest, AScriptedTapOnPlayLoadsTheRunAsHeadlessAndATapBesideItDoesNot) {
    struct Case {
        const char* name;
        const char* script;
        bool runLoaded;
    } cases[] = {
        {"on", "0.5 touch 0 began 640 288\n0.55 touch 0 ended 642 290\n", true},
        {"beside", "0.5 touch 0 began 640 400\n0.55 touch 0 ended 642 402\n", false},
    };
    for (const Case& c : cases) {
        const std::string script = dir_ + "/" + c.name + ".txt", png = dir_ + "/" + c.name + ".png";
        std::ofstream(script) << c.script;
        int code = RunGame({"--scene", "Home", "--input", script, "--screenshot", png, "--at", "2"});
        ASSERT_EQ(code, 0) << ReadFile(dir_ + "/game.log");
        Picture picture;
        ASSERT_TRUE(Load(png, picture)) << c.name;
        const double road = Share(picture, 0.3, 0.7, 0.7, 1.0, kRoad);
        if (c.runLoaded)
            EXPECT_GT(road, 0.25) << c.name;
        else
            EXPECT_LT(road, 0.05) << c.name;
    }
}

// A session played in the window (its own uneven frame times, mouse-driven touches) is
// recorded; re-simulated headless it ends in the same score, distance, state and path.
TEST_F(WindowModeTest, ARunRecordedInTheWindowReplaysHeadlessToTheSameEnd) {
    const std::string script = dir_ + "/swipes.txt";
    std::ofstream(script) << "3.40 touch 0 began 500 360\n3.45 touch 0 moved 650 362\n3.50 touch 0 ended 800 364\n"
                             "4.50 button Up\n5.5 touch 0 began 700 360\n5.55 touch 0 ended 500 360\n";
    ASSERT_EQ(RunGame({"--scene", "GamePlay", "--input", script, "--seconds", "7"}), 0)
        << ReadFile(dir_ + "/game.log");
    std::vector<fs::path> replays;
    for (const auto& entry : fs::directory_iterator(dir_ + "/save/replays")) replays.push_back(entry.path());
    ASSERT_EQ(replays.size(), 1u);

    const std::string table = dir_ + "/verify.txt";
    pid_t pid = Spawn({QV_BINARY, "--headless", "--verify-scores", "--save-dir", dir_ + "/save"}, {}, table);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitFor(pid, std::chrono::seconds(60)), 0) << ReadFile(table);
    const std::string text = ReadFile(table);
    EXPECT_NE(text.find(replays[0].filename().string()), std::string::npos) << text;
    EXPECT_NE(text.find(" yes "), std::string::npos) << text;
}

// Needs no X server, so it runs even where Xvfb is missing.
TEST(WindowModeWithoutDisplay, SaysSoInOneLineAndExitsNonZero) {
    char pattern[] = "/tmp/quorvane-nodisplay-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string dir = pattern;
    std::string log = dir + "/nodisplay.log";
    std::vector<std::string> args = {QV_BINARY, "--save-dir", dir + "/save"};
    // An empty DISPLAY and WAYLAND_DISPLAY mean no display at all.
    pid_t pid = Spawn(args, {"DISPLAY=", "WAYLAND_DISPLAY="}, log);
    ASSERT_GT(pid, 0);
    int code = WaitFor(pid, std::chrono::seconds(30));
    EXPECT_NE(code, 0);
    EXPECT_NE(code, -1) << "hung without a display";
    std::string output = ReadFile(log);
    EXPECT_NE(output.find("no display"), std::string::npos) << output;
    EXPECT_NE(output.find("--headless"), std::string::npos) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    fs::remove_all(dir);
}

}  // namespace
