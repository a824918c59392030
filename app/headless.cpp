/*
 * Turns a finished headless run into one JSON object and prints it. The figures come from three
 * places: the world as it stands at the call, the counts gathered in RunFigures, and the frame
 * count and wall time the caller measured. It therefore belongs after the last frame; main() and
 * the replay command both call it there and so print the same fields.
 */
#include "app/headless.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "app/json_fields.h"
#include "app/options.h"
#include "app/report_hazards.h"
#include "app/run_report.h"
#include "common/access/access_settings.h"
#include "common/daily_run.h"
#include "platform/hex_text.h"
#include "platform/state_hash.h"
#include "platform/store.h"
#include "platform/world.h"
#include "runner/player_movement.h"

namespace qv {

namespace {

// Starts from json::array() so that no finished runs gives [], where a default json value would
// dump as null.
std::string RunsJson(const std::vector<FinishedRun>& runs) {
    nlohmann::json list = nlohmann::json::array();
    for (const FinishedRun& run : runs)
        list.push_back({{"score", run.score}, {"coins", run.coins}, {"revived", run.revived}});
    return list.dump();
}

}  // namespace

// Of the options only seed and fps are read. The replay command fills in just those and headless,
// so another option read here would show its default for a replay.
std::string HeadlessReportJson(World& world, const Options& options, long long frames, double wallMs,
                               const RunFigures& figures) {
    // The writer has tried everything by now, so a failed save is among the warnings.
    world.store().WaitForWrites();

    JsonFields report;
    report.Add("frames", frames);
    report.Add("game_seconds", world.time().time());
    report.Add("wall_ms", wallMs);
    report.Add("scene", world.activeScene().name());
    // --seed stops at INT64_MAX, so the signed cast keeps its value.
    report.Add("seed", static_cast<long long>(options.seed));
    report.Add("fps", options.fps);
    AddRunFields(world, report);
    report.Add("max_distance_from_origin", static_cast<double>(figures.maxDistanceFromOrigin));
    // The lane the runner heads for, or "" when no runner is in the scene.
    const PlayerMovement* runner = PlayerMovement::instance(world).get();
    report.Add("lane", std::string(runner ? (runner->isLeft ? "left" : "right") : ""));
    AddHazardFields(world, report);
    report.AddRaw("runs", RunsJson(figures.runs));
    report.Add("ghost_frames", figures.ghostFrames);
    report.Add("ghost_largest_gap", static_cast<double>(figures.ghostLargestGap));
    // Null when there is no daily run, which leaves the date as "".
    const DailyRun* daily = DailyRun::Current(world);
    report.Add("daily", daily ? daily->date : std::string());
    report.Add("state_hash", HexText(HashWorldState(world)));
    report.AddRaw("assists", nlohmann::json(AccessSettings::Load(world.store()).Assists()).dump());
    report.Add("warnings", world.store().warnings());
    return report.ToJson();
}

void PrintHeadlessReport(World& world, const Options& options, long long frames, double wallMs,
                         const RunFigures& figures) {
    std::cout << HeadlessReportJson(world, options, frames, wallMs, figures) << std::endl;
}

}  // namespace qv
