/*
 * Holds daily mode in one object that outlives scenes and picks the seed for each run. Enter only
 * records the date; BeginRun later turns it into a seeded run.
 */
#include "common/daily_run.h"

#include "common/daily_seed.h"
#include "platform/world.h"

namespace qv {

void DailyRun::OnCreate() {
    InstancesOf(world()).Set<DailyRun>(this);
    world().KeepAcrossLoads(gameObject());
}

void DailyRun::Enter(World& world, const std::string& date) {
    if (!instance(world)) {
        GameObject& keeper = world.CreateObject("DailyRun");
        // Made inside a scene build, its creation handler waits for the build's end: register now.
        InstancesOf(world).Set<DailyRun>(&keeper.AddComponent<DailyRun>());
    }
    instance(world)->date = date;
}

void DailyRun::Leave(World& world) {
    if (DailyRun* daily = instance(world).get()) {
        // The object and its runsBegun stay, so the count keeps growing when daily mode is entered
        // again.
        daily->date.clear();
        daily->runIsDaily = false;
    }
}

void DailyRun::BeginRun(World& world) {
    DailyRun* daily = instance(world).get();
    if (!daily || daily->date.empty()) {
        if (daily) daily->runIsDaily = false;
        // After a daily run the world still has that day's seed, so an ordinary run restores the
        // session's.
        if (world.seed() != world.sessionSeed()) world.SetRunSeed(world.sessionSeed());
        return;
    }
    world.SetRunSeed(DailySeed(daily->date));
    daily->runIsDaily = true;
    ++daily->runsBegun;
    daily->startGameSeconds = world.time().time();
}

// A date alone is not enough: after the first Enter this stays null until BeginRun.
const DailyRun* DailyRun::Current(const World& world) {
    const DailyRun* daily = instance(world).get();
    return daily && daily->runIsDaily ? daily : nullptr;
}

}  // namespace qv
