#pragma once
// A recorded session's start, rebuilt: a fresh world with the session's seed, its saved values in
// an in-memory store (nothing is written anywhere), its services and screen, the device clock as
// a function of the recording, and its first scene loaded. Headless re-simulation and the replay
// viewer both start here, so the two cannot set a session up differently.

#include <memory>
#include <nlohmann/json.hpp>

#include "app/headless.h"
#include "platform/replay_feed.h"
#include "platform/replay_file.h"
#include "platform/world.h"

namespace qv {

class ReplayWorld {
public:
    // Builds the start of replay, which CheckReplayHeader accepted and which must outlive this.
    explicit ReplayWorld(const ReplayData& replay);
    ~ReplayWorld();
    ReplayWorld(const ReplayWorld&) = delete;
    ReplayWorld& operator=(const ReplayWorld&) = delete;

    World& world() { return *world_; }
    // The recorded frames and input, from the first frame on.
    ReplayFeed& feed() { return feed_; }
    // The report's running figures; take each frame's part with WatchFrame after the frame.
    RunFigures& figures() { return figures_; }
    // What the re-simulation came to so far (ReplayResults).
    nlohmann::json Results();

private:
    ReplayFeed feed_;  // before the world: its clock reads the feed's elapsed time
    RunFigures figures_;
    std::unique_ptr<World> world_;
};

}  // namespace qv
