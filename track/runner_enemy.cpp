/*
 * Drives one enemy that either charges the runner or keeps to a lane and swaps on request.
 * OnStart() settles which, and OnFrame() works out the chase afresh, then derives the lateral
 * offset from isLeft and lerpTimer. Swap() just flips isLeft and restarts lerpTimer; the following
 * frames do the moving.
 */
#include "track/runner_enemy.h"

#include <algorithm>
#include <cmath>

#include "common/animator_names.h"
#include "common/runner_view.h"
#include "common/swipe_events.h"
#include "common/tags.h"
#include "platform/animator_component.h"
#include "platform/required.h"
#include "platform/world.h"

namespace qv {

namespace {
constexpr float kSlideRate = 3;  // a swap slides across in a third of a second
}

void RunnerEnemy::OnCreate() {
    if (GameObject* runner = world().FindWithTag(tag::kPlayer)) {
        player = *runner;
        inputManager = runner->GetComponent<SwipeEvents>();
    }
    anim = gameObject().GetComponentInChildren<Animator>(true);
}

void RunnerEnemy::OnStart() {
    female = world().random().Value01() < kFemaleShare;
    if (models[1]) models[1]->SetActive(female);
    if (models[0]) models[0]->SetActive(!female);
    if (female) {
        const RunnerView* runner = Required(*this, RunnerView::instance(world()), "PlayerMovement (the runner)");
        bool runnerLeft = runner ? runner->headingForLeftLane() : true;
        isLeft = !runnerLeft;
    } else {
        isLeft = world().random().Value01() < 0.5f;
    }
    xPos = isLeft ? -kLaneOffset : kLaneOffset;
}

void RunnerEnemy::OnFrame() {
    float dt = world().time().deltaTime();
    const RunnerView* runner = Required(*this, RunnerView::instance(world()), "PlayerMovement (the runner)");
    bool runnerMoving = runner && runner->running();
    bool near = player && Distance(transform().position(), player->transform().position()) < kChaseDistance &&
                OnMyRoad(player->transform().position());
    bool running = !female && near && runnerMoving;
    stopRunning = !running;
    if (anim) anim->controller().SetBool(anim::param::kRun, running);
    if (running) transform().SetPosition(transform().position() - transform().forward() * (runSpeed * dt));

    lerpTimer += kSlideRate * dt;
    // The slide starts from the lane opposite isLeft, which after Swap() is the one being left:
    // with isLeft true it goes from 2.5 to -2.5 and is at 0 when lerpTimer is 0.5.
    float a = isLeft ? kLaneOffset : -kLaneOffset;
    xPos = LerpFloat(a, -a, std::min(lerpTimer, 1.0f));
    // Read after the chase step, so y and z keep that movement and x alone is replaced.
    Vec3 local = transform().localPosition();
    transform().SetLocalPosition({xPos, local.y, local.z});
}

// Compares the sideways distance alone, with forward flattened so a slope does not count: a runner
// 50 ahead and 5 across is within the reach of 6, one 20 across is not.
bool RunnerEnemy::OnMyRoad(const Vec3& runner) const {
    const Vec3 forward = transform().forward();
    const Vec3 across = Normalized(Cross(Vec3::Up(), Vec3{forward.x, 0, forward.z}));
    return std::abs(Dot(runner - transform().position(), across)) <= kRoadReach;
}

void RunnerEnemy::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag(tag::kPlayer)) stopRunning = true;
}

void RunnerEnemy::SwapLane() {
    if (!female) return;
    Invoke([this] { Swap(); }, laneSwapDelay);
}

void RunnerEnemy::Swap() {
    lerpTimer = 0;
    isLeft = !isLeft;
}

}  // namespace qv
