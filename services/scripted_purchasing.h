#pragma once
// Purchases that answer as a script says, for headless runs and tests: every purchase succeeds
// (Ok), fails (Fail, and initialisation fails too), or is cancelled by the player (Cancel).

#include "services/purchasing.h"

namespace qv {

enum class PurchaseScript { Ok, Fail, Cancel };

class ScriptedPurchasing : public Purchasing {
public:
    PurchaseScript script = PurchaseScript::Ok;
    // What the game asked for, for tests.
    int initializeRequests = 0;
    std::vector<std::string> buyRequests;

    void Initialize(InitDone done) override;
    void Buy(const std::string& productName, BuyDone done) override;
};

}  // namespace qv
