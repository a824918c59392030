#include "app/headless.h"

#include <cstdio>
#include <iostream>

#include "app/json_fields.h"
#include "app/options.h"
#include "app/report_hazards.h"
#include "app/run_report.h"
#include "platform/state_hash.h"
#include "platform/store.h"
#include "platform/time.h"
#include "platform/world.h"

namespace qv {

void PrintHeadlessReport(World& world, const Options& options, long long frames, double wallMs) {
    // The writer has tried everything by now, so a failed save is among the warnings.
    world.store().WaitForWrites();

    JsonFields report;
    report.Add("frames", frames);
    report.Add("game_seconds", world.time().time());
    report.Add("wall_ms", wallMs);
    report.Add("scene", world.activeScene().name());
    report.Add("seed", static_cast<long long>(options.seed));
    report.Add("fps", options.fps);
    AddRunFields(world, report);
    AddHazardFields(world, report);
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(HashWorldState(world)));
    report.Add("state_hash", std::string(hash));
    report.Add("warnings", world.store().warnings());
    std::cout << report.ToJson() << std::endl;
}

}  // namespace qv
