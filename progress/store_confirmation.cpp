/*
 * Takes a purchase from the item button to the wallet. CheckPurchase compares price and Bytes and
 * opens the box with an offer or a refusal, ConfirmPurchase remembers the item, and Yes hands it
 * to UIManager as a named operation. storeDisable is shown with both kinds of dialog and hidden by
 * CloseConfirmation, which also forgets the item. ShowPage works apart from this and switches the
 * shop's two pages.
 */
#include "progress/store_confirmation.h"

#include <string_view>

#include "platform/required.h"
#include "platform/world.h"
#include "progress/shop_prices.h"
#include "progress/ui_manager.h"
#include "services/localized_text.h"

namespace qv {

namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetShown(const Ref<Button>& button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

constexpr const char* kConfirmBuy =
    "Are you sure you want to buy <color=#FFC729>{amount} {items}</color> for <color=#FFC729>{price}</color> Bytes?";

// Replaces the first occurrence only and leaves a text without the placeholder as it is, so a
// translation may put the three placeholders in any order.
void Fill(std::string& text, std::string_view name, const std::string& value) {
    const size_t at = text.find(name);
    if (at != std::string::npos) text.replace(at, name.size(), value);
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
    // Exactly the price is enough: 1000 Bytes buy the magnets. Below it, the low-coins warning is
    // shown and the box is not opened; CantAfford serves a scene where no warning object is set.
    if (wallet->intcCoins >= item->price) {
        ConfirmPurchase(itemName, item->amount, item->price);
    } else if (wallet->lowCoinsWarning) {
        wallet->lowCoinsWarning->SetActive(true);
        return;
    } else {
        CantAfford();
    }
    SetShown(ConfirmationBox, true);
}

void StoreConfirmation::ConfirmPurchase(const std::string& itemName, int itemAmount, int itemPrice) {
    SetShown(storeDisable, true);
    itemToBuy = itemName;
    SetShown(button1, true);
    SetShown(button2, true);
    if (dialogue) {
        // For "Magnet" the word id is "MagnetsID" and the fallback "Magnets".
        const std::string items = WordText(world(), itemName + "sID", itemName + "s");
        std::string message = WordText(world(), "ConfirmBuyID", kConfirmBuy);
        Fill(message, "{amount}", std::to_string(itemAmount));
        Fill(message, "{items}", items);
        Fill(message, "{price}", std::to_string(itemPrice));
        dialogue->text = message;
    }
    SetCaption(button1, WordText(world(), "YesID", "Yes"));
    SetCaption(button2, WordText(world(), "NoID", "No"));
}

void StoreConfirmation::CantAfford() {
    SetShown(storeDisable, true);
    // button2, the "No" of an offer, becomes the single "Ok" button here; ConfirmPurchase shows
    // button1 again and sets both captions anew.
    SetShown(button2, true);
    SetShown(button1, false);
    if (dialogue) dialogue->text = WordText(world(), "CantAffordID", "Sorry. \n You dont have enough Bytes for this purchase.");
    SetCaption(button2, WordText(world(), "OkID", "Ok"));
}

void StoreConfirmation::Yes() {
    if (itemToBuy) {
        // The name must match an operation defined in UIManager::OnCreate, such as
        // "PurchaseMagnet". It is put together here, before CloseConfirmation clears itemToBuy.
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

void StoreConfirmation::SwapStore() { ShowPage(!currentStore); }

void StoreConfirmation::ShowPage(bool itemPage) {
    currentStore = itemPage;
    SetShown(itemStore, currentStore);
    SetShown(coinStore, !currentStore);
    if (swapStoresText)
        swapStoresText->text = currentStore ? WordText(world(), "BuyMoreBytesID", "Buy More Bytes") : WordText(world(), "BackID", "Back");
}

}  // namespace qv
