#pragma once
// The day's best daily run, running beside the player as a translucent ghost. Its path comes
// from its replay, re-simulated in this process on a BackgroundWorker (a session of its own:
// nothing of the live world is touched); the ghost shows once the path is in.
// It is drawn only: no colliders, no behaviours, left out of the state hash, so the run plays
// exactly as it would without it.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "daily/ghost_path.h"
#include "platform/ref.h"
#include "session/background_work.h"
#include "session/result_queue.h"
#include "session/session_observer.h"

namespace qv {

class World;
class GameObject;
struct ReplayData;

// Re-simulates a daily best's replay and returns the runner's path from the daily run's start
// frame (header "daily_best"). False with the reason when the replay holds no daily run (or
// stop turned true first).
bool SimulateGhostPath(const ReplayData& replay, std::vector<GhostPlacement>& path, std::string& error,
                       const std::atomic<bool>* stop = nullptr);

class DailyGhost : public SessionObserver {
public:
    // What the re-simulation gives: the path, or why there is none.
    struct PathResult {
        std::vector<GhostPlacement> path;
        std::string error;
    };
    // saveDir: where the day's best is kept; worker: where its re-simulation runs. waitForPath
    // (headless runs, which have no frame pace to keep) re-simulates at the run's start instead,
    // so the ghost is there from the run's first frame.
    DailyGhost(std::filesystem::path saveDir, std::unique_ptr<BackgroundWorker> worker, bool waitForPath);
    ~DailyGhost() override;
    DailyGhost(const DailyGhost&) = delete;
    DailyGhost& operator=(const DailyGhost&) = delete;

    // After each frame: a daily run that began starts its ghost's re-simulation; the path is
    // taken once it is in, then the ghost is placed.
    void AfterFrame(Session& session) override;
    // The report's ghost figures; a re-simulation still running is stopped.
    void Finish(Session& session) override;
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
    // A daily run began: with a kept best for its day, starts re-simulating it.
    void BeginRun(World& world);
    void MakeBody(World& world);
    void Place(World& world);
    void TakePath(World& world);

    std::filesystem::path saveDir_;
    std::unique_ptr<BackgroundWorker> worker_;
    bool waitForPath_;
    std::shared_ptr<ResultQueue<PathResult>> coming_;  // the path of the run in play, once in
    int runsSeen_ = 0;  // DailyRun::runsBegun when a run was last begun
    int run_ = 0;  // the daily run (DailyRun::runsBegun) the path is for
    std::vector<GhostPlacement> path_;
    std::vector<Part> parts_;
    long long framesShown_ = 0;
    float largestGap_ = 0;
};

}  // namespace qv
