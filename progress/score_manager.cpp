/*
 * Keeps a coin count whose changes all pass through UpdateUI, which shows, mirrors and saves it.
 */
#include "progress/score_manager.h"

#include "common/saved_keys.h"
#include "platform/store.h"
#include "platform/world.h"
#include "progress/game_manager.h"
#include "progress/saturating.h"

namespace qv {

void ScoreManager::ModifyCCoin(std::int32_t mod) {
    intcCoins = SaturatingAdd(intcCoins, mod);
    UpdateUI();
}

void ScoreManager::UpdateUI() {
    if (txtCCoins) txtCCoins->text = std::to_string(intcCoins);
    // The mirror is overwritten with this count, so changes made directly to gm->cCoins are lost
    // at the next refresh.
    if (GameManager* gm = GMInstance.get()) gm->cCoins = intcCoins;
    SaveUI();
}

void ScoreManager::SaveUI() { world().store().SetInt(key::kCoins, intcCoins); }

}  // namespace qv
