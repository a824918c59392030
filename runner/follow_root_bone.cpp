/*
 * Copies the hip bone's position, not its rotation, onto this object, which stays put while there
 * is no hip bone.
 */
#include "runner/follow_root_bone.h"

#include "common/player_model.h"
#include "platform/required.h"

namespace qv {

void FollowRootBone::OnAfterFrame() {
    PlayerModel* model = Required(*this, PlayerModel::instance(world()), "PlayerModel (the character models)");
    if (!model || !model->Hips) return;
    transform().SetPosition(model->Hips->transform().position());
}

}  // namespace qv
