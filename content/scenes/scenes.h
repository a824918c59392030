#pragma once
// The game's build list: 0 "Home", 1 "GamePlay", 2 the start-up loader, 3 "PooledRun"
// (the run on the pooled chunk spawner).

#include <vector>

#include "platform/audio.h"
#include "platform/scene.h"

namespace qv {

class World;

inline constexpr int kHomeScene = 0;
inline constexpr int kGamePlayScene = 1;
inline constexpr int kStartUpScene = 2;
inline constexpr int kPooledRunScene = 3;

std::vector<SceneEntry> GameBuildList();
// Everything a world needs before its first scene: the build list, the
// effect clips, templates. Songs are for a sound output to add (SongSynthesis). A world that
// plays nothing (headless) takes its effects by their lengths only.
void SetUpGame(World& world, ClipSound sound = ClipSound::Rendered);

}  // namespace qv
