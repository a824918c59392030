// Recycled storage: a destroyed object or component leaves its memory, its
// lifetime token (at a new generation) and, for objects, the buffers of its
// lists, for the next one made. A run lays and removes the same kinds of
// chunk again and again, so after the first few it builds them without the heap.
//
// Kept memory is poisoned for the address sanitizer until it is handed out
// again, oldest first and never in the frame it was kept in, so a stale
// pointer to a destroyed object still faults there for as long as it can.

#include <new>

#include "platform/assert.h"
#include "platform/detail/asan_poison.h"
#include "platform/world.h"

namespace qv {

World::ParkedComponents& World::ParkedOfClass(const std::type_info& type, size_t size) {
    // One class has one size, so storage of the same class always fits.
    if (auto known = parkedClassAt_.find(&type); known != parkedClassAt_.end())
        return parkedComponents_[known->second];
    // A class seen through another type_info object (another part of the
    // binary) is still the same class: compare names before adding an entry.
    size_t at = 0;
    while (at < parkedComponents_.size() && *parkedComponents_[at].type != type) ++at;
    if (at == parkedComponents_.size()) parkedComponents_.push_back({&type, size, {}});
    parkedClassAt_.emplace(&type, at);
    return parkedComponents_[at];
}

ComponentStorage World::TakeComponentStorage(const std::type_info& type, size_t size) {
    ParkedComponents& parked = ParkedOfClass(type, size);
    ComponentStorage storage;
    if (!parked.free.Take(framesEnded_, storage)) return {::operator new(size), nullptr};
    detail::UnpoisonStorage(storage.memory, parked.size);
    return storage;
}

void World::RetireComponent(std::unique_ptr<Component> component) {
    const std::type_info& type = typeid(*component);
    Component* raw = component.release();
    // A component with several bases may not start where its storage does.
    void* memory = dynamic_cast<void*>(raw);
    ComponentStorage storage{memory, raw->RetireLifetime()};
    raw->~Component();
    // Every component was made by AddComponent, which made its class's entry.
    ParkedComponents& parked = ParkedOfClass(type, 0);
    QV_ASSERT(parked.size > 0, "a component not made by AddComponent was destroyed");
    detail::PoisonStorage(memory, parked.size);
    parked.free.Park(std::move(storage), KeptAt());
}

void World::Retire(std::unique_ptr<GameObject> object) {
    if (WaitWhole(object)) return;
    GameObject& o = *object;
    for (auto& child : o.children_) Retire(std::move(child));
    o.children_.clear();
    while (!o.components_.empty()) {
        std::unique_ptr<Component> component = std::move(o.components_.back());
        o.components_.pop_back();
        RetireComponent(std::move(component));
    }
    IndexTag(o, o.tag_, kUntagged);
    o.tag_ = kUntagged;
    if (typeid(o) != typeid(GameObject)) return;  // not ours to recycle: the handle frees it

    ParkedObject parked;
    parked.token = o.RetireLifetime();
    parked.children = std::move(o.children_);
    parked.components = std::move(o.components_);
    parked.name = std::move(o.name_);
    GameObject* raw = object.release();
    raw->~GameObject();
    parked.memory = raw;
    detail::PoisonStorage(raw, sizeof(GameObject));
    parkedObjects_.Park(std::move(parked), KeptAt());
}

namespace {
// Swaps a full list for a larger spare buffer (moving the entries over within
// its capacity), so the list grows without the heap.
template <class Entry, class Parked, class Spare>
void TakeLargerSpare(std::vector<Entry>& list, ReuseQueue<Parked>& parkedObjects, Spare spareOf) {
    if (list.size() < list.capacity()) return;
    // The first larger one is taken: searching on past it walks every kept object.
    Parked* parked = parkedObjects.FindFirst(
        [&](Parked& p) { return spareOf(p).capacity() > list.capacity(); });
    if (parked == nullptr) return;
    std::vector<Entry>& spare = spareOf(*parked);
    for (Entry& entry : list) spare.push_back(std::move(entry));
    list.clear();
    list.swap(spare);
}
}  // namespace

void World::RoomForOneMore(std::vector<std::unique_ptr<GameObject>>& children) {
    TakeLargerSpare(children, parkedObjects_, [](ParkedObject& p) -> auto& { return p.children; });
}

void World::RoomForOneMore(std::vector<std::unique_ptr<Component>>& components) {
    TakeLargerSpare(components, parkedObjects_, [](ParkedObject& p) -> auto& { return p.components; });
}

void World::RoomForName(std::string& name, size_t length) {
    if (length <= name.capacity()) return;
    ParkedObject* parked =
        parkedObjects_.FindFirst([&](ParkedObject& p) { return p.name.capacity() >= length; });
    if (parked != nullptr) name.swap(parked->name);
}

void World::FreeRecycledStorage() {
    FreeWaitingTrees();
    parkedObjects_.ForEach([](ParkedObject& parked) {
        detail::UnpoisonStorage(parked.memory, sizeof(GameObject));
        ::operator delete(parked.memory);
    });
    parkedObjects_.Clear();
    for (ParkedComponents& parked : parkedComponents_) {
        parked.free.ForEach([&](ComponentStorage& storage) {
            detail::UnpoisonStorage(storage.memory, parked.size);
            ::operator delete(storage.memory);
        });
        parked.free.Clear();
    }
    parkedComponents_.clear();
    parkedClassAt_.clear();
}

}  // namespace qv
