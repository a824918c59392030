/*
 * Holds the daily mode's date on one object that outlives scene loads, and turns it into a run's
 * seed. Enter must precede the building of the run scene, since BeginRun reads the date there.
 * Leave clears date and flag, so Current gives nullptr at once.
 */
#include "common/daily_run.h"

#include "common/daily_seed.h"
#include "platform/world.h"

namespace qv {

void DailyRun::OnCreate() {
    instance = this;
    world().KeepAcrossLoads(gameObject());
}

void DailyRun::Enter(World& world, const std::string& date) {
    if (!instance) {
        GameObject& keeper = world.CreateObject("DailyRun");
        // Made inside a scene build, its creation handler waits for the build's end: register now.
        instance = &keeper.AddComponent<DailyRun>();
    }
    instance->date = date;
}

void DailyRun::Leave() {
    if (DailyRun* daily = instance.get()) {
        daily->date.clear();
        daily->runIsDaily = false;
    }
}

void DailyRun::BeginRun(World& world) {
    DailyRun* daily = instance.get();
    if (!daily || daily->date.empty()) {
        if (daily) daily->runIsDaily = false;
        // Skipped when the seeds already match, so an ordinary run after another is not reseeded.
        if (world.seed() != world.sessionSeed()) world.SetRunSeed(world.sessionSeed());
        return;
    }
    world.SetRunSeed(DailySeed(daily->date));
    daily->runIsDaily = true;
    ++daily->runsBegun;
    daily->startGameSeconds = world.time().time();
}

const DailyRun* DailyRun::Current() {
    const DailyRun* daily = instance.get();
    return daily && daily->runIsDaily ? daily : nullptr;
}

}  // namespace qv
