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
                                " --headless --scene Home --seconds 4 --width 1280 --height 720 --input " +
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
    // Play sits at 0.5 x 0.4 of the screen, 347 x 120 pixels at 1280 x 720. The run then loads
    // behind the loading canvas, which starts it at the next tap (here at 3 s, where Home has
    // nothing to press).
    const std::string startTap = "3 touch 1 began 640 400\n3.05 touch 1 ended 640 400\n";
    const std::string onPlay = RunWithScript("0.5 touch 0 began 640 288\n0.55 touch 0 ended 642 290\n" + startTap, "on");
    EXPECT_NE(onPlay.find("\"scene\": \"GamePlay\""), std::string::npos) << onPlay;
    const std::string beside = RunWithScript("0.5 touch 0 began 640 400\n0.55 touch 0 ended 642 402\n" + startTap, "beside");
    EXPECT_NE(beside.find("\"scene\": \"Home\""), std::string::npos) << beside;
    // Pressed on Play, released off it: the button springs back without a click.
    const std::string away = RunWithScript("0.5 touch 0 began 640 288\n0.55 touch 0 ended 640 600\n", "away");
    EXPECT_NE(away.find("\"scene\": \"Home\""), std::string::npos) << away;
}

}  // namespace
