#pragma once
// The coin shop's confirmation dialog, and the switch between the shop's item page and its
// coin-pack page. The dialog offers an item's real amount and price and checks the wallet
// against that price; the purchase confirmed is then run by a timed call, after the dialog closed.

#include <optional>
#include <string>

#include "platform/instances.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/widgets.h"

namespace qv {

class StoreConfirmation : public Behaviour {
public:
    static const Ref<StoreConfirmation>& instance(const World& world) { return InstancesOf(world).Get<StoreConfirmation>(); }

    Ref<GameObject> ConfirmationBox;
    Ref<GameObject> storeDisable;
    Ref<Text> dialogue;
    Ref<Button> button1;
    Ref<Button> button2;
    Ref<Text> swapStoresText;
    bool currentStore = true;  // the item page is shown
    Ref<GameObject> itemStore;
    Ref<GameObject> coinStore;

    // Creation: registers the instance and hides the dialog box.
    void OnCreate() override;

    // Entry of the shop's item buttons: "Magnet", "Shield", "JetPack" or "Revive". A wallet short
    // of the price shows the shop's low-coins warning, with its way to the packs.
    void CheckPurchase(const std::string& itemName);
    void ConfirmPurchase(const std::string& itemName, int itemAmount, int itemPrice);
    void CantAfford();
    void Yes();
    void CloseConfirmation();
    void SwapStore();
    // Shows the item page (true) or the coin-pack page, with the page button's caption to match:
    // however the shop was left, it opens again with a caption that says what a press does.
    void ShowPage(bool itemPage);

    // The item the open dialog offers; empty when closed or after CantAfford.
    const std::optional<std::string>& itemOffered() const { return itemToBuy; }

private:
    std::optional<std::string> itemToBuy;
};

}  // namespace qv
