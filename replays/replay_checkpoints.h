#pragma once
// Worlds of one replay kept aside at checkpoint frames, so that a seek re-simulates only the
// stretch from the nearest checkpoint at or before the frame sought instead of the whole replay
// from its start. Each kept world is a ReplayWorld built by re-simulating the replay from its
// start up to its checkpoint on BackgroundWorkers (threads of their own on the desktop, slices
// on the game's thread in the browser), one world a worker, the widest stretch without a world
// split first. A taken world is built again in the background. Until a checkpoint's world is
// in, a seek simply runs from an earlier one (or from a new world at the start).
//
// Memory: at most CheckpointPlan::most worlds are kept, however long the replay (a longer one
// spaces them wider); a kept world of a replay takes about 1 MB (the sounds are shared), so 20
// of them about 20 MB.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/replay_file.h"
#include "replays/replay_world.h"
#include "session/background_work.h"
#include "session/result_queue.h"

namespace qv {

struct CheckpointPlan {
    double everySeconds = 30;  // recorded seconds between checkpoints, at the least
    int most = 20;             // worlds kept at most: a longer replay spaces them wider
};

// A checkpoint's world as the worker hands it over.
struct BuiltCheckpoint {
    size_t checkpoint = 0;
    std::unique_ptr<ReplayWorld> world;
    bool partial = false;  // stopped short of its checkpoint
};

class ReplayCheckpoints {
public:
    // Makes a world for a replay session: called on the worker's thread, so it must touch
    // nothing shared that is not safe to share (it brings the sounds a shown world plays).
    using WorldMaker = std::function<std::unique_ptr<World>()>;
    // Frames a slice runs: short enough for a browser frame.
    static constexpr int64_t kFramesPerSlice = 300;
    // A world being built is taken for a seek only this far before the frame sought: it may
    // run a slice or two on before its build has stopped.
    static constexpr int64_t kHandOverMargin = 3 * kFramesPerSlice;

    // replay (checked) must outlive this; workers: at least one. The building starts at the
    // first Poll.
    ReplayCheckpoints(const ReplayData& replay, WorldMaker makeWorld,
                      std::vector<std::unique_ptr<BackgroundWorker>> workers, CheckpointPlan plan = {});
    // Stops the building and drops the kept worlds.
    ~ReplayCheckpoints();
    ReplayCheckpoints(const ReplayCheckpoints&) = delete;
    ReplayCheckpoints& operator=(const ReplayCheckpoints&) = delete;

    // On the game's thread, often (each shown frame): takes in worlds built, starts the next.
    void Poll();
    // The frame of the world nearest at or before frame that a seek can start from: kept, or
    // still being built and already past every kept one; -1 when there is none.
    int64_t KeptAtOrBefore(int64_t frame) const;
    // That world, taken (its checkpoint is built again; a build under way is stopped for it), or
    // else a new world at the start; nullptr with error when the replay cannot be built at all.
    std::unique_ptr<ReplayWorld> TakeNearest(int64_t frame, SessionError& error);

    // The checkpoints' frames, in order; and how many of them have a world kept now.
    const std::vector<int64_t>& checkpoints() const { return checkpoints_; }
    size_t keptCount() const;
    // A checkpoint's world is being built.
    bool building() const;

private:
    struct Builder {
        std::unique_ptr<BackgroundWorker> worker;
        long long checkpoint = -1;  // the one it builds; < 0 when idle
        bool delivered = false;     // its world is in
        std::shared_ptr<std::atomic<int64_t>> progress;  // the frame its world has run to; -1: none yet
    };
    void StartNext(Builder& builder);
    // Takes in the worlds handed over; a partial one (of a stopped build) is returned.
    std::unique_ptr<ReplayWorld> TakeBuilt();
    // The builder whose world has run furthest past past while still kHandOverMargin before frame.
    Builder* BuilderPast(int64_t past, int64_t frame);

    const ReplayData& replay_;
    WorldMaker makeWorld_;
    std::vector<Builder> builders_;
    std::vector<int64_t> checkpoints_;
    std::vector<std::unique_ptr<ReplayWorld>> kept_;  // by checkpoint; null where none is kept
    std::shared_ptr<ResultQueue<BuiltCheckpoint>> built_;
    bool givenUp_ = false;     // a build brought no world (the replay's scene is gone): no more
};

}  // namespace qv
