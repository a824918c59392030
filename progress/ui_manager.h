#pragma once
// The menu manager's wallet: Bytes and the stock of revives, shields, magnets and hover packs,
// held in memory for the scene, shown, mirrored into the GameManager and written to the saved
// store at every change; the coin-shop purchases, the in-app pack purchases and the sound
// switches that save with the wallet. One per scene, beside the screens it leaves to
// MenuScreens and PauseAndScenes (screens/), which sit above the runner.

#include <array>
#include <cstdint>
#include <string>

#include "platform/audio.h"
#include "platform/instances.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/widgets.h"
#include "services/purchasing.h"

namespace qv {

class GameManager;

class UIManager : public Behaviour {
public:
    static const Ref<UIManager>& UIInstance(const World& world) { return InstancesOf(world).Get<UIManager>(); }
    // A loaded "cCoins" is held within this range.
    static constexpr std::int32_t kMaxLoadedCoins = 999999;

    Ref<Text> txtRevives;
    Ref<Text> txtPCoins;
    Ref<Text> txtCCoins;
    Ref<Text> txtShield;
    Ref<Text> txtMagnet;
    Ref<Text> txtJetpack;
    std::int32_t intrevives = 0;
    std::int32_t intpCoins = 0;
    std::int32_t intcCoins = 0;
    std::int32_t intJetPack = 0;
    std::int32_t intMagnet = 0;
    std::int32_t intShield = 0;
    Ref<GameManager> GMInstance;
    bool home = false;
    Ref<GameObject> lowCoinsWarning;
    // The pack buttons by product number (0 coins1000 ... 7 revive10); the purchase service's
    // active flag decides whether each can be pressed.
    std::array<Ref<Button>, 8> packButtons;
    // Sound switches: the mixer groups they set and the effects state shown ("On" / "Off").
    MixerGroup musicGroup = MixerGroup::Music;
    MixerGroup sfxGroup = MixerGroup::Effects;
    Ref<Text> sfxStateText;

    // Creation: hides the low-coins warning, starts the advertising service, registers the
    // instance, and names the purchases for timed calls.
    void OnCreate() override;
    // Start-up: time scale 1; home when the active scene is the menu scene (index 0).
    void OnStart() override;

    // Wallet
    // Loads wallet and stock from the store ("cCoins" clamped into 0..999999), then UpdateUI.
    void FirstLoadUIUpdate();
    // Shows the counts, mirrors them into the GameManager and saves them.
    void UpdateUI();
    // Writes the six wallet keys and the two mixer levels.
    void SaveUI();
    // Each adds mod (saturating at the 32-bit limits) and refreshes. ModifyPCoin changes Bytes.
    void ModifyCCoin(std::int32_t mod);
    void ModifyPCoin(std::int32_t mod);
    void ModifyRevives(std::int32_t mod);
    void ModifyShield(std::int32_t mod);
    void ModifyMagnet(std::int32_t mod);
    void ModifyJetPack(std::int32_t mod);

    // Coin shop: a wallet below the price shows the low-coins warning and buys nothing.
    void PurchaseMagnet();
    void PurchaseShield();
    void PurchaseJetPack();
    void PurchaseRevive();
    // The shop's back button: hides the low-coins warning.
    void OnShopBackButton();

    // In-app packs: with buy true, ask the purchase service for the pack.
    void Buy1000Coins(bool buy);
    void Buy10000Coins(bool buy);
    void Buy50000Coins(bool buy);
    void Buy100000Coins(bool buy);
    void Buy1Revive(bool buy);
    void Buy3Revive(bool buy);
    void Buy5Revive(bool buy);
    void Buy10Revive(bool buy);
    // The purchase service's answer: credits a successful consumable of the eight once.
    void BuyComplete(bool success, const std::string& message, const StoreProduct& product);

    // Sound switches (ui_manager_sound.cpp); a toggle that is on means the sound is off.
    // Music: -80 dB and the five switch songs muted, or -14 dB and unmuted; then SaveUI.
    void ToggleMusic(bool isOff);
    // Effects: -80 dB, "ButtonSound" muted and "Off", or 0 dB, unmuted and "On"; then SaveUI.
    void ToggleSfx(bool isOff);

    // Deletes every saved entry; values in memory stay and are written back by the next refresh.
    void OnResetButtonClicked();

private:
    bool BuyShopItem(std::int32_t& count, std::string_view item);
    void BuyProduct(std::string_view productName);
};

// Credits a bought pack to the scene's wallet, or, with no wallet in the scene (the scene changed
// while the purchase was open), straight into the saved store, so nothing paid for is lost.
void CreditPurchase(World& world, bool success, const std::string& message, const StoreProduct& product);

}  // namespace qv
