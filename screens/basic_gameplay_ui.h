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
    // Per frame: the inventory actions (the buttons SpendShield, SpendHover and SpendMagnet,
    // which the player's key bindings press; by default keys 1, 2 and 3); colours the inventory buttons from the wallet (black at 0,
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
    // Shows count on a stored power-up's button when it is not what the button shows already:
    // the faces and counts change a few times a run, and finding their widgets every frame was dear.
    void ShowStock(const Ref<GameObject>& button, int count, int& shown);

    // What each button shows now (-1: nothing yet): hover, shield, magnet.
    int shownJetPack_ = -1;
    int shownShield_ = -1;
    int shownMagnet_ = -1;
};

}  // namespace qv
