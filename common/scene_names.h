#pragma once
// The scenes of the build list, by name.

#include <string_view>

namespace qv::scene_name {

inline constexpr std::string_view kHome = "Home";          // build index 0
inline constexpr std::string_view kGamePlay = "GamePlay";  // build index 1
inline constexpr std::string_view kStartUp = "StartUp";    // the start-up loader
inline constexpr std::string_view kPooledRun = "PooledRun";  // the run on the pooled chunk spawner

}  // namespace qv::scene_name
