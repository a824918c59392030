#pragma once
// The game-over steps on the progress: bank the run's coins into the wallet and enter the
// shown score into the top-score table. The game-over panel holds one RunRewards per run,
// so a late video answer after the countdown ended cannot bank the coins twice.

#include <cstdint>

namespace qv {

class World;
class UIManager;

class RunRewards {
public:
    // Adds the run's coins to the wallet and refreshes it (which saves it); only the first call
    // of a run banks. False when the coins were banked already.
    bool BankCoins(UIManager& wallet, std::int32_t coinsCollected);
    bool banked() const { return banked_; }

    // The score as the game-over panel shows it: rounded to a whole number.
    static std::int32_t ShownScore(float score);
    // Enters the shown score under "Player".
    static void EnterScore(World& world, float score);

private:
    bool banked_ = false;
};

}  // namespace qv
