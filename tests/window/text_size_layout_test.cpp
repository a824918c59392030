// Every panel, pop-up and run screen at the larger text sizes, drawn by the real renderer in a
// window: no two of the texts and buttons a player sees lie on top of each other, and none
// reaches past the screen, on the narrow portrait screens, in every language.
// QV_LAYOUT_SHOTS=DIR also writes each screen as a PNG there, to look at.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/access/access_settings.h"
#include "common/object_names.h"
#include "common/saved_keys.h"
#include "content/home/home_scene.h"
#include "content/scenes/scenes.h"
#include "frontend/gl_window.h"
#include "frontend/screenshot.h"
#include "platform/store.h"
#include "platform/ui_overlaps.h"
#include "platform/widgets.h"
#include "platform/world.h"
#include "services/install_services.h"
#include "tests/window/display_test.h"

namespace qv {
namespace {

// Lays out the game's own scenes in a real GL window and reports widgets that clash. HomeViews and
// RunViews give ordered lists of steps, and CheckViews plays one list through a fresh World for
// each pairing of screen, text size and language. After each step Check builds the layout, draws
// it, and compares the widgets with the texts the renderer really drew. The steps share one World,
// so each relies on the state the earlier ones left, and the lists can't be reordered freely. The
// window and its Drawing are shared by all worlds of a test.
constexpr double kFrame = 1.0 / 60.0;
// The window is as large as the biggest entry of kScreens, so the smaller 360x640 screen is drawn
// and read back within the same window.
constexpr int kWindowWidth = 405;
constexpr int kWindowHeight = 720;

struct Language {
    const char* name;
    int number;  // as the text table numbers it
};
constexpr Language kLanguages[] = {{"English", 10}, {"German", 15}, {"Arabic", 1},  {"Afrikaans", 0},
                                   {"French", 14},  {"Japanese", 22}, {"Chinese", 6}, {"Korean", 23}};
constexpr Vec2 kScreens[] = {{405, 720}, {360, 640}};
// Percentages, as the failure message prints them; the smallest checked is already above 100.
constexpr int kTextSizes[] = {125, 150, 200};

// One screen to check: how to reach it from the one before, in the same world.
struct View {
    // Goes into both the failure message and the PNG's file name, so two views of one list need
    // different names.
    std::string name;
    // Only changes the world and runs frames; the drawing and checking follow in CheckViews once
    // it returns.
    std::function<void(World&)> show;
};

void Frames(World& world, int count) {
    for (int i = 0; i < count; ++i) world.Frame(kFrame);
}
GameObject& At(World& world, const std::string& path) {
    GameObject* object = world.FindByPath(path);
    if (!object) ADD_FAILURE() << "no " << path;
    return object ? *object : *world.FindByPath(home_path::kHome);
}
void Press(World& world, const std::string& path) {
    if (Button* button = At(world, path).GetComponent<Button>()) button->Click();
    else ADD_FAILURE() << path << " is no button";
    // 45 frames of 1/60 s are 0.75 s of game time, so the layout is not measured halfway through a
    // movement.
    Frames(world, 45);  // past the panel's slide or fade
}
// Switches the object directly instead of clicking through to it, which reaches pop-ups without
// setting up the conditions that would open them. Nothing closes it again by itself: a later view
// has to pass false.
void Show(World& world, const std::string& path, bool shown = true) {
    At(world, path).SetActive(shown);
    Frames(world, 2);
}

// The menu's screens in the order a player reaches them.
std::vector<View> HomeViews() {
    using namespace home_path;
    // The paths that are built here are captured by value below, because the lambdas outlive this
    // function.
    const std::string access = kSettingsPanel + "/AccessibilityPanel";
    const std::string controls = access + "/ControlsPanel";
    return {
        {"home", [](World& w) { Press(w, kSplash); }},
        {"top scores", [](World& w) { Press(w, kBar + "/Scores"); }},
        {"top scores, achievements", [](World& w) { Press(w, kTopScorePanel + "/ScoreTabs/Achievements"); }},
        {"top scores, world", [](World& w) { Press(w, kTopScorePanel + "/ScoreTabs/World"); }},
        {"missions", [](World& w) { Press(w, kBar + "/Missions"); }},
        {"shop", [](World& w) { Press(w, kBar + "/Store"); }},
        {"shop, low Bytes", [](World& w) { Show(w, kStorePanel + "/LowCoinsWarning"); }},
        {"shop, confirmation", [](World& w) {
             // The warning from the view before is still up in the same world; left there, it
             // would be measured together with the confirmation box.
             Show(w, kStorePanel + "/LowCoinsWarning", false);
             Show(w, kStorePanel + "/StoreDisable");
             Show(w, kStorePanel + "/ConfirmationBox");
         }},
        {"characters", [](World& w) {
             Show(w, kStorePanel + "/StoreDisable", false);
             Show(w, kStorePanel + "/ConfirmationBox", false);
             Press(w, kBar + "/Characters");
         }},
        {"settings and languages", [](World& w) { Press(w, kBar + "/Settings"); }},
        {"support", [](World& w) { Show(w, kSupportPopup); }},
        {"privacy policy", [](World& w) {
             Show(w, kSupportPopup, false);
             Show(w, kPrivacyPopup);
         }},
        {"music choice", [](World& w) {
             Show(w, kPrivacyPopup, false);
             Show(w, kMusicPopup);
         }},
        {"accessibility", [access](World& w) {
             Show(w, kMusicPopup, false);
             Show(w, access);
         }},
        {"controls", [controls](World& w) { Show(w, controls); }},
        {"controls, key clash", [controls](World& w) { Show(w, controls + "/ClashDialog"); }},
        {"reward chest cooling down", [controls, access](World& w) {
             // Clears the accessibility screens that were switched on by hand before going back to
             // the home panel by its button.
             Show(w, controls, false);
             Show(w, access, false);
             Press(w, kBar + "/Home");
             Press(w, kTopBar + "/Chest");
         }},
    };
}

// The run's screens: the HUD with every meter and count, then pause, the revive offer and game over.
std::vector<View> RunViews() {
    const std::string hud(object_name::kHud);
    return {
        {"HUD in a run", [hud](World& w) {
             // 300 frames of 1/60 s, five seconds of game time.
             Frames(w, 5 * 60);  // past the countdown
             // The meters and counts are switched on by hand, so all of them are on the HUD
             // together, the fullest case for overlaps.
             for (const char* part : {"ShieldMeter", "HoverMeter", "MagnetMeter"}) {
                 Show(w, hud + "/" + part);
                 Show(w, hud + "/" + part + "/Fill");
             }
             for (const char* part : {"HoverButton", "ShieldButton", "MagnetButton"}) Show(w, hud + "/" + part + "/Count");
         }},
        {"pause", [](World& w) { Show(w, "PauseCanvas"); }},
        {"revive offer", [](World& w) {
             Show(w, "PauseCanvas", false);
             Show(w, "RunScreens/RevivePanel");
         }},
        {"revive store", [](World& w) {
             Show(w, "RunScreens/RevivePanel", false);
             Show(w, "RunScreens/ReviveStore");
         }},
        {"game over", [](World& w) {
             Show(w, "RunScreens/ReviveStore", false);
             Show(w, "RunScreens/GameOverPanel");
         }},
    };
}

class WindowTextSizeTest : public test::DisplayTest {
protected:
    WindowTextSizeTest() : DisplayTest("the text size layout window test", "textsize") {}

