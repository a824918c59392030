#pragma once
// The day's best daily run, running beside the player as a translucent ghost. Its path comes
// from its replay, re-simulated in a child process of this binary (two worlds cannot run in
// one process: the game keeps class-wide instances); the ghost shows once the child is done.
// It is drawn only: no colliders, no behaviours, left out of the state hash, so the run plays
// exactly as it would without it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ghost_path.h"
#include "platform/child_process.h"
#include "platform/ref.h"

namespace qv {

class World;
class GameObject;
struct ReplayData;

// Re-simulates a daily best's replay and returns the runner's path from the daily run's start
// frame (header "daily_best"). False with the reason when the replay holds no daily run.
bool SimulateGhostPath(const ReplayData& replay, std::vector<GhostPlacement>& path, std::string& error);
// --headless --replay FILE --ghost-path: prints the path; 0, or 2 with one line for a bad file.
int GhostPathCommand(const std::filesystem::path& file);

class DailyGhost {
public:
    // A daily run began: with a kept best for its day, starts re-simulating it in the background.
    // waitForPath (headless runs, which have no frame pace to keep) waits for the path here,
    // so the ghost is there from the run's first frame.
    void BeginRun(World& world, const std::filesystem::path& bestReplay, bool waitForPath);
    // After each frame: takes the path once the child is done, then places the ghost.
    void AfterFrame(World& world);
    // The ghost is in the world (its path is ready and its run is the one in play).
    bool shown() const { return !parts_.empty(); }
    // Frames the ghost was drawn in, over the session.
    long long framesShown() const { return framesShown_; }
    // The furthest the ghost's runner stood from the player's in those frames (metres): 0 when
    // the player ran exactly as the day's best did.
    float largestGap() const { return largestGap_; }

private:
    struct Part {
        Ref<GameObject> source;  // the player's body part it copies
        Ref<GameObject> ghost;
    };
    void MakeBody(World& world);
    void Place(World& world);

    void TakePath(World& world);

    std::unique_ptr<ChildProcess> child_;  // re-simulating the day's best; null when none is running
    int run_ = 0;  // the daily run (DailyRun::runsBegun) the path is for
    std::vector<GhostPlacement> path_;
    std::vector<Part> parts_;
    long long framesShown_ = 0;
    float largestGap_ = 0;
};

}  // namespace qv
