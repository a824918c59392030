#pragma once
// The in-app purchase service the game calls: start it (it lists the game's products) and buy a
// product by name. Results come back through the service host, never inside the call.

#include <functional>
#include <string>
#include <vector>

#include "platform/instances.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

enum class ProductType { Consumable, NonConsumable, Subscription };

// A product as the service knows it. value: the quantity it grants; active: it may be sold now.
struct StoreProduct {
    std::string name;
    ProductType type = ProductType::Consumable;
    int value = 0;
    bool active = true;
};

class Purchasing : public Behaviour {
public:
    static const Ref<Purchasing>& instance(const World& world) { return InstancesOf(world).Get<Purchasing>(); }
    using InitDone = std::function<void(bool success, const std::string& message,
                                        const std::vector<StoreProduct>& products)>;
    using BuyDone = std::function<void(bool success, const std::string& message, const StoreProduct& product)>;

    void OnCreate() override { InstancesOf(world()).Set<Purchasing>(this); }

    // The service's product list, read from the product list file at installation.
    std::vector<StoreProduct> products;
    // Why the product list could not be read; empty when it was. Initialisation then fails.
    std::string productListError;

    // Starts the service; done receives the product list.
    virtual void Initialize(InitDone done) = 0;
    // Buys one product; a cancelled or failed purchase reports failure.
    virtual void Buy(const std::string& productName, BuyDone done) = 0;

protected:
    // The product of that name, or nullptr.
    const StoreProduct* Find(const std::string& name) const;
    // Reports the list, or failure when it could not be read.
    void ReportProductList(InitDone done);
};

}  // namespace qv
