#pragma once
// Private to the hazard content: running enemies and missile launchers.

namespace qv {

class World;

inline constexpr const char* kRunnerEnemyTemplate = "RunnerEnemy_Wide";
inline constexpr const char* kMissileLauncherTemplate = "MissileLauncher";

// Registers the running-enemy and missile-launcher templates.
void AddEnemyTemplates(World& world);

}  // namespace qv
