// Recycled storage: a destroyed object or component leaves its memory, its
// lifetime token (at a new generation) and, for objects, the buffers of its
// lists, for the next one made. A run lays and removes the same kinds of
// chunk again and again, so after the first few it builds them without the heap.

#include "platform/world.h"

namespace qv {

ComponentStorage World::TakeComponentStorage(const std::type_info& type, size_t size) {
    // One class has one size, so storage of the same class always fits.
    for (ParkedComponents& parked : parkedComponents_) {
        if (*parked.type != type || parked.free.empty()) continue;
        ComponentStorage storage = std::move(parked.free.back());
        parked.free.pop_back();
        return storage;
    }
    return {::operator new(size), nullptr};
}

void World::RetireComponent(std::unique_ptr<Component> component) {
    const std::type_info& type = typeid(*component);
    Component* raw = component.release();
    // A component with several bases may not start where its storage does.
    void* memory = dynamic_cast<void*>(raw);
    ComponentStorage storage{memory, raw->RetireLifetime()};
    raw->~Component();
    for (ParkedComponents& parked : parkedComponents_) {
        if (*parked.type != type) continue;
        parked.free.push_back(std::move(storage));
        return;
    }
    parkedComponents_.push_back({&type, {}});
    parkedComponents_.back().free.push_back(std::move(storage));
}

void World::Retire(std::unique_ptr<GameObject> object) {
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
    parkedObjects_.push_back(std::move(parked));
}

namespace {
// Swaps a full list for a larger spare buffer (moving the entries over within
// its capacity), so the list grows without the heap.
template <class Entry, class Parked, class Spare>
void TakeLargerSpare(std::vector<Entry>& list, std::vector<Parked>& parkedObjects, Spare spareOf) {
    if (list.size() < list.capacity()) return;
    for (Parked& parked : parkedObjects) {
        std::vector<Entry>& spare = spareOf(parked);
        if (spare.capacity() <= list.capacity()) continue;
        for (Entry& entry : list) spare.push_back(std::move(entry));
        list.clear();
        list.swap(spare);
        return;
    }
}
}  // namespace

void World::RoomForOneMore(std::vector<std::unique_ptr<GameObject>>& children) {
    TakeLargerSpare(children, parkedObjects_, [](ParkedObject& p) -> auto& { return p.children; });
}

void World::RoomForOneMore(std::vector<std::unique_ptr<Component>>& components) {
    TakeLargerSpare(components, parkedObjects_, [](ParkedObject& p) -> auto& { return p.components; });
}

void World::FreeRecycledStorage() {
    for (ParkedObject& parked : parkedObjects_) ::operator delete(parked.memory, sizeof(GameObject));
    parkedObjects_.clear();
    for (ParkedComponents& parked : parkedComponents_)
        for (ComponentStorage& storage : parked.free) ::operator delete(storage.memory);
    parkedComponents_.clear();
}

}  // namespace qv
