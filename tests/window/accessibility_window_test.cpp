// The accessibility options in a real window: the panel reached and changed with the keyboard
// alone, and tap mode's taps changing lane, jumping and sliding.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/access/access_settings.h"
#include "common/object_names.h"
#include "common/saved_keys.h"
#include "platform/log.h"
#include "platform/store.h"
#include "tests/window/display_test.h"
#include "tests/window/virtual_display.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::Spawn;
using test::WaitFor;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class WindowAccessibilityTest : public test::DisplayTest {
protected:
    WindowAccessibilityTest() : DisplayTest("the accessibility window test", "access") {}

    std::string save() const { return dir_ + "/save"; }
    int RunGame(const std::vector<std::string>& extraArgs) {
        std::vector<std::string> args = {QV_BINARY, "--width", std::to_string(kWidth), "--height",
                                         std::to_string(kHeight), "--save-dir", save()};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        const pid_t pid = Spawn(args, {"DISPLAY=" + display_.name(), "LIBGL_ALWAYS_SOFTWARE=1", "LANG=en_US.UTF-8",
                                       "LC_ALL=en_US.UTF-8"},
                                dir_ + "/game.log");
        return pid < 0 ? -2 : WaitFor(pid, std::chrono::seconds(120));
    }
    // A script: Escape past the splash, then one key a line, every gap seconds from start.
    std::string KeyScript(const std::string& name, double start, double gap, const std::vector<std::string>& keys) {
        const std::string file = dir_ + "/" + name;
        std::ofstream script(file);
        script << "0.5 key escape\n";
        double at = start;
        for (const std::string& key : keys) {
            script << at << " key " << key << "\n";
            at += gap;
        }
        return file;
    }
    AccessSettings Saved() {
        Log log;
        const Store store = Store::ReadSnapshot(fs::path(save()) / Store::kFileName, log);
        return AccessSettings::Load(store);
    }
};

TEST_F(WindowAccessibilityTest, ThePanelIsReachedAndChangedByTheKeyboardAlone) {
    // Escape leaves the splash (it takes three seconds to go). Up takes the focus to the top bar, Down three times walks it to
    // the bar's Settings button, Enter opens the panel; the same again reaches its Accessibility
    // button. Inside the pop-up Tab walks in reading order from the top bar's chest: the third
    // Tab is the game speed's "+" (100 -> 60 -> 75), then row by row
    // six more (past the volumes and the mono switch) the reduced-motion toggle.
    const std::vector<std::string> keys = {"up",  "down", "down", "down", "return", "up",  "down",
                                           "down", "down", "return", "tab", "tab",  "tab",  "return",
                                           "return", "tab", "tab", "tab",  "tab",  "tab",  "tab", "return"};
    const std::string script = KeyScript("route.txt", 4.5, 0.3, keys);
    const std::string png = dir_ + "/panel.png";
    ASSERT_EQ(RunGame({"--scene", "Home", "--input", script, "--seconds", "12", "--screenshot", png,
                       "--at", "11"}),
              0)
        << ReadFile(dir_ + "/game.log");
    EXPECT_TRUE(fs::exists(png));
    const AccessSettings saved = Saved();
    EXPECT_EQ(saved.speedAssist, 75);
    EXPECT_TRUE(saved.reducedMotion);
    EXPECT_EQ(saved.musicLevel, kFullLevel) << "nothing else was changed";
}

TEST_F(WindowAccessibilityTest, TapModeTapsChangeLaneJumpAndSlide) {
    // The first run's tutorial moves on from the lane step to the jump, the slide and the turn
    // only when each was done: its turn graphic shows only after a lane change, a jump and a slide.
    const std::string script = dir_ + "/taps.txt";
    std::ofstream(script) << "# the right third: lane change\n"
                             "4.60 touch 0 began 1100 360\n4.65 touch 0 ended 1100 360\n"
                             "# the middle's top half: jump\n"
                             "5.40 touch 0 began 640 520\n5.45 touch 0 ended 640 520\n"
                             "# the middle's bottom half: slide\n"
                             "7.00 touch 0 began 640 200\n7.05 touch 0 ended 640 200\n";
    const std::string when = std::string(object_name::kHud) + "/Tutorial/Graphic_arrow_turn";
    for (const bool tapMode : {true, false}) {
        SCOPED_TRACE(tapMode ? "tap mode" : "swipe mode");
        fs::remove_all(save());
        {
            fs::create_directories(save());
            Log log;
            Store store(fs::path(save()) / Store::kFileName, log);
            AccessSettings settings;
            settings.tapMode = tapMode;
            settings.Save(store);
            store.Flush();
        }
        const std::string png = dir_ + "/taps.png";
        fs::remove(png);
        const int code = RunGame({"--scene", "GamePlay", "--input", script, "--seconds", "10", "--screenshot", png,
                                  "--when", when});
        if (tapMode) {
            EXPECT_EQ(code, 0) << ReadFile(dir_ + "/game.log");
            EXPECT_TRUE(fs::exists(png));
        } else {
            // The same touches in swipe mode are taps that move nothing: the tutorial waits.
            EXPECT_EQ(code, 1) << ReadFile(dir_ + "/game.log");
            EXPECT_FALSE(fs::exists(png));
        }
    }
}

}  // namespace
}  // namespace qv
