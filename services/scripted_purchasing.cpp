/*
 * Records each request and queues the scripted answer.
 */
#include "services/scripted_purchasing.h"

#include "services/service_host.h"

namespace qv {

void ScriptedPurchasing::Initialize(InitDone done) {
    ++initializeRequests;
    // Without a callback there is nothing to fail, and ReportProductList returns at once.
    if (script == PurchaseScript::Fail && done) {
        DeliverServiceResult(world(), [done = std::move(done)] { done(false, "store unreachable (scripted)", {}); });
        return;
    }
    ReportProductList(std::move(done));
}

void ScriptedPurchasing::Buy(const std::string& productName, BuyDone done) {
    buyRequests.push_back(productName);
    if (!done) return;
    const StoreProduct* found = Find(productName);
    // An unknown name still gets a product to report: that name, value 0, inactive. Copying also
    // frees the queued call from the pointer into products.
    StoreProduct product = found ? *found : StoreProduct{productName, ProductType::Consumable, 0, false};
    bool ok = false;
    std::string message;
    // An unknown product is reported as such whatever the script says.
    if (!found) message = "unknown product " + productName;
    else if (script == PurchaseScript::Fail) message = "payment declined (scripted)";
    else if (script == PurchaseScript::Cancel) message = "cancelled by the player";
    else ok = true;
    if (ok) message = "Purchased " + productName;
    DeliverServiceResult(world(), [done = std::move(done), ok, message, product] { done(ok, message, product); });
}

}  // namespace qv
