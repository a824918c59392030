#pragma once
// Tallies of the run's hazards for the headless report: hits taken and
// enemies smashed. The game itself never reads them.

#include "platform/instances.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class HazardTally : public Behaviour {
public:
    static const Ref<HazardTally>& instance(const World& world) { return InstancesOf(world).Get<HazardTally>(); }

    int hits = 0;
    int enemiesSmashed = 0;

    // Creation: registers the instance.
    void OnCreate() override { InstancesOf(world()).Set<HazardTally>(this); }
    // Per frame: counts each time the runner is knocked down.
    void OnFrame() override;

private:
    bool wasDown_ = false;
};

// On an enemy's trigger object: counts it as smashed when the runner's contact
// switches it off (a chunk's removal destroys it instead, which does not count).
class SmashCounter : public Behaviour {
public:
    void OnDisable() override;

    // A smash happens at contact; anything switched off farther away was not the runner's doing.
    static constexpr float kContactReach = 4.0f;
};

}  // namespace qv