    void SetUp() override {
        DisplayTest::SetUp();
        // A skip or fatal failure inside the base SetUp only returns from that function, so it has
        // to be checked here before a display is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // Both variables must be set before the window opens, since the display connection and the
        // GL driver are chosen then.
        setenv("DISPLAY", display_.name().c_str(), 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        std::string error;
        window_ = std::make_unique<GlWindow>();
        ASSERT_TRUE(window_->Open("layout", kWindowWidth, kWindowHeight, false, error)) << error;
        drawing_ = std::make_unique<Drawing>();
        ASSERT_TRUE(drawing_->Init(error)) << error;
        // Without the variable shots_ stays empty, which turns the PNG writing in Check off.
        if (const char* shots = std::getenv("QV_LAYOUT_SHOTS")) shots_ = shots;
    }

    // The drawing and the window go before their display does.
    void TearDown() override {
        // GoogleTest calls TearDown after a skipped or failed SetUp too; resetting a pointer that
        // was never filled does nothing.
        drawing_.reset();
        window_.reset();
        DisplayTest::TearDown();
    }

    // Draws the world's UI as the window does and returns what clashes on it.
    std::vector<WidgetClash> Check(World& world, Vec2 screen, const std::string& shotName) {
        const int width = static_cast<int>(screen.x), height = static_cast<int>(screen.y);
        BuildUiLayout(world, screen, drawing_->layout);
        drawing_->gl.ClearColor(0.3f, 0.5f, 0.7f, 1);
        drawing_->gl.Clear(GL_COLOR_BUFFER_BIT);
        drawing_->ui.Begin(width, height);
        drawing_->ui.SetDisplayOptions(world.renderSettings());
        drawing_->ui.DrawTree(drawing_->layout);
        drawing_->ui.End();
        drawing_->text.EndFrame();
        // Read before the swap below, because the back buffer's contents are undefined after it.
        if (!shots_.empty()) {
            std::string error;
            WritePng(shots_ + "/" + shotName + ".png", ReadBackBuffer(drawing_->gl, width, height), width, height, error);
        }
        SDL_GL_SwapWindow(window_->window());
        // Needs the drawing above to be done, as drawnTexts comes from the renderer and not from
        // the layout.
        return FindClashes(SeenWidgets(drawing_->layout, screen, drawing_->ui.drawnTexts()), screen);
    }

    // A fresh game on the screen, at the text size and in the language, its scene loaded.
    void Start(World& world, Vec2 screen, int textSize, const Language& language, int scene) {
        SetUpGame(world);
        InstallServices(world, {});
        // Language and text size are put in the store before the scene loads, so the scene is
        // built with them already in place.
        world.store().SetInt(key::kLanguage, language.number);
        AccessSettings settings;
        settings.textSize = textSize;
        settings.Save(world.store());
        ApplyDisplayOptions(world);
        world.input().SetScreenSize(screen);
        world.LoadSceneNow(scene);
        Frames(world, 2);
    }

    // Two screens, three text sizes and eight languages make 48 worlds per list. Each starts
    // afresh, so pop-ups left open by the last view don't leak into the next combination.
    void CheckViews(const std::vector<View>& views, int scene) {
        for (const Vec2 screen : kScreens)
            for (const int textSize : kTextSizes)
                for (const Language& language : kLanguages) {
                    World world(1);
                    Start(world, screen, textSize, language, scene);
                    for (const View& view : views) {
                        view.show(world);
                        const std::string where = view.name + " at " + std::to_string(static_cast<int>(screen.x)) + "x" +
                                                  std::to_string(static_cast<int>(screen.y)) + ", text " +
                                                  std::to_string(textSize) + " %, " + language.name;
                        // Spaces, commas and percent signs each become an underscore: "missions at
                        // 360x640, text 150 %, French" turns into
                        // "missions_at_360x640__text_150____French".
                        std::string shot = where;
                        for (char& c : shot)
                            if (c == ' ' || c == ',' || c == '%') c = '_';
                        // ADD_FAILURE does not stop the test, so one run lists the clashes of
                        // every view and combination.
                        for (const WidgetClash& clash : Check(world, screen, shot)) ADD_FAILURE() << where << ": " << clash.Describe();
                    }
                }
    }

    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<Drawing> drawing_;
    std::string shots_;
};

TEST_F(WindowTextSizeTest, EveryMenuScreenAndPopUpLaysOutWithoutOverlap) { CheckViews(HomeViews(), kHomeScene); }

// Starts in the gameplay scene directly, without passing through the menu.
TEST_F(WindowTextSizeTest, EveryRunScreenLaysOutWithoutOverlap) { CheckViews(RunViews(), kGamePlayScene); }

}  // namespace
}  // namespace qv
