/*
 * Numbers the classes from one process-wide counter and hands out a world's registry.
 */
#include "platform/instances.h"

#include <atomic>

#include "platform/world.h"

namespace qv {

namespace detail {
size_t NextInstanceSlot() {
    static std::atomic<size_t> next{0};
    // Relaxed order is enough, as just the number must be unique.
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace detail

const InstanceRegistry& InstancesOf(const World& world) { return world.instances(); }
InstanceRegistry& InstancesOf(World& world) { return world.instances(); }

}  // namespace qv
