#pragma once
// The run's level sets: one look and one set of chunk templates per city
// level, in level order. The city progression wraps back to level 0 after
// the last set.
//
// Palette (the window test finds the road and the runner by these colours;
// every road colour is distinct from every other and from the runners):
//   level 0 "Harbour": road #3C4658 (slate),      sky #8FC8FF, fog #CFE3F5
//   level 1 "Dunes":   road #B5642F (terracotta), sky #F7C978, fog #F3DDB0
//   level 2 "Neon":    road #5A2A94 (violet),     sky #1B1838, fog #3A2F5E
//   lane marks #F2F2F2 on every level.
//   runner torsos: character 0 #E8322E (red), 1 #1F8FFF (blue),
//                  2 #2DBE5A (green), 3 #F5E642 (yellow).

#include <string>
#include <vector>

#include "platform/drawables.h"
#include "platform/math.h"
#include "track/chunk_pools.h"

namespace qv {

// How one level's buildings are shaped.
enum class BuildingStyle {
    Towers,     // tall boxes with windows
    LowDomes,   // low wide blocks with domes
    Cylinders,  // round towers with glowing bands
};

struct LevelLook {
    std::string name;
    Color road, kerb, laneMark, ground;
    Color sky, horizon, fog;
    float fogStart = 60, fogEnd = 220;
    BuildingStyle style = BuildingStyle::Towers;
    std::vector<Color> buildingColors;  // one building template per colour
    Color accent;                       // windows, bands, signs
};

// The looks of the levels, in level order.
const std::vector<LevelLook>& LevelLooks();

// Template names of one level, the same scheme for every level.
std::string StraightTemplateName(int level, int variant);
std::string TurnTemplateName(int level, const char* kind);  // kind: "Both", "Left", "Right"
std::string BuildingTemplateName(int level, int variant);

// Straight variants per level and the turning kinds (all three on every level).
inline constexpr int kStraightVariants = 3;
inline constexpr const char* kTurnKinds[] = {"Both", "Left", "Right"};

// The chunk pools of every level, naming the templates chunk_templates registers.
std::vector<ChunkPools> LevelChunkPools();

}  // namespace qv
