/*
 * Limits a saved statistic to its goal: 1350 towards a goal of 1000 gives 1000, and -5 gives 0.
 */
#include "services/achievements.h"

#include <algorithm>

#include "platform/store.h"

namespace qv {

int AchievementProgress(const Store& store, const Achievement& achievement) {
    return std::clamp(static_cast<int>(store.GetInt(achievement.statKey)), 0, achievement.goal);
}

}  // namespace qv
