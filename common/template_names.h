#pragma once
// Templates that more than their builder refers to, by name. The level sets'
// chunk templates are named by a scheme (content/level_sets.h).

#include <string_view>

namespace qv::template_name {

inline constexpr std::string_view kExplosion = "Explosion";  // left where an enemy is smashed
inline constexpr std::string_view kPickUp = "PickUp";        // coin or power-up on a chunk's row
inline constexpr std::string_view kBossRobot = "BossRobot";
// Obstacles; a name with "_Wide" stands across the road (object_names.h).
inline constexpr std::string_view kBarrierLow = "Barrier_Low";
inline constexpr std::string_view kBarrierLowWide = "Barrier_Low_Wide";
inline constexpr std::string_view kBarrierHigh = "Barrier_High";
inline constexpr std::string_view kBarrierHighWide = "Barrier_High_Wide";
inline constexpr std::string_view kLazerBot = "LazerBot";
inline constexpr std::string_view kRunnerEnemy = "RunnerEnemy_Wide";
inline constexpr std::string_view kMissileLauncher = "MissileLauncher";
// Coin groups.
inline constexpr std::string_view kCoinGroupLine = "CoinGroup_Line";
inline constexpr std::string_view kCoinGroupArc = "CoinGroup_Arc";

}  // namespace qv::template_name
