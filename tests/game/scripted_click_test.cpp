// A scripted input file that taps the home screen's Play button: headless,
// the tap goes through the same hit tests as in a window, so the run scene
// loads; a tap beside the button is a touch and leaves the menu as it is.
// (tests/window runs the same script in a window.)

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// The report of a two-second headless run from the home screen with the script, on a 1280 x 720 screen.
std::string RunWithScript(const std::string& script, const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("quorvane-click-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "input.txt") << script;
    const std::string command = std::string(QV_BINARY) +
                                " --headless --scene Home --seconds 6 --width 1280 --height 720 --input " +
                                (dir / "input.txt").string() + " --save-dir " + (dir / "save").string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    const int status = pclose(pipe);
    fs::remove_all(dir);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    return output;
}

TEST(ScriptedClick, ATapOnPlayLoadsTheRunAndATapBesideItDoesNot) {
    // A tap closes the splash; Play then sits at 640 x 158 (y up) at 1280 x 720. The run loads
    // behind the loading canvas, which starts it at the next tap (at 4 s; 640 x 400 is clear
    // on the home panel).
    const std::string splash = "0.3 touch 0 began 640 400\n0.35 touch 0 ended 640 400\n";
    const std::string startTap = "4 touch 2 began 640 400\n4.05 touch 2 ended 640 400\n";
    const std::string onPlay = RunWithScript(splash + "1 touch 1 began 640 158\n1.05 touch 1 ended 642 160\n" + startTap, "on");
    EXPECT_NE(onPlay.find("\"scene\": \"GamePlay\""), std::string::npos) << onPlay;
    const std::string beside = RunWithScript(splash + "1 touch 1 began 640 400\n1.05 touch 1 ended 642 402\n" + startTap, "beside");
    EXPECT_NE(beside.find("\"scene\": \"Home\""), std::string::npos) << beside;
    // Pressed on Play, released off it: the button springs back without a click.
    const std::string away = RunWithScript(splash + "1 touch 1 began 640 158\n1.05 touch 1 ended 640 600\n" + startTap, "away");
    EXPECT_NE(away.find("\"scene\": \"Home\""), std::string::npos) << away;
}

}  // namespace
