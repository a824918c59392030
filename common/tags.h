#pragma once
// Object tags the content carries and the game tests, named once.

#include <string_view>

#include "platform/drawables.h"

namespace qv::tag {

inline constexpr std::string_view kPlayer = "Player";      // the runner
inline constexpr std::string_view kEnemy = "Enemy";        // costs a life, or is smashed under a shield or hover
inline constexpr std::string_view kBuilding = "Building";  // always costs a life
// Turn zones: both sides, left only, right only.
inline constexpr std::string_view kTurnZone = "TurnZone";
inline constexpr std::string_view kLTurn = "LTurn";
inline constexpr std::string_view kRTurn = "RTurn";
inline constexpr std::string_view kPickUp = "PickUp";
inline constexpr std::string_view kStat = "Stat";  // obstacle marker counting jumps and slides
// The engine's own: the camera it draws with.
inline constexpr std::string_view kMainCamera = kMainCameraTag;

}  // namespace qv::tag
