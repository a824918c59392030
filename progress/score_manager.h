#pragma once
// A stand-alone coin counter that writes "cCoins"; nothing in the game wires it up.

#include <cstdint>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/widgets.h"

namespace qv {

class UIManager;
class GameManager;

class ScoreManager : public Behaviour {
public:
    Ref<Text> txtCCoins;
    std::int32_t intcCoins = 0;  // starts at its set-up value, never loaded
    Ref<UIManager> UIInstance;
    Ref<GameManager> GMInstance;

    // Adds mod (saturating) and refreshes.
    void ModifyCCoin(std::int32_t mod);
    // Shows the count, mirrors it into the GameManager and saves it.
    void UpdateUI();
    void SaveUI();
};

}  // namespace qv
