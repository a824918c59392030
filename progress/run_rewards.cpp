#include "progress/run_rewards.h"

#include <cmath>

#include "common/access/access_settings.h"
#include "platform/store.h"
#include "platform/world.h"
#include "progress/high_score_manager.h"
#include "progress/saturating.h"
#include "progress/ui_manager.h"

namespace qv {

bool RunRewards::BankCoins(UIManager& wallet, std::int32_t coinsCollected) {
    if (banked_) return false;
    banked_ = true;
    wallet.intcCoins = SaturatingAdd(wallet.intcCoins, coinsCollected);
    wallet.UpdateUI();
    return true;
}

std::int32_t RunRewards::ShownScore(float score) {
    // The panel's whole-number format rounds halves away from zero.
    const double rounded = std::round(static_cast<double>(score));
    // This test must precede the range checks: NaN fails both comparisons and would reach the
    // cast, where it is undefined. Infinities also give 0, not a limit.
    if (!std::isfinite(rounded)) return 0;
    if (rounded >= 2147483647.0) return INT32_MAX;
    if (rounded <= -2147483648.0) return INT32_MIN;
    return static_cast<std::int32_t>(rounded);
}

void RunRewards::EnterScore(World& world, float score) {
    const bool assisted = AccessSettings::Load(world.store()).AnyAssist();
    HighScoreManager::_instance(world).SaveHighScore("Player", ShownScore(score), assisted);
    world.store().CommitSoon();  // the run's end is saved at once, not within the second
}

}  // namespace qv
