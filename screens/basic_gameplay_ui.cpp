#include "screens/basic_gameplay_ui.h"

namespace qv {

void BasicGameplayUI::OnStart() {
    instance = this;
    RunHud::instance = this;
    // The runner's countdown starts 0.2 s after creation, after every start-up.
    if (countDownText) countDownText->SetActive(false);
    if (loseText) loseText->SetActive(false);
}

void BasicGameplayUI::Lose() {
    if (loseText) loseText->SetActive(true);
    if (turnOnGameOver) turnOnGameOver();
}

}  // namespace qv
