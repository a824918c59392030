#pragma once
// Shows the character the player chose and finds that model's hip bone.

#include <vector>

#include "platform/instances.h"
#include "platform/object.h"

namespace qv {

class PlayerModel : public Behaviour {
public:
    static const Ref<PlayerModel>& instance(const World& world) { return InstancesOf(world).Get<PlayerModel>(); }

    int modelToUse = 0;                // chosen character = saved key::kPlayerCharacter
    std::vector<Ref<GameObject>> models;  // one model per character index, children of the runner
    Ref<GameObject> Hips;              // root bone of the chosen model, or empty

    // Creation: registers, reads the choice, shows only the chosen model, finds its hips.
    void OnCreate() override;

    // The chosen model, or nullptr when the content gave none for it.
    GameObject* chosenModel() const;
};

}  // namespace qv
