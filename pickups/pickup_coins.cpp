#include "pickups/pickup_coins.h"

#include "platform/world.h"

namespace qv {

void PickupCoins::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("PickUp")) world().log().Line("PickUp");
}

}  // namespace qv
