#pragma once
// Puts the game's services on one object that survives scene loads: the desktop stand-ins a
// player can see and use, or the scripted forms for headless runs and tests.

#include <string>
#include <vector>

#include "services/purchasing.h"
#include "services/scripted_advertising.h"
#include "services/scripted_purchasing.h"

namespace qv {

class World;
class GameObject;

enum class ServiceForm { Desktop, Scripted };

struct ServiceSetup {
    ServiceForm form = ServiceForm::Scripted;
    AdScript ads = AdScript::Complete;
    PurchaseScript purchases = PurchaseScript::Ok;
    bool signInSucceeds = true;
    std::vector<StoreProduct> products;
    std::string productListError;  // non-empty: the list could not be read
};

inline constexpr const char* kServicesObjectName = "Services";

// Creates the services once; a second call keeps the first ones and returns their object.
GameObject& InstallServices(World& world, const ServiceSetup& setup);
// Installs the scripted services with their defaults unless services are installed.
void EnsureServices(World& world);

}  // namespace qv
