#pragma once
// The game manager: mirrors of the wallet, and the start of the purchase service. Its start-up
// loads the wallet of its scene's UIManager. One per scene.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/instances.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "services/purchasing.h"

namespace qv {

class UIManager;

class GameManager : public Behaviour {
public:
    static const Ref<GameManager>& GMInstance(const World& world) { return InstancesOf(world).Get<GameManager>(); }

    int EditorTargetFramerate = 60;
    std::int32_t revives = 0;
    std::int32_t pCoins = 0;
    std::int32_t cCoins = 0;
    Ref<UIManager> UIInstance;

    // Creation: registers the instance.
    void OnCreate() override;
    // Start-up: loads the wallet, then initialises the purchase service.
    void OnStart() override;

    // The purchase service's product list. Starts no purchase: a listed product's active flag
    // only decides whether its pack button can be pressed.
    void InitComplete(bool success, const std::string& message, const std::vector<StoreProduct>& allProducts);
};

}  // namespace qv
