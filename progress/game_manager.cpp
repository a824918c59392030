/*
 * Ties a scene's start-up together: it has the wallet loaded, then asks the purchase service for
 * its products. The answer arrives through a callback and sets which of the wallet's pack buttons
 * can be pressed.
 */
#include "progress/game_manager.h"

#include "platform/world.h"
#include "progress/store_products.h"
#include "progress/ui_manager.h"

namespace qv {

void GameManager::OnCreate() { InstancesOf(world()).Set<GameManager>(this); }

void GameManager::OnStart() {
    // A missing wallet is logged but does not stop the purchase service from starting.
    if (UIManager* wallet = UIInstance.get()) wallet->FirstLoadUIUpdate();
    else world().log().Error("GameManager has no UIManager: the wallet was not loaded", gameObject().name());
    Purchasing* service = Purchasing::instance(world()).get();
    if (!service) {
        world().log().Error("Error Occured:no purchase service");
        return;
    }
    // Held as a Ref, not a bare pointer, so an answer that comes after this object is gone is
    // dropped.
    Ref<GameManager> self(this);
    service->Initialize([self](bool success, const std::string& message, const std::vector<StoreProduct>& products) {
        if (GameManager* gm = self.get()) gm->InitComplete(success, message, products);
    });
}

void GameManager::InitComplete(bool success, const std::string& message, const std::vector<StoreProduct>& allProducts) {
    if (!success) {
        world().log().Line("Error Occured:" + message);
        return;
    }
    UIManager* wallet = UIInstance.get();
    if (!wallet) return;
    for (const StoreProduct& product : allProducts) {
        const int number = ProductNumber(product.name);
        // A product without a pack number has no button to set.
        if (number < 0) continue;
        if (Button* button = wallet->packButtons[static_cast<size_t>(number)].get()) button->interactable = product.active;
    }
}

}  // namespace qv
