#include "app/headless.h"

#include <chrono>
#include <cstdio>
#include <iostream>

#include "app/json_fields.h"
#include "app/options.h"
#include "platform/input_script.h"
#include "platform/state_hash.h"
#include "platform/world.h"

#include "app/autopilot.h"
#include "app/report_hazards.h"
#include "app/run_report.h"

namespace qv {

int RunHeadless(World& world, const Options& options) {
    InputScript script;
    if (!options.inputFile.empty()) {
        std::string error;
        if (!script.Load(options.inputFile, error)) {
            std::cerr << "quorvane: " << error << "\n";
            return 2;
        }
    }
    Autopilot autopilot;
    if (options.autoplay) autopilot.Attach(world, options.seed);

    const double frameSeconds = 1.0 / options.fps;
    // A paused game stops game time; the frame cap keeps such a run finite.
    const long long maxFrames = static_cast<long long>(options.seconds * options.fps * 4) + 10;
    long long frames = 0;
    auto start = std::chrono::steady_clock::now();
    while (world.time().time() + 1e-9 < options.seconds && frames < maxFrames && !world.quitRequested()) {
        script.FeedDue(world.time().time(), world.input());
        if (options.autoplay) autopilot.Think();
        world.Frame(frameSeconds);
        ++frames;
    }
    double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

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
    std::cout << report.ToJson() << std::endl;
    return 0;
}

}  // namespace qv
