#pragma once
// The report of a headless run: one JSON object on stdout.

namespace qv {

class World;
struct Options;

// Figures a run gathers frame by frame for its report.
struct RunFigures {
    float maxDistanceFromOrigin = 0;  // the runner's furthest distance from the world origin at a frame's end
};
// Takes this frame's part in the figures; called after each frame.
void WatchFrame(const World& world, RunFigures& figures);

// Prints the report of a run that took frames frames and wallMs real milliseconds.
void PrintHeadlessReport(World& world, const Options& options, long long frames, double wallMs,
                         const RunFigures& figures);

}  // namespace qv
