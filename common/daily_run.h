#pragma once
// Whether the run is the daily run, kept across scene loads. The home screen's Daily run button
// (or --daily) enters daily mode for a day; each run scene built in daily mode is a daily run
// on that day's seed, play-again included; the home screen leaves daily mode.

#include <cstdint>
#include <string>

#include "platform/instances.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class World;

class DailyRun : public Behaviour {
public:
    static const Ref<DailyRun>& instance(const World& world) { return InstancesOf(world).Get<DailyRun>(); }

    // The day of daily mode ("YYYY-MM-DD"); empty: runs are ordinary ones.
    std::string date;
    // The run in play (the last run scene built) is a daily run.
    bool runIsDaily = false;
    // Daily runs begun so far this session: a new one starts when this grows.
    int runsBegun = 0;
    // Game seconds at the daily run's start (the world's time when its scene was built).
    double startGameSeconds = 0;

    // Creation: registers the instance and survives scene loads.
    void OnCreate() override;

    // Enters daily mode for date: the next run scene is a daily run.
    static void Enter(World& world, const std::string& date);
    // Leaves daily mode (the home screen).
    static void Leave(World& world);
    // Called first thing when a run scene is built: a daily run starts its generators on the
    // day's seed, whatever the session drew before; an ordinary run goes back to the session's.
    static void BeginRun(World& world);
    // The daily run in play, or nullptr.
    static const DailyRun* Current(const World& world);
};

}  // namespace qv
