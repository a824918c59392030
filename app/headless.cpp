#include "app/headless.h"

#include <chrono>
#include <cstdio>
#include <iostream>

#include "app/json_fields.h"
#include "app/options.h"
#include "platform/input_script.h"
#include "platform/state_hash.h"
#include "platform/world.h"

#if __has_include("app/autopilot.h")
#include "app/autopilot.h"
#define QV_HAS_AUTOPILOT 1
#endif
#if __has_include("app/run_report.h")
#include "app/run_report.h"
#define QV_HAS_RUN_REPORT 1
#endif
#if __has_include("app/report_hazards.h")
#include "app/report_hazards.h"
#define QV_HAS_HAZARD_REPORT 1
#endif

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
#ifdef QV_HAS_AUTOPILOT
    Autopilot autopilot;
    if (options.autoplay) autopilot.Attach(world);
#else
    if (options.autoplay) std::cerr << "quorvane: this build has no autopilot\n";
#endif

    const double frameSeconds = 1.0 / options.fps;
    // A paused game stops game time; the frame cap keeps such a run finite.
    const long long maxFrames = static_cast<long long>(options.seconds * options.fps * 4) + 10;
    long long frames = 0;
    auto start = std::chrono::steady_clock::now();
    while (world.time().time() + 1e-9 < options.seconds && frames < maxFrames) {
        script.FeedDue(world.time().time(), world.input());
#ifdef QV_HAS_AUTOPILOT
        if (options.autoplay) autopilot.Think();
#endif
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
#ifdef QV_HAS_RUN_REPORT
    AddRunFields(world, report);
#endif
#ifdef QV_HAS_HAZARD_REPORT
    AddHazardFields(world, report);
#endif
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(HashWorldState(world)));
    report.Add("state_hash", std::string(hash));
    std::cout << report.ToJson() << std::endl;
    return 0;
}

}  // namespace qv
