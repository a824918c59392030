#pragma once
// The class-wide instances the game's classes register (PlayerMovement's
// `instance`, GameManager's `GMInstance`, ...) live in the world they serve,
// one slot per class, so that several worlds can run in one process without
// seeing each other's objects. A class reads its own as
// `PlayerMovement::instance(world())` and registers with
// `InstancesOf(world()).Set<PlayerMovement>(this)` in its creation handler.
//
// A slot holds a weak handle: it reads empty once its object is destroyed.
// The only state shared between worlds is the table that numbers the classes
// (a class's slot number is drawn once, thread-safely, and never changes).

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/ref.h"

namespace qv {

class World;

namespace detail {
size_t NextInstanceSlot();

template <class T>
size_t InstanceSlot() {
    static const size_t slot = NextInstanceSlot();
    return slot;
}
}  // namespace detail

class InstanceRegistry {
public:
    // The instance registered for T in this world; an empty handle when none was, or it is gone.
    template <class T>
    const Ref<T>& Get() const {
        const size_t slot = detail::InstanceSlot<T>();
        if (slot < slots_.size() && slots_[slot]) return static_cast<const Typed<T>&>(*slots_[slot]).handle;
        static const Ref<T> none;
        return none;
    }

    // Makes `instance` the one T of this world, in place of any earlier one.
    template <class T>
    void Set(const Ref<T>& instance) {
        const size_t slot = detail::InstanceSlot<T>();
        if (slot >= slots_.size()) slots_.resize(slot + 1);
        if (!slots_[slot]) slots_[slot] = std::make_unique<Typed<T>>();
        static_cast<Typed<T>&>(*slots_[slot]).handle = instance;
    }

private:
    struct Slot {
        virtual ~Slot() = default;
    };
    template <class T>
    struct Typed final : Slot {
        Ref<T> handle;
    };

    std::vector<std::unique_ptr<Slot>> slots_;
};

// The registry of a world, for headers that see World only as a declaration.
const InstanceRegistry& InstancesOf(const World& world);
InstanceRegistry& InstancesOf(World& world);

}  // namespace qv
