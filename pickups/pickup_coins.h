#pragma once
// Debug aid: logs each pickup that touches its object.

#include "platform/object.h"
#include "platform/physics.h"

namespace qv {

class PickupCoins : public Behaviour {
public:
    // Writes "PickUp" to the log when the other object is tagged "PickUp".
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace qv
