#pragma once
// The seven achievements configured in the game service, by name and number, with the saved
// statistic each one follows and its goal. Progress is computed from the statistics.

#include <array>
#include <string_view>

#include "common/saved_keys.h"

namespace qv {

class Store;

struct Achievement {
    std::string_view name;
    int number;
    std::string_view title;
    std::string_view statKey;
    int goal;
};

inline constexpr std::array kAchievements = {
    Achievement{"collect10Hover", 0, "Collect 10 hover packs", key::kStatHoversGot, 10},
    Achievement{"collect10Magnet", 1, "Collect 10 magnets", key::kStatMagnetsGot, 10},
    Achievement{"collect10Shield", 2, "Collect 10 shields", key::kStatShieldsGot, 10},
    Achievement{"run1000", 3, "Run 1000 km", key::kStatDistanceRun, 1000},
    Achievement{"run5000", 4, "Run 5000 km", key::kStatDistanceRun, 5000},
    Achievement{"jump30Obstacles", 5, "Jump over 30 obstacles", key::kStatObsJumped, 30},
    Achievement{"slide30Obstacles", 6, "Slide under 30 obstacles", key::kStatObsSlide, 30},
};

inline constexpr std::string_view kLeaderboardName = "Quorvane_LeaderBoard";

// The statistic's value held within 0 .. goal.
int AchievementProgress(const Store& store, const Achievement& achievement);

}  // namespace qv
