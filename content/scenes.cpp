#include "content/scenes.h"

#include "content/placeholder_scenes.h"
#include "platform/world.h"

#if __has_include("content/gameplay_scene.h")
#include "content/gameplay_scene.h"
#define QV_HAS_GAMEPLAY 1
#endif
#if __has_include("content/sound_synth.h")
#include "content/sound_synth.h"
#define QV_HAS_SOUNDS 1
#endif

namespace qv {

std::vector<SceneEntry> GameBuildList() {
    std::vector<SceneEntry> list(3);
    list[kHomeScene] = {"Home", BuildPlaceholderHomeScene};
#ifdef QV_HAS_GAMEPLAY
    list[kGamePlayScene] = {"GamePlay", BuildGamePlayScene};
#else
    list[kGamePlayScene] = {"GamePlay", BuildPlaceholderHomeScene};
#endif
    list[kStartUpScene] = {"StartUp", BuildStartUpScene};
    return list;
}

void SetUpGame(World& world) {
    world.SetBuildList(GameBuildList());
#ifdef QV_HAS_SOUNDS
    AddSynthesizedClips(world.audio());
#endif
}

}  // namespace qv
