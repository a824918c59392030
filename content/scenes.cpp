#include "content/scenes.h"

#include "common/scene_names.h"
#include "content/placeholder_scenes.h"
#include "platform/world.h"

#include "content/gameplay_scene.h"
#include "content/sound_synth.h"

namespace qv {

std::vector<SceneEntry> GameBuildList() {
    std::vector<SceneEntry> list(3);
    list[kHomeScene] = {std::string(scene_name::kHome), BuildPlaceholderHomeScene};
    list[kGamePlayScene] = {std::string(scene_name::kGamePlay), BuildGamePlayScene};
    list[kStartUpScene] = {std::string(scene_name::kStartUp), BuildStartUpScene};
    return list;
}

void SetUpGame(World& world) {
    world.SetBuildList(GameBuildList());
    AddSynthesizedClips(world.audio());
}

}  // namespace qv
