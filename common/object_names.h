#pragma once
// Object names that the game (or the autopilot) tests or looks up, named once.

#include <string_view>

namespace qv::object_name {

// Parts of a name the obstacle placer tests: "_Wide" stands across the road
// (no lane offset), "LazerBot" faces sideways.
inline constexpr std::string_view kWideMark = "_Wide";
inline constexpr std::string_view kLazerBotMark = "LazerBot";
// An enemy with a mesh of this name is road scenery: a shield or hover leaves it alone.
inline constexpr std::string_view kRoadPiece = "Road_";

// A chunk's road surface; a turning chunk's crossing.
inline constexpr std::string_view kRoad = "Road";
inline constexpr std::string_view kJunction = "Junction";

// The runner's parts.
inline constexpr std::string_view kRootBone = "Hips";               // a character model's root bone
inline constexpr std::string_view kCameraTarget = "CameraTarget";   // the point the camera rig follows

// The run's HUD canvas and its row of life icons.
inline constexpr std::string_view kHud = "HUD";
inline constexpr std::string_view kLifeIcons = "Lives";

// The items of a pickup: each a child of the pickup, named as its power-up.
inline constexpr std::string_view kCoinItem = "Coin";
inline constexpr std::string_view kShieldItem = "Shield";
inline constexpr std::string_view kHoverItem = "Hover";
inline constexpr std::string_view kMagnetItem = "Magnet";

}  // namespace qv::object_name
