#include "common/player_model.h"

#include <functional>
#include <string>

#include "common/object_names.h"
#include "common/saved_keys.h"
#include "platform/store.h"
#include "platform/world.h"

namespace qv {

namespace {

// Depth first, the model itself included: the first object named as the root bone.
GameObject* FindRootBone(GameObject& model) {
    if (model.name() == object_name::kRootBone) return &model;
    for (const auto& child : model.children())
        if (GameObject* bone = FindRootBone(*child)) return bone;
    return nullptr;
}

}  // namespace

void PlayerModel::OnCreate() {
    InstancesOf(world()).Set<PlayerModel>(this);
    modelToUse = world().store().GetInt(key::kPlayerCharacter);
    if (modelToUse < 0 || modelToUse >= static_cast<int>(models.size())) {
        // A saved number the content has no model for: show the first character
        // rather than an invisible runner.
        world().log().Warning("No character model for " + std::to_string(modelToUse) + ", showing 0",
                              gameObject().name());
        modelToUse = 0;
    }
    for (auto& model : models)
        if (model) model->SetActive(false);
    GameObject* chosen = chosenModel();
    if (!chosen) return;
    chosen->SetActive(true);
    Hips = FindRootBone(*chosen);
}

GameObject* PlayerModel::chosenModel() const {
    if (modelToUse < 0 || modelToUse >= static_cast<int>(models.size())) return nullptr;
    return models[static_cast<size_t>(modelToUse)].get();
}

}  // namespace qv
