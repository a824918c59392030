// The wallet's in-app packs: the eight buy operations and the purchase service's answer.

#include "common/saved_keys.h"
#include "platform/store.h"
#include "platform/world.h"
#include "progress/saturating.h"
#include "progress/store_products.h"
#include "progress/ui_manager.h"

namespace qv {

// These eight names are the ones listed in kProducts, where the answer's product name is looked up
// to choose what to credit.
void UIManager::Buy1000Coins(bool buy) { if (buy) BuyProduct("coins1000"); }
void UIManager::Buy10000Coins(bool buy) { if (buy) BuyProduct("coins10000"); }
void UIManager::Buy50000Coins(bool buy) { if (buy) BuyProduct("coins50000"); }
void UIManager::Buy100000Coins(bool buy) { if (buy) BuyProduct("coins100000"); }
void UIManager::Buy1Revive(bool buy) { if (buy) BuyProduct("revive1"); }
void UIManager::Buy3Revive(bool buy) { if (buy) BuyProduct("revive3"); }
void UIManager::Buy5Revive(bool buy) { if (buy) BuyProduct("revive5"); }
void UIManager::Buy10Revive(bool buy) { if (buy) BuyProduct("revive10"); }

void UIManager::BuyProduct(std::string_view productName) {
    Purchasing* service = Purchasing::instance(world()).get();
    if (!service) {
        world().log().Error("Buy Product Failed:no purchase service");
        return;
    }
    // The answer may come after this scene has gone; it is credited all the same.
    World& gameWorld = world();
    // The callback captures the World and not this, because this manager may be gone when the
    // answer comes; the World must outlive the purchase. CreditPurchase then looks up whichever
    // wallet exists at that moment.
    service->Buy(std::string(productName), [&gameWorld](bool success, const std::string& message,
                                                        const StoreProduct& product) {
        CreditPurchase(gameWorld, success, message, product);
    });
}

void UIManager::BuyComplete(bool success, const std::string& message, const StoreProduct& product) {
    if (!success) {
        world().log().Error("Buy Product Failed:" + message);
        return;
    }
    // Products of another type, and names outside the eight, pass without a credit or a log line.
    if (product.type != ProductType::Consumable) return;
    const int number = ProductNumber(product.name);
    if (number < 0) return;
    // The table decides only which count grows; the amount is the answer's own product.value. With
    // 2 revives and a "revive3" of value 3, intrevives becomes 5.
    if (kProducts[static_cast<size_t>(number)].credit == ProductCredit::Bytes)
        intcCoins = SaturatingAdd(intcCoins, product.value);
    else
        intrevives = SaturatingAdd(intrevives, product.value);
    UpdateUI();
}

void CreditPurchase(World& world, bool success, const std::string& message, const StoreProduct& product) {
    if (UIManager* wallet = UIManager::UIInstance(world).get()) {
        wallet->BuyComplete(success, message, product);
        return;
    }
    if (!success) {
        world.log().Error("Buy Product Failed:" + message);
        return;
    }
    // The same tests as in BuyComplete; a change to the rules for crediting belongs in both
    // places.
    const int number = ProductNumber(product.name);
    if (product.type != ProductType::Consumable || number < 0) return;
    const std::string_view savedKey =
        kProducts[static_cast<size_t>(number)].credit == ProductCredit::Bytes ? key::kCoins : key::kRevives;
    Store& store = world.store();
    // With no wallet in memory, the sum is made on the saved value. FirstLoadUIUpdate reads the
    // same keys, so the next wallet to load includes the credit.
    store.SetInt(savedKey, SaturatingAdd(store.GetInt(savedKey), product.value));
}

}  // namespace qv
