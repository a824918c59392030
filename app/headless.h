#pragma once
// The report of a headless run: one JSON object on stdout.

#include <cstdint>
#include <string>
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
    // The runner's position at every frame's end, folded into one number: two runs that end in
    // the same state but took different paths (a lane change a frame later) differ here.
    uint64_t pathHash = 1469598103934665603ull;
    long long ghostFrames = 0;  // frames the day's best daily run was drawn beside the player
    float ghostLargestGap = 0;  // the furthest its runner stood from the player's then (metres)
};
// Takes this frame's part in the figures; called after each frame.
void WatchFrame(const World& world, RunFigures& figures);

// The report of a run that took frames frames and wallMs real milliseconds, as one JSON object.
std::string HeadlessReportJson(World& world, const Options& options, long long frames, double wallMs,
                               const RunFigures& figures);
// Prints that report on stdout.
void PrintHeadlessReport(World& world, const Options& options, long long frames, double wallMs,
                         const RunFigures& figures);

}  // namespace qv
