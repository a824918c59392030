#include "content/scenes.h"

#include "content/economy_home.h"
#include "content/home_scene.h"
#include "common/scene_names.h"
#include "content/placeholder_scenes.h"
#include "platform/world.h"
#include "services/google_play_login.h"
#include "services/install_services.h"

#include "content/gameplay_scene.h"
#include "content/sound_library.h"
#include "content/sound_synth.h"
#include "content/text_table_content.h"

namespace qv {

namespace {

// Every scene finds the services in place; a world that installed none gets the scripted ones.
void BuildHome(World& world) {
    EnsureServices(world);
    AddTextTable(world);
    AddSoundLibrary(world);
    BuildHomeScene(world);
}

void BuildGamePlay(World& world) {
    EnsureServices(world);
    AddTextTable(world);
    // Normally the menu's library carries over and this copy goes; a run started on its own
    // (--scene GamePlay) keeps it, so its switches and clicks work the same.
    AddSoundLibrary(world);
    BuildGamePlayScene(world);
    AddEconomyRun(world);
}

void BuildStartUp(World& world) {
    EnsureServices(world);
    world.CreateObject("GooglePlayLogin").AddComponent<GooglePlayLogin>();
    BuildStartUpScene(world);
}

}  // namespace

std::vector<SceneEntry> GameBuildList() {
    std::vector<SceneEntry> list(3);
    list[kHomeScene] = {std::string(scene_name::kHome), BuildHome};
    list[kGamePlayScene] = {std::string(scene_name::kGamePlay), BuildGamePlay};
    list[kStartUpScene] = {std::string(scene_name::kStartUp), BuildStartUp};
    return list;
}

void SetUpGame(World& world, bool songsInBackground) {
    world.SetBuildList(GameBuildList());
    AddSynthesizedClips(world.audio(), songsInBackground);
}

}  // namespace qv
