#pragma once
// A running enemy on the track, in one of two models. The first runs at the
// runner once a moving runner is within 60 units on its road; the second
// ("female") never runs, stands in the lane the runner is not on and can swap lanes.

#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"

namespace qv {

class Animator;
class SwipeEvents;

class RunnerEnemy : public Behaviour {
public:
    // Which model shows; decided at start-up. A female enemy does not run.
    bool female = false;
    // Index 0 the running model, index 1 the female model.
    Ref<GameObject> models[2];
    // Units per second.
    float runSpeed = 20;
    // Seconds from SwapLane() to the swap.
    float laneSwapDelay = 0.6f;
    // Progress of the current lane swap, growing by 3 per second; 1 or more: done.
    float lerpTimer = 100;
    // The first animator among the enemy's children, found at creation.
    Ref<Animator> anim;
    // True while the enemy does not run.
    bool stopRunning = false;
    // The lane the enemy is on or moving to: true for -2.5, false for +2.5.
    bool isLeft = false;
    // The runner (tagged "Player") and its swipe detector, found at creation.
    Ref<GameObject> player;
    Ref<SwipeEvents> inputManager;
    // Current lateral offset along the parent's x axis.
    float xPos = 0;
    // The chase was told (a caption for those who cannot hear it coming); once per enemy.
    bool chaseTold = false;

    // Creation: finds the runner, its swipe detector and the enemy's animator.
    void OnCreate() override;
    // Start-up: picks the model and the lane.
    void OnStart() override;
    // Per frame: runs at the runner when near, slides onto its lane.
    void OnFrame() override;
    // Touching the runner stops it until the next frame decides again.
    void OnTriggerEnter(Collider& other) override;

    // A female enemy swaps lanes laneSwapDelay seconds later; others ignore it.
    void SwapLane();
    // The swap itself: restarts the slide toward the other lane.
    void Swap();

    // True when the runner is on the road the enemy runs along (either lane), not
    // on a road that meets it round a corner.
    bool OnMyRoad(const Vec3& runner) const;

    static constexpr float kChaseDistance = 60;
    static constexpr float kFemaleShare = 0.3f;
    static constexpr float kLaneOffset = 2.5f;
    // Sideways from the enemy's line: a runner in the other lane is two lane offsets away, plus a body's width.
    static constexpr float kRoadReach = 2 * kLaneOffset + 1;
};

}  // namespace qv
