#include "screens/basic_gameplay_ui.h"

#include <string>

#include "common/access/colour_palette.h"
#include "common/access/key_bindings.h"
#include "pickups/power_ups_handler.h"
#include "platform/widgets.h"
#include "platform/world.h"
#include "progress/ui_manager.h"
#include "runner/player_movement.h"
#include "screens/game_over_ui.h"

namespace qv {

namespace {

constexpr Color kNoneInStock = RoleColour(ColourRole::NoStock);  // black
constexpr Color kInStock = RoleColour(ColourRole::InStock);      // red in the game's own palette

// The face says whether there is stock; the button takes presses only while there is.
void ColourFor(const Ref<GameObject>& button, int count) {
    if (!button) return;
    if (Image* image = button->GetComponent<Image>()) image->color = count <= 0 ? kNoneInStock : kInStock;
    if (Button* press = button->GetComponent<Button>()) press->interactable = count > 0;
}

// A count of 0 leaves the last written count in place, hidden until there is stock again.
void WriteCount(const Ref<GameObject>& button, int count) {
    if (!button) return;
    Text* text = button->GetComponentInChildren<Text>(true);
    if (!text) return;
    if (count >= 1) text->text = std::to_string(count);
    if (&text->gameObject() != button.get()) text->gameObject().SetActive(count >= 1);
}

bool RunnerRunning(const World& world) {
    const PlayerMovement* runner = PlayerMovement::instance(world).get();
    return runner && runner->move;
}

}  // namespace

void BasicGameplayUI::OnStart() {
    InstancesOf(world()).Set<BasicGameplayUI>(this);
    InstancesOf(world()).Set<RunHud>(this);
    // The runner's countdown starts 0.2 s after creation, after every start-up.
    if (countDownText) countDownText->SetActive(false);
    if (loseText) loseText->SetActive(false);
    if (!uiManager) uiManager = GetComponent<UIManager>();
}

UIManager* BasicGameplayUI::wallet() const {
    if (UIManager* own = uiManager.get()) return own;
    return UIManager::UIInstance(world()).get();
}

void BasicGameplayUI::OnFrame() {
    const Input& input = world().input();
    // The keys come through the player's bindings (by default 1, 2 and 3).
    if (input.GetButtonDown(action_button::kSpendShield)) ActivateShield();
    if (input.GetButtonDown(action_button::kSpendHover)) ActivateJectpack();
    if (input.GetButtonDown(action_button::kSpendMagnet)) ActivateMagnet();
    const UIManager* stock = wallet();
    if (!stock) return;
    ShowStock(invButton_JetPack, stock->intJetPack, shownJetPack_);
    ShowStock(invButton_Shield, stock->intShield, shownShield_);
    // The magnet's count too: its button is the only place a run shows the magnets in stock.
    ShowStock(invButton_Magnet, stock->intMagnet, shownMagnet_);
}

void BasicGameplayUI::ShowStock(const Ref<GameObject>& button, int count, int& shown) {
    if (count == shown) return;
    shown = count;
    ColourFor(button, count);
    WriteCount(button, count);
}

void BasicGameplayUI::ActivateShield() {
    UIManager* stock = wallet();
    PowerUpsHandler* powerUps = PowerUpsHandler::instance(world()).get();
    if (!RunnerRunning(world()) || !stock || !powerUps) return;
    if (stock->intShield <= 0) {
        world().log().Line("No shields remaining.");
        return;
    }
    world().log().Line("Sheild active");
    powerUps->GetShield();
    stock->ModifyShield(-1);
}

void BasicGameplayUI::ActivateMagnet() {
    UIManager* stock = wallet();
    PowerUpsHandler* powerUps = PowerUpsHandler::instance(world()).get();
    if (!RunnerRunning(world()) || !stock || !powerUps) return;
    if (stock->intMagnet <= 0) {
        world().log().Line("No Magnets remaining.");
        return;
    }
    world().log().Line("Magnet active");
    stock->ModifyMagnet(-1);
    powerUps->GetMagnet();
}

void BasicGameplayUI::ActivateJectpack() {
    UIManager* stock = wallet();
    PowerUpsHandler* powerUps = PowerUpsHandler::instance(world()).get();
    if (!RunnerRunning(world()) || !stock || !powerUps) return;
    if (stock->intJetPack <= 0) {
        world().log().Line("No Jetpacks remaining.");
        return;
    }
    world().log().Line("Jetpack active");
    stock->ModifyJetPack(-1);
    powerUps->GetHover();
}

void BasicGameplayUI::Lose() {
    if (loseText) loseText->SetActive(true);
    GameOverUI* gameOver = GameOverUI::instance(world()).get();
    if (!gameOver) {
        // Without the panels the player would be stuck on a lost run: say so loudly.
        world().log().Error("The run scene has no GameOverUI: the lost run cannot end");
        return;
    }
    gameOver->TurnOn();
}

void BasicGameplayUI::LoadScene(int level) { world().LoadScene(level); }

}  // namespace qv
