#pragma once
// The object that carries the game's services across scene loads. Services hand their results
// back through Deliver, which runs them as zero-delay timed calls of this object: in the frame's
// timed-call step, after every per-frame handler, on the game thread, never inside a handler or
// a widget click, and even while the game is paused (a zero delay is due at once).

#include <functional>

#include "platform/instances.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class World;

class ServiceHost : public Behaviour {
public:
    static const Ref<ServiceHost>& instance(const World& world) { return InstancesOf(world).Get<ServiceHost>(); }

    // Creation: registers the instance.
    void OnCreate() override;

    // Queues a service result for the next timed-call step.
    void Deliver(std::function<void()> result);
};

// Queues a result on the world's service host; with none, the result is dropped and logged.
void DeliverServiceResult(World& world, std::function<void()> result);

}  // namespace qv
