#pragma once
// The report of a headless run: one JSON object on stdout.

#include <vector>

#include "platform/ref.h"

namespace qv {

class World;
class GameOverUI;
struct Options;

// One finished run: what the game-over panel showed and whether the run was revived.
struct FinishedRun {
    double score = 0;
    int coins = 0;
    bool revived = false;
};

// Figures a run gathers frame by frame for its report.
struct RunFigures {
    float maxDistanceFromOrigin = 0;  // the runner's furthest distance from the world origin at a frame's end
    std::vector<FinishedRun> runs;    // one per game-over panel shown, in order
    Ref<GameOverUI> gameOverSeen;     // the panel counted last
};
// Takes this frame's part in the figures; called after each frame.
void WatchFrame(const World& world, RunFigures& figures);

// Prints the report of a run that took frames frames and wallMs real milliseconds.
void PrintHeadlessReport(World& world, const Options& options, long long frames, double wallMs,
                         const RunFigures& figures);

}  // namespace qv
