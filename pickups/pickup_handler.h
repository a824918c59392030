#pragma once
// The run's shared power-up chance counter: 1 plus the coins laid out since
// the last power-up (forced coins not counted).

#include "platform/instances.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class PickupHandler : public Behaviour {
public:
    static const Ref<PickupHandler>& instance(const World& world) { return InstancesOf(world).Get<PickupHandler>(); }

    float powerUpChance = 1;

    // Tallies for the run report (not read by the game).
    int pickupsCollected = 0;
    int shieldsCollected = 0;
    int hoversCollected = 0;
    int magnetsCollected = 0;

    // Creation: registers the instance.
    void OnCreate() override { InstancesOf(world()).Set<PickupHandler>(this); }
    // Start-up: the counter starts the run at 1.
    void OnStart() override { powerUpChance = 1; }
};

}  // namespace qv
