/*
 * Counts knock-downs by polling the runner each frame, and smashes when an enemy trigger is
 * switched off near the runner.
 */
#include "content/hazards/tally.h"

#include "platform/world.h"
#include "runner/player_movement.h"

namespace qv {

void HazardTally::OnFrame() {
    PlayerMovement* runner = PlayerMovement::instance.get();
    bool down = runner && runner->isKnockedDown();
    // Only the change to down counts, so thirty frames on the ground add one hit.
    if (down && !wasDown_) ++hits;
    wasDown_ = down;
}

void SmashCounter::OnDisable() {
    if (gameObject().destroyed() || !HazardTally::instance || !PlayerMovement::instance) return;
    const Vec3 runner = PlayerMovement::instance->transform().position();
    if (Distance(runner, transform().position()) <= kContactReach) ++HazardTally::instance->enemiesSmashed;
}

}  // namespace qv
