#pragma once
// The runner as the folders below it see it: the road's enemies and the power-ups
// ask whether it runs and on which lane, and pose its animator; the pooled
// spawner places its lane centre line. PlayerMovement
// (runner/) implements it and registers here at creation, so these folders need
// no runner header.

#include "platform/instances.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class Animator;

class RunnerView : public Behaviour {
public:
    // The runner; set at its creation, empty once it is destroyed.
    static const Ref<RunnerView>& instance(const World& world) { return InstancesOf(world).Get<RunnerView>(); }

    // Running: input on, speed applied, score growing (PlayerMovement.move).
    virtual bool running() const = 0;
    // The lane the runner heads for is the left one (PlayerMovement.isLeft).
    virtual bool headingForLeftLane() const = 0;
    // The runner's animator, found at its start-up; nullptr before then or without one.
    virtual Animator* animator() const = 0;
    // The lane centre line the runner keeps its offset from (PlayerMovement.laneCenter): the
    // pooled spawner sets it at the road's start and moves it with the world.
    virtual Vec3 LaneCenter() const = 0;
    virtual void SetLaneCenter(const Vec3& center) = 0;
};

}  // namespace qv
