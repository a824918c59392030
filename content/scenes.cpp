#include "content/scenes.h"

#include "content/economy_home.h"
#include "content/loading_canvas.h"
#include "content/placeholder_scenes.h"
#include "content/run_screens.h"
#include "platform/world.h"
#include "services/google_play_login.h"
#include "services/install_services.h"

#include "content/gameplay_scene.h"
#include "content/sound_synth.h"

namespace qv {

namespace {

// Every scene finds the services in place; a world that installed none gets the scripted ones.
void BuildHome(World& world) {
    EnsureServices(world);
    BuildPlaceholderHomeScene(world);
    AddEconomyHome(world);
    AddLoadingCanvas(world);
}

void BuildGamePlay(World& world) {
    EnsureServices(world);
    BuildGamePlayScene(world);
    AddEconomyRun(world);
    AddRunScreens(world);
}

void BuildStartUp(World& world) {
    EnsureServices(world);
    world.CreateObject("GooglePlayLogin").AddComponent<GooglePlayLogin>();
    BuildStartUpScene(world);
}

}  // namespace

std::vector<SceneEntry> GameBuildList() {
    std::vector<SceneEntry> list(3);
    list[kHomeScene] = {"Home", BuildHome};
    list[kGamePlayScene] = {"GamePlay", BuildGamePlay};
    list[kStartUpScene] = {"StartUp", BuildStartUp};
    return list;
}

void SetUpGame(World& world) {
    world.SetBuildList(GameBuildList());
    AddSynthesizedClips(world.audio());
}

}  // namespace qv
