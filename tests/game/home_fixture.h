#pragma once
// The real menu scene with scripted services, for the home screen's tests: presses by object
// path, frames, and what is shown.

#include <gtest/gtest.h>

#include <string>

#include "content/home/home_scene.h"
#include "content/scenes/scenes.h"
#include "platform/widgets.h"
#include "platform/world.h"
#include "progress/ui_manager.h"
#include "screens/bottom_modified.h"
#include "screens/menu_screens.h"
#include "screens/pause_and_scenes.h"
#include "services/install_services.h"
#include "services/scripted_game_service.h"

namespace qv::testing {

class HomeScene {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    World world{1};

    // Builds "Home" on the store as it is and runs the first frame.
    void Load() {
        SetUpGame(world);
        InstallServices(world, ServiceSetup{});
        world.LoadSceneNow(kHomeScene);
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    GameObject& At(const std::string& path) {
        GameObject* object = world.FindByPath(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? *object : *world.FindByPath(home_path::kHome);
    }
    // A click on the button at path, then a frame.
    void Press(const std::string& path) {
        Button* button = At(path).GetComponent<Button>();
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(At(path).activeInHierarchy()) << path << " is not shown";
        button->Click();
        Frames(1);
    }
    bool Shown(const std::string& path) { return At(path).activeInHierarchy(); }
    std::string TextOf(const std::string& path) {
        const Text* text = At(path).GetComponentInChildren<Text>(true);
        return text ? text->text : "<no text>";
    }
    UIManager& ui() { return *UIManager::UIInstance(world).get(); }
    MenuScreens& menuScreens() { return *MenuScreens::instance(world).get(); }
    PauseAndScenes& pauseAndScenes() { return *PauseAndScenes::instance(world).get(); }
    BottomModified& bar() { return *world.FindComponent<BottomModified>(); }
    ScriptedGameService& gameService() { return *dynamic_cast<ScriptedGameService*>(GameService::instance(world).get()); }
    // Past the splash: a tap on it closes it at once.
    void CloseSplash() { Press(home_path::kSplash); }
};

}  // namespace qv::testing
