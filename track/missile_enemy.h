#pragma once
// A missile launcher: releases its one missile once the runner comes within reach.

#include "platform/audio.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class MissileEnemy : public Behaviour {
public:
    // The missile, a child of the launcher.
    Ref<GameObject> missile;
    // Runner distance below which the missile is released (world units).
    float distToShoot = 30;
    // Heard at the launch, from the launcher's side of the runner.
    ClipRef launchSound;
    // The runner, taken from PlayerMovement::instance(world()) at start-up.
    Ref<GameObject> player;
    // Straight-line distance to the runner, updated every frame.
    float distToPlayer = 0;

    // Start-up: hides the missile at its rack and finds the runner.
    void OnStart() override;
    // Per frame: releases the missile once, when the runner is near enough.
    void OnFrame() override;

private:
    // Released once; a missile smashed (deactivated) under a shield stays gone.
    bool released_ = false;
};

}  // namespace qv
