/*
 * Keeps the wallet's counts in memory and pushes them outward at each change: a modify or purchase
 * method alters a field, then UpdateUI writes the labels, copies revives and both coin counts to
 * the GameManager and calls SaveUI. FirstLoadUIUpdate brings the saved counts in. It has to run
 * before the first change, because SaveUI writes all six counts and the fields start at 0, which
 * would replace the saved values.
 */
#include "progress/ui_manager.h"

#include <algorithm>

#include "common/saved_keys.h"
#include "platform/store.h"
#include "platform/world.h"
#include "progress/game_manager.h"
#include "progress/saturating.h"
#include "progress/shop_prices.h"
#include "services/advertising.h"

namespace qv {

namespace {

void Show(const Ref<Text>& text, std::int32_t value) {
    if (Text* t = text.get()) t->text = std::to_string(value);
}

void SetObjectActive(const Ref<Text>& text, bool active) {
    if (Text* t = text.get()) t->gameObject().SetActive(active);
}

// Gives a mixer level in whole decibels: -14.7 becomes -14, not -15.
std::int32_t MixerLevel(World& world, const char* name) {
    float decibels = 0;
    world.audio().mixer().GetFloat(name, decibels);
    // Truncated toward zero, held in range so the cast is defined.
    return static_cast<std::int32_t>(std::clamp(decibels, -1.0e9f, 1.0e9f));
}

}  // namespace

void UIManager::OnCreate() {
    if (lowCoinsWarning) lowCoinsWarning->SetActive(false);
    if (Advertising* ads = Advertising::instance(world()).get()) ads->Initialize();
    else world().log().Error("No advertising service to initialise");
    InstancesOf(world()).Set<UIManager>(this);
    // StoreConfirmation::Yes builds these names from "Purchase" and the item's name in kShopItems,
    // so a new shop item needs an operation here too.
    DefineOperation("PurchaseMagnet", [this] { PurchaseMagnet(); });
    DefineOperation("PurchaseShield", [this] { PurchaseShield(); });
    DefineOperation("PurchaseJetPack", [this] { PurchaseJetPack(); });
    DefineOperation("PurchaseRevive", [this] { PurchaseRevive(); });
}

void UIManager::OnStart() {
    world().time().SetTimeScale(1);
    // UpdateUI writes the revive and Bytes labels only while this is set.
    home = world().activeScene().buildIndex() == 0;
}

void UIManager::FirstLoadUIUpdate() {
    const Store& store = world().store();
    intrevives = store.GetInt(key::kRevives);
    intpCoins = store.GetInt(key::kPCoins);
    // Only Bytes are held in range: a saved 1500000 loads as 999999 and a saved -50 as 0, and
    // UpdateUI below saves the corrected value. The limit applies at loading alone; ModifyCCoin
    // can go past it, up to the 32-bit maximum.
    intcCoins = std::clamp(store.GetInt(key::kCoins), 0, kMaxLoadedCoins);
    intShield = store.GetInt(key::kShield);
    intMagnet = store.GetInt(key::kMagnet);
    intJetPack = store.GetInt(key::kJetPack);
    UpdateUI();
}

void UIManager::UpdateUI() {
    if (home) {
        Show(txtRevives, intrevives);
        Show(txtCCoins, intcCoins);
    }
    SetObjectActive(txtShield, intShield > 0);
    Show(txtShield, intShield);
    // The magnet label is hidden whatever the stock, while the shield and jet pack labels appear
    // from a count of 1.
    SetObjectActive(txtMagnet, false);
    Show(txtMagnet, intMagnet);
    SetObjectActive(txtJetpack, intJetPack > 0);
    Show(txtJetpack, intJetPack);
    // The copy goes one way: whatever these three GameManager fields held is overwritten at each
    // refresh.
    if (GameManager* gm = GMInstance.get()) {
        gm->revives = intrevives;
        gm->pCoins = intpCoins;
        gm->cCoins = intcCoins;
    }
    SaveUI();
}

void UIManager::SaveUI() {
    Store& store = world().store();
    store.SetInt(key::kShield, intShield);
    store.SetInt(key::kMagnet, intMagnet);
    store.SetInt(key::kJetPack, intJetPack);
    store.SetInt(key::kRevives, intrevives);
    store.SetInt(key::kPCoins, intpCoins);
    store.SetInt(key::kCoins, intcCoins);
    store.SetInt(key::kMusicVolume, MixerLevel(world(), "musicVolume"));
    store.SetInt(key::kSfxVolume, MixerLevel(world(), "sfxVolume"));
}

void UIManager::ModifyCCoin(std::int32_t mod) {
    intcCoins = SaturatingAdd(intcCoins, mod);
    UpdateUI();
}

// The second counter is never changed: its operation adds to the Bytes wallet.
void UIManager::ModifyPCoin(std::int32_t mod) { ModifyCCoin(mod); }

void UIManager::ModifyRevives(std::int32_t mod) {
    intrevives = SaturatingAdd(intrevives, mod);
    UpdateUI();
}

void UIManager::ModifyShield(std::int32_t mod) {
    intShield = SaturatingAdd(intShield, mod);
    UpdateUI();
}

void UIManager::ModifyMagnet(std::int32_t mod) {
    intMagnet = SaturatingAdd(intMagnet, mod);
    UpdateUI();
}

void UIManager::ModifyJetPack(std::int32_t mod) {
    intJetPack = SaturatingAdd(intJetPack, mod);
    UpdateUI();
}

// count is the stock field itself, and item must be a name in kShopItems. The price is tested here
// again because a confirmed purchase runs as a timed call, after the dialog's own test. With 1200
// Bytes and 2 magnets, buying magnets leaves 7 magnets and 200 Bytes; with 999 Bytes both counts
// stay.
bool UIManager::BuyShopItem(std::int32_t& count, std::string_view item) {
    const ShopItem* shop = FindShopItem(item);
    // A wallet holding exactly the price buys, as the confirmation dialog offers it.
    if (intcCoins < shop->price) {
        if (lowCoinsWarning) lowCoinsWarning->SetActive(true);
        return false;
    }
    count = SaturatingAdd(count, shop->amount);
    UpdateUI();
    intcCoins = SaturatingAdd(intcCoins, -shop->price);
    UpdateUI();
    return true;
}

void UIManager::PurchaseMagnet() { BuyShopItem(intMagnet, "Magnet"); }
void UIManager::PurchaseShield() { BuyShopItem(intShield, "Shield"); }
void UIManager::PurchaseJetPack() { BuyShopItem(intJetPack, "JetPack"); }
void UIManager::PurchaseRevive() {
    BuyShopItem(intrevives, "Revive");
    UpdateUI();
}

void UIManager::OnShopBackButton() {
    if (lowCoinsWarning && lowCoinsWarning->activeSelf()) lowCoinsWarning->SetActive(false);
}

void UIManager::OnResetButtonClicked() { world().store().DeleteAll(); }

}  // namespace qv
