#include "progress/store_confirmation.h"

#include "platform/required.h"
#include "platform/world.h"
#include "progress/shop_prices.h"
#include "progress/ui_manager.h"

namespace qv {

namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetShown(const Ref<Button>& button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

void SetCaption(const Ref<Button>& button, const std::string& caption) {
    if (!button) return;
    if (Text* text = button->gameObject().GetComponentInChildren<Text>(true)) text->text = caption;
}

}  // namespace

void StoreConfirmation::OnCreate() {
    InstancesOf(world()).Set<StoreConfirmation>(this);
    SetShown(ConfirmationBox, false);
}

void StoreConfirmation::CheckPurchase(const std::string& itemName) {
    const ShopItem* item = FindShopItem(itemName);
    UIManager* wallet = UIManager::UIInstance(world()).get();
    if (!item || !wallet) {
        world().log().Error("No shop item named " + itemName, gameObject().name());
        return;
    }
    if (wallet->intcCoins >= item->price) ConfirmPurchase(itemName, item->amount, item->price);
    else CantAfford();
    SetShown(ConfirmationBox, true);
}

void StoreConfirmation::ConfirmPurchase(const std::string& itemName, int itemAmount, int itemPrice) {
    SetShown(storeDisable, true);
    itemToBuy = itemName;
    SetShown(button1, true);
    SetShown(button2, true);
    if (dialogue)
        dialogue->text = "Are you sure you want to buy <color=#FFC729>" + std::to_string(itemAmount) + " " + itemName +
                         "s </color> for <color=#FFC729>" + std::to_string(itemPrice) + "</color> Bytes?";
    SetCaption(button1, "Yes");
    SetCaption(button2, "No");
}

void StoreConfirmation::CantAfford() {
    SetShown(storeDisable, true);
    SetShown(button2, true);
    SetShown(button1, false);
    if (dialogue) dialogue->text = "Sorry. \n You dont have enough Bytes for this purchase.";
    SetCaption(button2, "Ok");
}

void StoreConfirmation::Yes() {
    if (itemToBuy) {
        if (UIManager* wallet = Required(*this, UIManager::UIInstance(world()), "UIManager")) wallet->Invoke("Purchase" + *itemToBuy, 0);
    } else {
        world().log().Line("failed to purchace. Item name failed.");
    }
    CloseConfirmation();
}

void StoreConfirmation::CloseConfirmation() {
    SetShown(storeDisable, false);
    itemToBuy.reset();
    SetShown(ConfirmationBox, false);
}

void StoreConfirmation::SwapStore() {
    currentStore = !currentStore;
    SetShown(itemStore, currentStore);
    SetShown(coinStore, !currentStore);
    if (swapStoresText) swapStoresText->text = currentStore ? "Buy More Bytes" : "Back";
}

}  // namespace qv
