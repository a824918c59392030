#pragma once
// Figures a session gathers frame by frame: the report's and the replay results' running part.

#include <cstdint>
#include <vector>

#include "platform/ref.h"

namespace qv {

class World;
class GameOverUI;

// One finished run: what the game-over panel showed and whether the run was revived.
struct FinishedRun {
    double score = 0;
    int coins = 0;
    bool revived = false;
};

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

}  // namespace qv
