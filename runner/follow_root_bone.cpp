#include "runner/follow_root_bone.h"

#include "common/player_model.h"

namespace qv {

void FollowRootBone::OnAfterFrame() {
    PlayerModel* model = PlayerModel::instance(world()).get();
    if (!model || !model->Hips) return;
    transform().SetPosition(model->Hips->transform().position());
}

}  // namespace qv
