#pragma once
// The menu manager's wallet: Bytes and the stock of revives, shields, magnets and hover packs,
// held in memory for the scene, shown, mirrored into the GameManager and written to the saved
// store at every change; the coin-shop purchases and the in-app pack purchases. One per scene.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/instances.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/widgets.h"
#include "services/purchasing.h"

namespace qv {

class GameManager;
class Animator;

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
    Ref<GameObject> cnvSplash;
    // The pack buttons by product number (0 coins1000 ... 7 revive10); the purchase service's
    // active flag decides whether each can be pressed.
    std::array<Ref<Button>, 8> packButtons;
    // Sound switches: the mixer groups they set and the effects state shown ("On" / "Off").
    MixerGroup musicGroup = MixerGroup::Music;
    MixerGroup sfxGroup = MixerGroup::Effects;
    Ref<Text> sfxStateText;

    // --- Menu screens: menus, score tabs, saved choices, canvas slides (ui_manager_menus.cpp) ---
    Ref<GameObject> cnvHome;
    // The menus the menu toggles switch; entry 0 is the default menu.
    std::vector<Ref<GameObject>> menus;
    Ref<GameObject> scoresButtons;
    Ref<GameObject> scoresLocal;
    Ref<GameObject> scoresFriends;
    Ref<GameObject> scoresWorld;
    // The camera that shows the chosen character on the home screen.
    Ref<GameObject> characterCamera;
    // Start-up steps of the menu scene: the local-scores tab, the default menu, the character's name.
    void MenuStartUp();
    // Per frame: the character camera is on only while the home canvas shows alone.
    void UpdateCharacterCamera();
    // Hides every menu; state false shows entry 0 only; menu 4 also shows the bottom bar's fourth
    // button and opens the shop on its item page; menu 1 comes with entry 0.
    void MenuToggles(bool state, int menu);
    // Shows the tab's content: 0 local scores, 1 achievements, 2 the world board (1 and 2 open
    // the game service's screens).
    void SwapScoreRegion(int region);
    // Saves "PlayerCharacter".
    void CharSelect(int charNum);
    // Saves "Song" as a whole number.
    void SongSelect(int songNum);
    // Saves under "Song" a random whole number 0 to 9 as text.
    void RandomSong();
    // Animator triggers "Left", "Center", "Right" and the bool "Opened" of a sliding canvas.
    void MoveLeft(Animator& toLeft);
    void MoveCenter(Animator& toCenter);
    void MoveRight(Animator& toRight);
    void CanvasSwapFrom(Animator& from);
    void CanvasSwapTo(Animator& to);
    // Hides the splash at once and shows the home screen's character panel.
    void CloseStartCanvasThreeSeconds();
    // Hides the low-coins warning.
    void OnShopBackButton();
    // Ends the application after this frame.
    void Quit();
    // --- end of menu screens ---

    // Creation: hides the low-coins warning, starts the advertising service, registers the
    // instance, shows the splash, and names the purchases for timed calls.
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

    // --- Run screens: pause, settings and scene changes (ui_manager_run_screens.cpp) ---
    Ref<GameObject> cnvPause;
    Ref<GameObject> cnvSettings;
    Ref<GameObject> cnvLoading;
    // A load of the run scene was asked for; the loading canvas shows while it is set.
    bool loadScene = false;
    // Per frame: the loading canvas is active exactly while loadScene is set.
    void OnFrame() override;
    // Shows or hides the pause canvas; time scale 0 while paused, 1 after; the runner's
    // gamePaused follows.
    void PauseGame(bool paused);
    // Flips the settings canvas and sets its music and effects toggles from the saved levels.
    void MenuSettings();
    // Time scale 1; shows the loading canvas from the next frame, which loads the run scene.
    void LoadLevel();
    // Loads the run scene at once; time scale 1.
    void OnSceneLoad();
    // Time scale 1; loads the menu scene.
    void QuitToMenu();
    // Whether the run is paused by PauseGame.
    bool paused() const { return cnvPause && cnvPause->activeSelf(); }
    // --- end of run screens ---

private:
    bool BuyShopItem(std::int32_t& count, std::string_view item);
    void BuyProduct(std::string_view productName);
};

// Credits a bought pack to the scene's wallet, or, with no wallet in the scene (the scene changed
// while the purchase was open), straight into the saved store, so nothing paid for is lost.
void CreditPurchase(World& world, bool success, const std::string& message, const StoreProduct& product);

}  // namespace qv
