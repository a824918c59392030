/*
 * Writes a log line when an object tagged as a pickup enters the trigger.
 */
#include "pickups/pickup_coins.h"

#include "common/tags.h"
#include "platform/world.h"

namespace qv {

void PickupCoins::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag(tag::kPickUp)) world().log().Line("PickUp");
}

}  // namespace qv
