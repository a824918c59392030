#include "content/hazards/tally.h"

#include "platform/world.h"
#include "runner/player_movement.h"

namespace qv {

void HazardTally::OnFrame() {
    PlayerMovement* runner = PlayerMovement::instance(world()).get();
    bool down = runner && runner->isKnockedDown();
    if (down && !wasDown_) ++hits;
    wasDown_ = down;
}

void SmashCounter::OnDisable() {
    if (gameObject().destroyed() || !HazardTally::instance(world()) || !PlayerMovement::instance(world())) return;
    const Vec3 runner = PlayerMovement::instance(world())->transform().position();
    if (Distance(runner, transform().position()) <= kContactReach) ++HazardTally::instance(world())->enemiesSmashed;
}

}  // namespace qv
