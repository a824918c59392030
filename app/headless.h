#pragma once
// The report of a headless run: one JSON object on stdout.

#include <cstdint>

namespace qv {

class World;
struct Options;

// Figures a run gathers frame by frame for its report.
struct RunFigures {
    float maxDistanceFromOrigin = 0;  // the runner's furthest distance from the world origin at a frame's end
    // The runner's position at every frame's end, folded into one number: two runs that end in
    // the same state but took different paths (a lane change a frame later) differ here.
    uint64_t pathHash = 1469598103934665603ull;
};
// Takes this frame's part in the figures; called after each frame.
void WatchFrame(const World& world, RunFigures& figures);

// Prints the report of a run that took frames frames and wallMs real milliseconds.
void PrintHeadlessReport(World& world, const Options& options, long long frames, double wallMs,
                         const RunFigures& figures);

}  // namespace qv
