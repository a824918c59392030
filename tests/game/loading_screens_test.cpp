// The loading screens on the game's own scenes: the menu's run loader (a story while the run
// loads, "Loading", "Tap to Start", an early tap remembered, three lives saved) and the
// start-up loader (its bar for a second, then the menu).

#include <gtest/gtest.h>

#include "common/saved_keys.h"
#include "content/screens/loading_canvas.h"
#include "content/screens/loading_story.h"
#include "content/scenes/scenes.h"
#include "platform/store.h"
#include "platform/widgets.h"
#include "platform/world.h"
#include "screens/loading_screen.h"
#include "screens/pause_and_scenes.h"

namespace qv {
namespace {

// Loads real scenes and steps them frame by frame, watching the loading canvas from outside. Menu
// wraps the home scene and finds the canvas's widgets by path at each call. The run loader is
// played twice, with the tap before and after the load is ready, and the start-up loader is
// followed by counting frames.
constexpr double kFrame = 1.0 / 60;

struct Menu {
    World world;
    Menu() {
        SetUpGame(world);
        world.LoadSceneNow(kHomeScene);
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    std::string status() { return world.FindByPath("LoadingCanvas/Status")->GetComponent<Text>()->text; }
    bool spinning() { return world.FindByPath("LoadingCanvas/Spinner")->activeInHierarchy(); }
    void Tap() { world.FindByPath(kTapToStartPath)->GetComponent<Button>()->Click(); }
};

TEST(LoadingScreens, RunLoaderWaitsForATapOnceReadyAndRemembersAnEarlyOne) {
    for (const bool early : {false, true}) {
        SCOPED_TRACE(early ? "tapped while loading" : "tapped when ready");
        Menu menu;
        // Starting from zero lives shows that the 3 read below was written by LoadLevel.
        menu.world.store().SetInt(key::kLives, 0);
        PauseAndScenes::instance(menu.world)->LoadLevel();
        menu.Frames(2);
        ASSERT_TRUE(menu.world.FindByPath(kLoadingCanvasName)->activeInHierarchy());
        EXPECT_EQ(menu.status(), "Loading");
        EXPECT_TRUE(menu.spinning());
        EXPECT_EQ(menu.world.store().GetInt(key::kLives), 3);
        if (early) menu.Tap();
        // The platform's load reaches its hold in about half a second.
        int frames = 0;
        // The scene name is tested first, so status() does not look for the menu's canvas once the
        // run has replaced it; it would dereference what it finds without a check. The cap of 120
        // frames, two seconds, ends the loop if the load never gets ready.
        while (menu.world.activeScene().name() == "Home" && menu.status() != "Tap to Start" && frames < 120) {
            menu.Frames(1);
            ++frames;
        }
        // The early tap must be enough by itself: two more frames go by without another, and the
        // checks on waiting are skipped.
        if (early) {
            menu.Frames(2);
            EXPECT_EQ(menu.world.activeScene().name(), "GamePlay") << "the run starts as soon as it is ready";
            continue;
        }
        EXPECT_EQ(menu.status(), "Tap to Start");
        EXPECT_FALSE(menu.spinning());
        const float storyAt = menu.world.FindByPath("LoadingCanvas/Story")->GetComponent<LoadingStory>()->elapsed();
        // Two seconds without a tap, long enough to show that the loader holds and does not merely
        // start late.
        menu.Frames(120);
        EXPECT_EQ(menu.world.activeScene().name(), "Home") << "no tap, no run";
        EXPECT_GT(menu.world.FindByPath("LoadingCanvas/Story")->GetComponent<LoadingStory>()->elapsed(), storyAt)
            << "the story goes on playing";
        menu.Tap();
        EXPECT_TRUE(menu.world.log().Contains("tapped start button"));
        menu.Frames(2);
        EXPECT_EQ(menu.world.activeScene().name(), "GamePlay");
    }
}

TEST(LoadingScreens, StartUpLoaderFillsItsBarForASecondThenOpensTheMenu) {
    World world;
    SetUpGame(world);
    world.LoadSceneNow(kStartUpScene);
    // Thirty frames are half a second, hence half a bar; the tolerance of 0.05 allows three frames
    // either way.
    for (int i = 0; i < 30; ++i) world.Frame(kFrame);
    const Slider* bar = world.FindByPath("Canvas/LoadingBar")->GetComponent<Slider>();
    EXPECT_NEAR(bar->value(), 0.5f, 0.05f);
    EXPECT_EQ(world.activeScene().name(), "StartUp");
    // Makes 62 frames in all, just over the second, which leaves two for the change of scene. The
    // bar pointer must not be used after this, as its scene has been replaced.
    for (int i = 0; i < 32; ++i) world.Frame(kFrame);
    EXPECT_EQ(world.activeScene().name(), "Home");
}

}  // namespace
}  // namespace qv
