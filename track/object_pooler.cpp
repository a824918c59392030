/*
 * Creates every pooled object up front, switched off, and hands the objects out by tag in
 * rotation. OnCreate fills one queue per tag; SpawnFromPool takes the front object, places it and
 * puts it at the back. Callers get null for an unknown tag or an empty queue.
 */
#include "track/object_pooler.h"

#include "common/pooled_object.h"
#include "platform/world.h"

namespace qv {

void ObjectPooler::OnCreate() {
    InstancesOf(world()).Set<ObjectPooler>(this);
    poolDictionary.clear();
    for (const Pool& pool : pools) {
        // Pools that share a tag add to the same queue.
        std::deque<Ref<GameObject>>& queue = poolDictionary[pool.tag];
        for (int i = 0; i < pool.size; ++i) {
            GameObject& object = world().Create(pool.templateName, Vec3::Zero(), Quat::Identity());
            object.SetActive(false);
            queue.emplace_back(object);
        }
    }
}

GameObject* ObjectPooler::SpawnFromPool(const std::string& tag, const Vec3& position, const Quat& rotation,
                                        GameObject* parent) {
    auto found = poolDictionary.find(tag);
    if (found == poolDictionary.end()) {
        world().log().Warning("Pool with tag " + tag + " doesn't exist.", gameObject().name());
        return nullptr;
    }
    std::deque<Ref<GameObject>>& queue = found->second;
    // A pooled object destroyed by someone else cannot come round again.
    while (!queue.empty() && !queue.front()) queue.pop_front();
    if (queue.empty()) {
        world().log().Warning("Pool with tag " + tag + " has no objects left.", gameObject().name());
        return nullptr;
    }
    GameObject& object = *queue.front();
    queue.pop_front();

    object.SetActive(true);
    object.transform().SetPositionAndRotation(position, rotation);
    object.SetParent(parent, true);
    for (const auto& component : object.components())
        if (auto* pooled = dynamic_cast<IPooledObject*>(component.get())) {
            pooled->OnObjectSpawn();
            break;
        }

    // Queued again at once, while still in use: in a pool of 3, the fourth spawn returns the first
    // object, wherever it then stands.
    queue.emplace_back(object);
    return &object;
}

}  // namespace qv
