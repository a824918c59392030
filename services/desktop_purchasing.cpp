/*
 * Runs a purchase as a dialog that the player confirms or cancels. Buy stores the product and
 * callback and opens the dialog; Confirm and Cancel both end in Finish, which closes it and posts
 * the outcome through the service host. One purchase can be pending at a time: while open_ is
 * true, product_ and done_ belong to it.
 */
#include "services/desktop_purchasing.h"

#include "common/ui_palette.h"
#include "platform/world.h"
#include "services/overlay_widgets.h"
#include "services/service_host.h"
#include "services/localized_text.h"

namespace qv {

void DesktopPurchasing::OnCreate() {
    Purchasing::OnCreate();
    GameObject& overlay = MakeOverlay(gameObject(), "TestStoreOverlay", Color{0, 0, 0, 0.7f}, [this] { Cancel(); });
    GameObject& dialog = AddPanel(overlay, "Dialog", {0.5f, 0.5f}, {900, 700}, palette::kRowColour);
    Localize(AddLabel(dialog, "Title", "TEST STORE", {0.5f, 0.86f}, {860, 120}, 72), "TestStoreID").color = palette::kGold;
    Localize(AddLabel(dialog, "Notice", "No real money is charged", {0.5f, 0.72f}, {860, 80}, 40), "NoMoneyID");
    productText_ = AddLabel(dialog, "Product", "", {0.5f, 0.52f}, {860, 140}, 52);
    Localize(AddButton(dialog, "Buy", "Buy", {0.28f, 0.16f}, {340, 140}, palette::kGreen, [this] { Confirm(); }), "BuyID");
    Localize(AddButton(dialog, "Cancel", "Cancel", {0.72f, 0.16f}, {340, 140}, palette::kRed, [this] { Cancel(); }), "CancelID");
    overlay_ = overlay;
}

void DesktopPurchasing::Buy(const std::string& productName, BuyDone done) {
    const StoreProduct* found = Find(productName);
    // Without a callback nobody could receive the product, so no dialog opens.
    if (!done) return;
    // A refused request leaves the open dialog and its callback untouched. Its own callback gets a
    // placeholder product that carries the requested name and a value of 0.
    if (open_ || !found) {
        StoreProduct unknown{productName, ProductType::Consumable, 0, false};
        const std::string message = open_ ? "another purchase is open" : "unknown product " + productName;
        DeliverServiceResult(world(), [done = std::move(done), message, unknown] { done(false, message, unknown); });
        return;
    }
    // A copy, so the pending purchase does not depend on the product list staying unchanged until
    // the player answers.
    product_ = *found;
    done_ = std::move(done);
    open_ = true;
    // What the player gets, as the shop names it, not the product's id: "10000 Bytes".
    if (Text* text = productText_.get()) {
        const bool coins = product_.name.starts_with("coins");
        // Names starting with "coins" are counted in Bytes; for the others the value picks the
        // word, so 1 gives "1 Revive" and 3 gives "3 Revives".
        const std::string what = coins ? WordText(world(), "BytesID", "Bytes")
                                 : product_.value == 1 ? WordText(world(), "ReviveID", "Revive")
                                                       : WordText(world(), "RevivesID", "Revives");
        text->text = std::to_string(product_.value) + " " + what;
    }
    if (overlay_) overlay_->SetActive(true);
}

void DesktopPurchasing::Confirm() { Finish(true, "Purchased " + product_.name + " in the test store"); }

void DesktopPurchasing::Cancel() { Finish(false, "cancelled by the player"); }

void DesktopPurchasing::Finish(bool success, const std::string& message) {
    // The first answer wins: a second press, or a Cancel with no dialog open, does nothing, so the
    // callback is posted once per purchase.
    if (!open_) return;
    open_ = false;
    if (overlay_) overlay_->SetActive(false);
    // The lambda owns the callback and a copy of the product, so a new Buy may overwrite the
    // members before the result is delivered.
    DeliverServiceResult(world(), [done = std::move(done_), success, message, product = product_] {
        done(success, message, product);
    });
    done_ = nullptr;
}

}  // namespace qv
