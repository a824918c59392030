#pragma once
// The in-run HUD's controller: the start countdown's text object, which the
// runner shows "3", "2", "1" on, and the message that the run is lost.

#include <functional>

#include "common/run_hud.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class BasicGameplayUI : public RunHud {
public:
    // Registered at start-up, so creation handlers must not rely on it.
    static inline Ref<BasicGameplayUI> instance;

    // The message that the run is lost; hidden at start-up, shown by Lose.
    Ref<GameObject> loseText;
    // countDownText (from RunHud): the object carrying the countdown's text widget.
    // Where the revive offer and the game-over panel take over after Lose
    // (GameOverUI::TurnOn once those screens exist). Empty: the run ends on loseText.
    std::function<void()> turnOnGameOver;

    // Start-up: registers the class-wide instance (also as RunHud), hides the countdown and the lose message.
    void OnStart() override;

    // Called by the runner 1.5 s after its last life went: shows loseText and
    // hands over to the game-over screens.
    void Lose() override;
};

}  // namespace qv
