#pragma once
// Tag-keyed pools of objects made in advance from one template each. Objects
// are handed out in a fixed rotation, whether or not they are still in use:
// an object comes round again after `size` further requests for its tag.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/instances.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class ObjectPooler : public Behaviour {
public:
    struct Pool {
        // Key under which the objects are handed out; unique in the list.
        std::string tag;
        // Template the pool's objects are made from.
        std::string templateName;
        // How many objects the pool holds (at least 1).
        int size = 1;
    };

    static const Ref<ObjectPooler>& instance(const World& world) { return InstancesOf(world).Get<ObjectPooler>(); }

    // Set with the scene.
    std::vector<Pool> pools;
    // Each tag's objects, the one handed out longest ago (or never) first; built at creation.
    std::map<std::string, std::deque<Ref<GameObject>>> poolDictionary;

    // Creation: registers the instance and fills every pool with inactive objects.
    void OnCreate() override;

    // Hands out the next object of the tag's pool: activated, placed at the world
    // position and rotation, made a child of parent (nullptr: top level) keeping
    // that placement, and told through IPooledObject. nullptr (and a warning) for
    // a tag no pool has.
    GameObject* SpawnFromPool(const std::string& tag, const Vec3& position, const Quat& rotation,
                              GameObject* parent);
};

}  // namespace qv
