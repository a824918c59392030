/*
 * Counts knockdowns by polling the runner each frame, and smashes as enemy zones are switched off,
 * both into one HazardTally.
 */
#include "content/hazards/tally.h"

#include "platform/required.h"
#include "platform/world.h"
#include "runner/player_movement.h"

namespace qv {

void HazardTally::OnFrame() {
    PlayerMovement* runner = Required(*this, PlayerMovement::instance(world()), "PlayerMovement (the runner)");
    bool down = runner && runner->isKnockedDown();
    // Only the change from up to down counts: a knockdown that lasts fifty frames adds one hit.
    if (down && !wasDown_) ++hits;
    wasDown_ = down;
}

void SmashCounter::OnDisable() {
    if (gameObject().destroyed()) return;
    HazardTally* tally = Required(*this, HazardTally::instance(world()), "HazardTally");
    const PlayerMovement* runner = Required(*this, PlayerMovement::instance(world()), "PlayerMovement (the runner)");
    if (!tally || !runner) return;
    if (Distance(runner->transform().position(), transform().position()) <= kContactReach) ++tally->enemiesSmashed;
}

}  // namespace qv
