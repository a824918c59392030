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
#include <functional>
#include <string>
#include <thread>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "tests/window/display_test.h"
#include "tests/window/virtual_display.h"

namespace {

namespace fs = std::filesystem;
using qv::test::Clock;
using qv::test::ReadFile;
using qv::test::Spawn;
using qv::test::WaitFor;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Rgb {
    double r, g, b;
};

// The first city's road and the default runner's shirt (content's level set
// and character 0), before light and fog change them.
constexpr Rgb kRoad{0x3C, 0x46, 0x58};
constexpr Rgb kRunnerShirt{0xE8, 0x32, 0x2E};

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

class WindowModeTest : public qv::test::DisplayTest {
protected:
    WindowModeTest() : DisplayTest("the window test", "window") {}

    // Runs the game in window mode; returns its exit code (-1: killed after the time limit).
    int RunGame(const std::vector<std::string>& extraArgs, std::chrono::seconds limit = std::chrono::seconds(120)) {
        std::vector<std::string> args = {QV_BINARY, "--width", std::to_string(kWidth), "--height",
                                         std::to_string(kHeight), "--save-dir", dir_ + "/save"};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        pid_t pid = Spawn(args, {"DISPLAY=" + display_.name(), "LIBGL_ALWAYS_SOFTWARE=1"}, dir_ + "/game.log");
        if (pid < 0) return -2;
        return WaitFor(pid, limit);
    }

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

// The PNG is written beside the first frame's swap: a write that fails still ends the game with
// exit code 1 and says why, and a screenshot that is written is whole when the game has ended.
TEST_F(WindowModeTest, TheFirstFramesScreenshotIsWholeOrItsFailureIsReported) {
    const std::string unwritable = dir_ + "/no-such-folder/first.png";
    EXPECT_EQ(RunGame({"--scene", "GamePlay", "--screenshot", unwritable, "--at", "0"}), 1);
    EXPECT_FALSE(fs::exists(unwritable));
    EXPECT_NE(ReadFile(dir_ + "/game.log").find("could not write " + unwritable), std::string::npos)
        << ReadFile(dir_ + "/game.log");

    const std::string png = dir_ + "/first.png";
    ASSERT_EQ(RunGame({"--scene", "GamePlay", "--screenshot", png, "--at", "0"}), 0) << ReadFile(dir_ + "/game.log");
    Picture picture;
    ASSERT_TRUE(Load(png, picture)) << "not a readable PNG";
    EXPECT_EQ(picture.width, kWidth);
    EXPECT_EQ(picture.height, kHeight);
    EXPECT_GT(Share(picture, 0.3, 0.7, 0.7, 1.0, kRoad), 0.25);
}

// The script of tests/game/scripted_click_test.cpp, in a window of the same
// size: after the tap that closes the splash, the tap on Play goes through the
// same hit tests and loads the run (its road fills the picture once the tap at
// 4 s starts it); the tap beside it leaves the menu.
TEST_F(WindowModeTest, AScriptedTapOnPlayLoadsTheRunAsHeadlessAndATapBesideItDoesNot) {
    struct Case {
        const char* name;
        const char* script;
        bool runLoaded;
    } cases[] = {
        {"on", "0.3 touch 0 began 640 400\n0.35 touch 0 ended 640 400\n1 touch 1 began 640 158\n1.05 touch 1 ended 642 160\n4 touch 2 began 640 400\n4.05 touch 2 ended 640 400\n", true},
        {"beside", "0.3 touch 0 began 640 400\n0.35 touch 0 ended 640 400\n1 touch 1 began 640 400\n1.05 touch 1 ended 642 402\n4 touch 2 began 640 400\n4.05 touch 2 ended 640 400\n", false},
    };
    for (const Case& c : cases) {
        const std::string script = dir_ + "/" + c.name + ".txt", png = dir_ + "/" + c.name + ".png";
        std::ofstream(script) << c.script;
        int code = RunGame({"--scene", "Home", "--input", script, "--screenshot", png, "--at", "6"});
        ASSERT_EQ(code, 0) << ReadFile(dir_ + "/game.log");
        Picture picture;
        ASSERT_TRUE(Load(png, picture)) << c.name;
        // The home panel's green PLAY button, or the run's road below the runner.
        constexpr Rgb kPlayGreen{0x2E, 0x9E, 0x5B};
        const double play = Share(picture, 0.4, 0.73, 0.6, 0.83, kPlayGreen);
        if (c.runLoaded) {
            EXPECT_GT(Share(picture, 0.3, 0.7, 0.7, 1.0, kRoad), 0.25) << c.name;
            EXPECT_LT(play, 0.05) << c.name;
        } else {
            EXPECT_GT(play, 0.5) << c.name;
        }
    }
}

TEST_F(WindowModeTest, WholeLoopLosesRefusesTheReviveShowsTheGameOverPanelAndPlaysAgain) {
    // The autopilot stops dodging at once, answers the revive offer with "No thanks" and
    // presses "Play again" on the game-over panel, whose first frame is saved.
    std::string png = dir_ + "/game-over.png";
    // A small window: the software renderer draws some fifty game seconds of it on a loaded machine.
    int code = RunGame({"--width", "640", "--height", "360", "--scene", "GamePlay", "--character", "1", "--autoplay",
                        "--lose-after", "0", "--revive", "none", "--seconds", "50", "--screenshot", png, "--when",
                        "RunScreens/GameOverPanel"},
                       std::chrono::seconds(300));
    const std::string log = ReadFile(dir_ + "/game.log");
    ASSERT_EQ(code, 0) << log;
    const size_t over = log.find("Game over: score ");
    ASSERT_NE(over, std::string::npos) << log;
    EXPECT_NE(log.find("autopilot: run 2 is running", over), std::string::npos) << "played again: " << log;

    Picture picture;
    int channels = 0;
    unsigned char* data = stbi_load(png.c_str(), &picture.width, &picture.height, &channels, 3);
    ASSERT_NE(data, nullptr) << "not a readable PNG";
    picture.rgb.assign(data, data + size_t(picture.width) * picture.height * 3);
    stbi_image_free(data);
    // The panel's box fills the middle; its green "Play again" button sits in its lower half.
    constexpr Rgb kPanel{0x1B, 0x2A, 0x41}, kPlayAgain{0x2E, 0x9E, 0x5B};
    EXPECT_GT(Share(picture, 0.3, 0.35, 0.7, 0.45, kPanel), 0.3);
    EXPECT_GT(Share(picture, 0.36, 0.54, 0.64, 0.62, kPlayAgain), 0.6);
    EXPECT_LT(Share(picture, 0.0, 0.3, 0.2, 0.7, kPlayAgain), 0.05);
}

// "Why did I lose?" from the game-over panel: the autopilot opens it, and the picture is the
// recorded run (no panel in the middle) with the runner's hit volume outlined; after the film
// it closes the view and plays again from the panel it got back to.
TEST_F(WindowModeTest, TheLossReplayShowsTheRecordedRunWithOutlinesAndClosesBackToThePanel) {
    std::string png = dir_ + "/loss-replay.png";
    int code = RunGame({"--width", "640", "--height", "360", "--scene", "GamePlay", "--character", "1", "--autoplay",
                        "--lose-after", "0", "--revive", "none", "--watch-loss", "--seconds", "100", "--screenshot",
                        png, "--when", "RunScreens/LossReplay"},
                       std::chrono::seconds(300));
    const std::string log = ReadFile(dir_ + "/game.log");
    ASSERT_EQ(code, 0) << log;
    const size_t over = log.find("Game over: score ");
    ASSERT_NE(over, std::string::npos) << log;
    const size_t closed = log.find("autopilot: watched why the run was lost, closed it", over);
    ASSERT_NE(closed, std::string::npos) << log;
    EXPECT_NE(log.find("autopilot: run 2 is running", closed), std::string::npos) << "back on the panel: " << log;

    Picture picture;
    ASSERT_TRUE(Load(png, picture)) << "not a readable PNG";
    // Where the panel's box stood, the recorded road and city show.
    constexpr Rgb kPanel{0x1B, 0x2A, 0x41};
    EXPECT_LT(Share(picture, 0.3, 0.35, 0.7, 0.45, kPanel), 0.1);
    EXPECT_GT(Share(picture, 0.3, 0.5, 0.7, 0.75, kRoad), 0.1);
    // The runner's outline is drawn in its own bright colour, unlit, over the middle.
    int outline = 0;
    for (int y = picture.height / 5; y < picture.height * 3 / 4; ++y)
        for (int x = picture.width / 4; x < picture.width * 3 / 4; ++x) {
            const Rgb p = picture.At(x, y);
            if (p.r > 215 && p.b > 215 && p.g < 120) ++outline;
        }
    EXPECT_GT(outline, 40) << "no runner outline";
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

// A game refused its save folder shows why in a box that waits for a click; it holds nothing,
// so a stop signal ends it at once instead of waiting behind the box. Where SDL shows its box
// through zenity, a stand-in that stays up plays the box.
TEST_F(WindowModeTest, AGameRefusedItsFolderEndsAtASignalWhileItShowsWhy) {
    const pid_t holder = Spawn({QV_BINARY, "--headless", "--autoplay", "--seconds", "36000", "--save-dir",
                                dir_ + "/save"},
                               {}, dir_ + "/holder.log");
    ASSERT_GT(holder, 0);
    auto await = [](const std::function<bool()>& done) {
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (!done() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done();
    };
    ASSERT_TRUE(await([&] { return !ReadFile(dir_ + "/save/progress.lock").empty(); }));
    std::filesystem::create_directories(dir_ + "/bin");
    const std::string boxPid = dir_ + "/box.pid";
    std::ofstream(dir_ + "/bin/zenity") << "#!/bin/sh\necho $$ > " << boxPid << ".part\nmv " << boxPid << ".part "
                                        << boxPid << "\nexec sleep 30\n";
    std::filesystem::permissions(dir_ + "/bin/zenity", std::filesystem::perms::owner_all);
    const pid_t refused =
        Spawn({QV_BINARY, "--save-dir", dir_ + "/save"},
              {"DISPLAY=" + display_.name(), "LIBGL_ALWAYS_SOFTWARE=1", "PATH=" + dir_ + "/bin:" + std::getenv("PATH")},
              dir_ + "/game.log");
    ASSERT_GT(refused, 0);
    // SDL shows its box itself or through zenity; either way it is up a moment after the reason
    // is on stderr.
    ASSERT_TRUE(await([&] { return ReadFile(dir_ + "/game.log").find("is in use") != std::string::npos; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    int exited = 0;
    if (::waitpid(refused, &exited, WNOHANG) == refused) GTEST_SKIP() << "no message box could be shown here";

    // While the box is up, SIGTERM is not caught (SDL would turn it into an event the box never reads).
    std::ifstream status("/proc/" + std::to_string(refused) + "/status");
    std::string line, caught;
    while (std::getline(status, line))
        if (line.starts_with("SigCgt:")) caught = line.substr(7);
    ASSERT_FALSE(caught.empty());
    EXPECT_EQ(std::stoull(caught, nullptr, 16) & (1ull << (SIGTERM - 1)), 0u) << "SIGTERM is caught: " << caught;
    ::kill(refused, SIGTERM);
    EXPECT_EQ(WaitFor(refused, std::chrono::seconds(5)), 128 + SIGTERM);
    EXPECT_NE(ReadFile(dir_ + "/game.log").find("is in use by another game (process " + std::to_string(holder)),
              std::string::npos)
        << ReadFile(dir_ + "/game.log");
    if (std::filesystem::exists(boxPid)) ::kill(std::stoi(ReadFile(boxPid)), SIGKILL);
    ::kill(holder, SIGKILL);
    WaitFor(holder, std::chrono::seconds(5));
}

TEST_F(WindowModeTest, AScreenshotWaitingForWhatNeverShowsFailsInsteadOfEndingQuietly) {
    const std::string png = dir_ + "/never.png";
    EXPECT_EQ(RunGame({"--scene", "GamePlay", "--seconds", "2", "--screenshot", png, "--when", "NoSuch/Panel"}), 1);
    EXPECT_FALSE(fs::exists(png));
    EXPECT_NE(ReadFile(dir_ + "/game.log").find(png + " was not written"), std::string::npos)
        << ReadFile(dir_ + "/game.log");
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

// A display that is named but answers not: SDL would fall back to drawing nowhere.
TEST(WindowModeWithoutDisplay, UnreachableDisplayIsNoDisplay) {
    int unused = 60;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(unused))) ++unused;
    char pattern[] = "/tmp/quorvane-nodisplay-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string dir = pattern;
    pid_t pid = Spawn({QV_BINARY, "--save-dir", dir + "/save"},
                      {"DISPLAY=:" + std::to_string(unused), "WAYLAND_DISPLAY="}, dir + "/log");
    ASSERT_GT(pid, 0);
    int code = WaitFor(pid, std::chrono::seconds(30));
    EXPECT_EQ(code, 1) << "-1 means it ran on unseen";
    std::string output = ReadFile(dir + "/log");
    EXPECT_NE(output.find("no display"), std::string::npos) << output;
    fs::remove_all(dir);
}

// The home screen at 1280 x 720, driven by scripted clicks as a player's mouse would: the splash
// closes on its own, each panel and pop-up opens from its button (every screenshot differs from
// the others and from one flat colour), the language arrows switch the settings panel to Arabic
// and to Japanese, and PLAY starts a run.
class WindowHomeTest : public WindowModeTest {
protected:
    // Screen pixels (y up) of the home screen's controls at 1280 x 720.
    static std::string Bar(int button) { return std::to_string((2 * button + 1) * kWidth / 12) + " 53"; }
    static constexpr const char* kSettingsSupport = "480 221";
    static constexpr const char* kSettingsPrivacy = "800 221";
    static constexpr const char* kSettingsMusic = "640 298";
    static constexpr const char* kLanguagePrevious = "591 374";
    static constexpr const char* kLanguageNext = "911 374";
    static constexpr const char* kStoreSwap = "640 150";
    static constexpr const char* kPlay = "640 158";

    struct Shot {
        std::string name;
        std::vector<std::string> clicks;  // after a tap on the splash
        bool tapSplash = true;
    };

    // Runs the shots four at a time, each in its own game with its own save; returns the pictures.
    std::vector<Picture> Take(const std::vector<Shot>& shots, double settle = 0.6) {
        std::vector<Picture> pictures(shots.size());
        for (size_t first = 0; first < shots.size(); first += 4) {
            std::vector<std::pair<size_t, pid_t>> running;
            for (size_t i = first; i < std::min(first + 4, shots.size()); ++i) {
                const Shot& shot = shots[i];
                std::ofstream script(dir_ + "/" + shot.name + ".txt");
                double t = 0.3;
                if (shot.tapSplash) {
                    script << t << " touch 0 began 640 360\n" << t + 0.05 << " touch 0 ended 640 360\n";
                    t += 0.3;
                }
                for (const std::string& click : shot.clicks) {
                    script << t << " touch 0 began " << click << "\n" << t + 0.05 << " touch 0 ended " << click << "\n";
                    t += 0.4;
                }
                script.close();
                const std::string at = std::to_string(t + settle);
                std::vector<std::string> args = {QV_BINARY, "--width", std::to_string(kWidth), "--height",
                                                 std::to_string(kHeight), "--save-dir", dir_ + "/save-" + shot.name,
                                                 "--scene", "Home", "--input", dir_ + "/" + shot.name + ".txt",
                                                 "--screenshot", dir_ + "/" + shot.name + ".png", "--at", at};
                pid_t pid = Spawn(args, {"DISPLAY=" + display_.name(), "LIBGL_ALWAYS_SOFTWARE=1",
                                         "LANG=en_US.UTF-8", "LC_ALL=en_US.UTF-8"},
                                  dir_ + "/" + shot.name + ".log");
                running.emplace_back(i, pid);
            }
            for (auto [i, pid] : running) {
                EXPECT_EQ(WaitFor(pid, std::chrono::seconds(120)), 0) << ReadFile(dir_ + "/" + shots[i].name + ".log");
                EXPECT_TRUE(Load(dir_ + "/" + shots[i].name + ".png", pictures[i])) << shots[i].name;
            }
        }
        return pictures;
    }

    static bool Load(const std::string& png, Picture& picture) {
        int channels = 0;
        unsigned char* data = stbi_load(png.c_str(), &picture.width, &picture.height, &channels, 3);
        if (!data) return false;
        picture.rgb.assign(data, data + size_t(picture.width) * picture.height * 3);
        stbi_image_free(data);
        return true;
    }

    // Sampled pixels that differ clearly from the top-left one.
    static int Varied(const Picture& p) {
        Rgb first = p.At(0, 0);
        int differing = 0;
        for (int y = 0; y < p.height; y += 8)
            for (int x = 0; x < p.width; x += 8) {
                Rgb q = p.At(x, y);
                if (std::fabs(q.r - first.r) + std::fabs(q.g - first.g) + std::fabs(q.b - first.b) > 30) ++differing;
            }
        return differing;
    }

    // Share of sampled pixels that differ clearly between two pictures of the same size.
    static double Difference(const Picture& a, const Picture& b) {
        int differing = 0, total = 0;
        for (int y = 0; y < a.height; y += 4)
            for (int x = 0; x < a.width; x += 4) {
                Rgb p = a.At(x, y), q = b.At(x, y);
                ++total;
                if (std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b) > 40) ++differing;
            }
        return total ? double(differing) / total : 0;
    }
};

TEST_F(WindowHomeTest, EveryPanelOpensByClicksAndTheLanguagesSwitchTheSettingsPanel) {
    const std::vector<Shot> shots = {
        {"splash", {}, false},
        {"home", {}, false},  // the splash closes by itself after three seconds
        {"scores", {Bar(1)}},
        {"missions", {Bar(2)}},
        {"store", {Bar(3)}},
        {"coin-packs", {Bar(3), kStoreSwap}},
        {"characters", {Bar(4)}},
        {"settings", {Bar(5)}},
        {"support", {Bar(5), kSettingsSupport}},
        {"privacy", {Bar(5), kSettingsPrivacy}},
        {"music", {Bar(5), kSettingsMusic}},
        {"arabic", {Bar(5), kLanguagePrevious, kLanguagePrevious}},  // English, Chinese, Arabic
        {"japanese", {Bar(5), kLanguageNext, kLanguageNext, kLanguageNext}},  // French, German, Japanese
    };
    std::vector<Picture> pictures = Take({shots[0]}, 0.2);
    std::vector<Picture> rest = Take(std::vector<Shot>(shots.begin() + 2, shots.end()));
    std::vector<Picture> home = Take({shots[1]}, 3.4);
    pictures.push_back(home[0]);
    pictures.insert(pictures.end(), rest.begin(), rest.end());
    ASSERT_EQ(pictures.size(), shots.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(shots[i].name);
        ASSERT_EQ(pictures[i].width, kWidth);
        ASSERT_EQ(pictures[i].height, kHeight);
        // The splash is its title on one colour; every other screen is busier.
        EXPECT_GT(Varied(pictures[i]), i == 0 ? 100 : 500) << "one flat colour";
    }
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_GT(Difference(pictures[i], pictures[j]), 0.004) << shots[i].name << " looks like " << shots[j].name;
    // The home screen after the splash: the bottom bar's blue buttons, not the splash's dark blue.
    const Rgb kBarButton{0x2F, 0x6F, 0xD0};
    EXPECT_GT(Share(pictures[1], 0.02, 0.88, 0.98, 0.98, kBarButton), 0.3);
    EXPECT_LT(Share(pictures[0], 0.02, 0.88, 0.98, 0.98, kBarButton), 0.01);
    // The shop shortcut is a plain button: no check box at its left end, left of its caption.
    EXPECT_GT(Share(pictures[1], 0.085, 0.75, 0.105, 0.79, kBarButton), 0.9);
}

TEST_F(WindowHomeTest, PlayStartsARun) {
    std::vector<Picture> run = Take({{"play", {kPlay}}}, 3.0);
    ASSERT_EQ(run.size(), 1u);
    EXPECT_GT(Share(run[0], 0.3, 0.7, 0.7, 1.0, kRoad), 0.25) << "the run's road fills the lower middle";
}

}  // namespace

namespace {

// The achievements sheet of the desktop game service over the top scores, at a portrait and a
// landscape window: it fits whole, and Escape closes it and leaves the panel below as it was.
class WindowOverlayTest : public WindowHomeTest {
protected:
    // Opens the scores panel and its achievements tab, then does `then`; a screenshot after it.
    Picture Shoot(int width, int height, const std::string& name, const std::string& then) {
        const double s = std::sqrt((width / 1080.0) * (height / 1920.0));
        // The bar's second button, and the achievements tab: the middle of the panel's top row.
        const std::string scores = std::to_string(3 * width / 12) + " " + std::to_string(int(80 * s));
        const double panelsCentre = (170 * s + (height - 160 * s)) / 2;
        const std::string tab = std::to_string(width / 2) + " " + std::to_string(int(panelsCentre + (0.83 - 0.5) * 760 * s));
        std::ofstream script(dir_ + "/" + name + ".txt");
        double t = 0.3;
        for (const std::string& at : {std::to_string(width / 2) + " " + std::to_string(height / 2), scores, tab}) {
            script << t << " touch 0 began " << at << "\n" << t + 0.05 << " touch 0 ended " << at << "\n";
            t += 0.4;
        }
        script << t << " " << then << "\n";
        // A touch that began ends, as a click does.
        if (then.rfind("touch 0 began", 0) == 0)
            script << t + 0.05 << " touch 0 ended" << then.substr(std::string("touch 0 began").size()) << "\n";
        script.close();
        const std::vector<std::string> args = {QV_BINARY, "--width", std::to_string(width), "--height",
                                               std::to_string(height), "--save-dir", dir_ + "/save-" + name,
                                               "--scene", "Home", "--input", dir_ + "/" + name + ".txt",
                                               "--screenshot", dir_ + "/" + name + ".png", "--at", std::to_string(t + 0.5)};
        pid_t pid = Spawn(args, {"DISPLAY=" + display_.name(), "LIBGL_ALWAYS_SOFTWARE=1"}, dir_ + "/" + name + ".log");
        EXPECT_EQ(WaitFor(pid, std::chrono::seconds(120)), 0) << ReadFile(dir_ + "/" + name + ".log");
        Picture picture;
        EXPECT_TRUE(Load(dir_ + "/" + name + ".png", picture)) << name;
        return picture;
    }
};

constexpr Rgb kSheet{0x1D, 0x3B, 0x2F};
constexpr Rgb kCloseGreen{0x2E, 0x9E, 0x5B};

bool Exactly(const Rgb& p, const Rgb& c, double tolerance = 12) {
    return std::fabs(p.r - c.r) + std::fabs(p.g - c.g) + std::fabs(p.b - c.b) < tolerance;
}

TEST_F(WindowOverlayTest, TheAchievementsSheetFitsAndEscapeClosesItAlone) {
    for (const auto& [width, height] : {std::pair{405, 720}, std::pair{1280, 720}}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(size);
        const Picture open = Shoot(width, height, "open-" + size, "key nothing");
        ASSERT_EQ(open.width, width);
        // Down the sheet's left margin (clear of the rows' text): where the sheet begins and ends.
        int top = -1, bottom = -1;
        const int column = width / 2 - int(0.47 * 1000 * std::sqrt((width / 1080.0) * (height / 1920.0)));
        for (int y = 0; y < height; ++y)
            if (Exactly(open.At(column, y), kSheet)) {
                if (top < 0) top = y;
                bottom = y;
            }
        ASSERT_GE(top, 0) << "the sheet shows";
        EXPECT_GT(top, 0) << "its top is inside the window";
        EXPECT_LT(bottom, height - 1) << "its bottom is inside the window";
        // The close button is whole: green rows inside the sheet, with sheet below them.
        int closeTop = -1, closeBottom = -1;
        for (int y = top; y <= bottom; ++y)
            if (Exactly(open.At(width / 2 - 20, y), kCloseGreen, 30)) {
                if (closeTop < 0) closeTop = y;
                closeBottom = y;
            }
        ASSERT_GE(closeBottom, 0) << "the close button shows";
        EXPECT_LT(closeBottom, bottom) << "sheet below the close button";
        const std::string closeAt = std::to_string(width / 2) + " " + std::to_string(height - 1 - (closeTop + closeBottom) / 2);

        const Picture escaped = Shoot(width, height, "escape-" + size, "key escape");
        const Picture closed = Shoot(width, height, "close-" + size, "touch 0 began " + closeAt);
        int sheetLeft = 0;
        for (int y = 0; y < height; y += 2)
            if (Exactly(escaped.At(column, y), kSheet)) ++sheetLeft;
        EXPECT_EQ(sheetLeft, 0) << "Escape closed the sheet";
        EXPECT_LT(Difference(escaped, closed), 0.002) << "and left the scores panel as the close button does";
    }
}

}  // namespace
