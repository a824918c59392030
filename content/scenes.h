#pragma once
// The game's build list: 0 "Home", 1 "GamePlay", 2 the start-up loader.

#include <vector>

#include "platform/scene.h"

namespace qv {

class World;

inline constexpr int kHomeScene = 0;
inline constexpr int kGamePlayScene = 1;
inline constexpr int kStartUpScene = 2;

std::vector<SceneEntry> GameBuildList();
// Everything a world needs before its first scene: the build list, clips, templates.
// Window mode makes the songs in the background so the first frame comes sooner; headless runs
// and tests have them all before the first frame, so every run hears the same.
void SetUpGame(World& world, bool songsInBackground = false);

}  // namespace qv
