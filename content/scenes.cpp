#include "content/scenes.h"

#include "content/placeholder_scenes.h"
#include "platform/world.h"

#include "content/gameplay_scene.h"
#include "content/pooled_run_scene.h"
#include "content/sound_synth.h"

namespace qv {

std::vector<SceneEntry> GameBuildList() {
    std::vector<SceneEntry> list(4);
    list[kHomeScene] = {"Home", BuildPlaceholderHomeScene};
    list[kGamePlayScene] = {"GamePlay", BuildGamePlayScene};
    list[kStartUpScene] = {"StartUp", BuildStartUpScene};
    list[kPooledRunScene] = {kPooledRunSceneName, BuildPooledRunScene};
    return list;
}

void SetUpGame(World& world) {
    world.SetBuildList(GameBuildList());
    AddSynthesizedClips(world.audio());
}

}  // namespace qv
