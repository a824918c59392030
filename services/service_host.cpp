/*
 * Hands service results to the world's registered ServiceHost, which queues each as a zero-delay
 * timed call, so a caller's callback runs after the requesting call has returned.
 */
#include "services/service_host.h"

#include "platform/world.h"

namespace qv {

void ServiceHost::OnCreate() { InstancesOf(world()).Set<ServiceHost>(this); }

void ServiceHost::Deliver(std::function<void()> result) { Invoke(std::move(result), 0.0f); }

void DeliverServiceResult(World& world, std::function<void()> result) {
    if (ServiceHost* host = ServiceHost::instance(world).get()) {
        host->Deliver(std::move(result));
        return;
    }
    world.log().Error("No service host: a service result was dropped");
}

}  // namespace qv
