/*
 * Puts the rig on its target at start-up, then each frame takes the runner's heading at a fixed
 * pitch and damps its position toward the target. The two halves are independent, so a rig without
 * a runner still glides and one without a target still turns.
 */
#include "runner/camera_control.h"

#include "platform/required.h"
#include "platform/world.h"
#include "runner/player_movement.h"

namespace qv {

void CameraControl::OnStart() {
    if (PlayerMovement* runner = Required(*this, PlayerMovement::instance(world()), "PlayerMovement (the runner)"))
        playerCharacter = &runner->gameObject();
    // The first frame already looks down the road: no glide in from where the rig was built.
    if (target) transform().SetPosition(target->transform().position());
    if (playerCharacter) transform().SetEulerAngles({kPitch, playerCharacter->transform().eulerAngles().y, 0});
}

void CameraControl::OnFrame() {
    if (playerCharacter) {
        const Quat runner = playerCharacter->transform().rotation();
        // The known flag forces the first computation; after that the Euler round trip is repeated
        // only when the runner's rotation differs.
        if (!facing_.known || !SameBits(facing_.runner, runner))
            facing_ = {runner, Quat::Euler(Vec3{kPitch, runner.EulerAngles().y, 0}), true};
        transform().SetRotation(facing_.rig);
    }
    if (!target) return;
    float dt = world().time().deltaTime();
    transform().SetPosition(
        SmoothDamp(transform().position(), target->transform().position(), velocity, smoothTime * dt, dt));
}

}  // namespace qv
