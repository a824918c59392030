#include "content/scenes/scenes.h"

#include "content/scenes/placeholder_scenes.h"
#include "platform/world.h"

#include "content/scenes/gameplay_scene.h"
#include "content/sounds/sound_synth.h"

namespace qv {

std::vector<SceneEntry> GameBuildList() {
    std::vector<SceneEntry> list(3);
    list[kHomeScene] = {"Home", BuildPlaceholderHomeScene};
    list[kGamePlayScene] = {"GamePlay", BuildGamePlayScene};
    list[kStartUpScene] = {"StartUp", BuildStartUpScene};
    return list;
}

void SetUpGame(World& world) {
    world.SetBuildList(GameBuildList());
    AddSynthesizedClips(world.audio());
}

}  // namespace qv
