#pragma once
// What the runner asks of the in-run HUD: the object its start countdown is
// shown on, and the hand-over of a lost run. Declared here so the runner needs no screen header; BasicGameplayUI
// (screens/) implements it and registers at start-up.

#include "platform/instances.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class RunHud : public Behaviour {
public:
    // Registered at start-up, so creation handlers must not rely on it.
    static const Ref<RunHud>& instance(const World& world) { return InstancesOf(world).Get<RunHud>(); }

    // Object carrying the countdown's text widget; hidden outside the countdown.
    Ref<GameObject> countDownText;

    // Called by the runner 1.5 s after its last life went: the HUD takes over the lost run.
    virtual void Lose() = 0;
};

}  // namespace qv
