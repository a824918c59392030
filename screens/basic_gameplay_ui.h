#pragma once
// The in-run HUD's controller: the start countdown's text object (shown "3",
// "2", "1" by the runner), the three inventory buttons that spend stored
// power-ups, the message that the run is lost and the hand-over to the revive
// offer and the game-over panel.

#include <functional>

#include "common/run_hud.h"
#include "platform/instances.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class UIManager;

class BasicGameplayUI : public RunHud {
public:
    // Registered at start-up, so creation handlers must not rely on it.
    static const Ref<BasicGameplayUI>& instance(const World& world) { return InstancesOf(world).Get<BasicGameplayUI>(); }

    // The message that the run is lost; hidden at start-up, shown by Lose.
    Ref<GameObject> loseText;
    // countDownText (from RunHud): the object carrying the countdown's text widget.
    // Inventory buttons: each has an image and a child text for its count.
    Ref<GameObject> invButton_JetPack;
    Ref<GameObject> invButton_Magnet;
    Ref<GameObject> invButton_Shield;
    // The wallet; the UIManager on the same object when the scene leaves it empty.
    Ref<UIManager> uiManager;

    // Start-up: registers the instance (also as RunHud), hides the countdown and the lose message, finds the wallet.
    void OnStart() override;
    // Keys that spend a stored power-up, as the buttons do: shield, hover pack, magnet.
    static constexpr const char* kShieldKey = "1";
    static constexpr const char* kJetPackKey = "2";
    static constexpr const char* kMagnetKey = "3";

    // Per frame: the inventory keys; colours the inventory buttons from the wallet (black at 0,
    // red from 1) and writes the hover-pack and shield counts.
    void OnFrame() override;

    // Inventory: spend one stored power-up and start it. Ignored unless the runner is running.
    void ActivateShield();
    void ActivateMagnet();
    void ActivateJectpack();

    // The run is lost (the runner calls this 1.5 s after the last life went): shows the lose
    // message and hands over to GameOverUI.TurnOn.
    void Lose() override;
    // Loads the scene with that build index at the end of the frame.
    void LoadScene(int level);

private:
    UIManager* wallet() const;
};

}  // namespace qv
