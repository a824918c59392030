#include "content/scenes/scenes.h"

#include "common/access/access_settings.h"
#include "common/access/key_bindings.h"
#include "content/home/home_scene.h"
#include "content/progress/economy_home.h"
#include "common/scene_names.h"
#include "content/screens/loading_canvas.h"
#include "content/progress/economy_home.h"
#include "content/screens/run_screens.h"
#include "content/scenes/placeholder_scenes.h"
#include "platform/world.h"
#include "services/google_play_login.h"
#include "services/install_services.h"

#include "content/pooled/pooled_run_scene.h"
#include "content/scenes/gameplay_scene.h"
#include "content/sounds/sound_library.h"
#include "audio/audio_manager.h"
#include "content/sounds/sound_synth.h"
#include "content/texts/text_table_content.h"

namespace qv {

namespace {

// Every scene finds the services in place; a world that installed none gets the scripted ones.
void BuildHome(World& world) {
    EnsureServices(world);
    ApplyKeyBindings(world);
    ApplyDisplayOptions(world);
    AddTextTable(world);
    // The library outlives every scene from the first that made it: when one is there already,
    // the player has been in the game since its launch.
    const bool launch = !AudioManager::audioManagerInstance(world);
    AddSoundLibrary(world);
    BuildHomeScene(world, launch);
    AddLoadingCanvas(world);
}

void BuildGamePlay(World& world) {
    EnsureServices(world);
    ApplyKeyBindings(world);
    ApplyDisplayOptions(world);
    AddTextTable(world);
    // Normally the menu's library carries over and this copy goes; a run started on its own
    // (--scene GamePlay) keeps it, so its switches and clicks work the same.
    AddSoundLibrary(world);
    BuildGamePlayScene(world);
    AddEconomyRun(world);
    AddRunScreens(world);
    // On an object the run has already: music is no part of the run, whose state hash counts objects.
    if (GameObject* managers = world.FindByPath(kManagersName)) AddRunMusic(*managers);
}

void BuildPooledRun(World& world) {
    EnsureServices(world);
    ApplyKeyBindings(world);
    ApplyDisplayOptions(world);
    AddTextTable(world);
    AddSoundLibrary(world);
    BuildPooledRunScene(world);
    AddEconomyRun(world);
    // The same end of a run as the run scene: the revive offer, the game-over panel that banks
    // the coins, and the pause canvas.
    AddRunScreens(world);
}

void BuildStartUp(World& world) {
    EnsureServices(world);
    world.CreateObject("GooglePlayLogin").AddComponent<GooglePlayLogin>();
    BuildStartUpScene(world);
}

}  // namespace

std::vector<SceneEntry> GameBuildList() {
    std::vector<SceneEntry> list(4);
    list[kHomeScene] = {std::string(scene_name::kHome), BuildHome};
    list[kGamePlayScene] = {std::string(scene_name::kGamePlay), BuildGamePlay};
    list[kStartUpScene] = {std::string(scene_name::kStartUp), BuildStartUp};
    list[kPooledRunScene] = {std::string(scene_name::kPooledRun), BuildPooledRun};
    return list;
}

void SetUpGame(World& world, ClipSound sound) {
    world.SetBuildList(GameBuildList());
    AddSynthesizedEffects(world.audio(), sound);
}

}  // namespace qv
