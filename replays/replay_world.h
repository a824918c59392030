#pragma once
// A replay's re-simulated session whose one loop can run unseen (kept aside, on any thread) and
// then go on shown on a front end (the viewer) as if it had never stopped: the loop is started
// once, on a front end of its own that feeds the recording alone until it is given one to
// forward to. So a world run unseen up to a frame and then shown is the very world a straight
// re-simulation has at that frame.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/replay_file.h"
#include "session/session.h"

namespace qv {

class GameLoop;

class ReplayWorld {
public:
    // The checked replay's session (ReplaySessionSetup) on world (null: a silent one that logs
    // nothing), its loop started; nullptr with error when the replay's scene is gone. replay
    // must outlive it.
    static std::unique_ptr<ReplayWorld> Build(const ReplayData& replay, std::unique_ptr<World> world,
                                              SessionError& error);
    ~ReplayWorld();
    ReplayWorld(const ReplayWorld&) = delete;
    ReplayWorld& operator=(const ReplayWorld&) = delete;

    Session& session() { return *session_; }
    World& world() { return session_->world(); }
    ReplayFeed& feed() { return *session_->feed(); }
    // Recorded frames run so far.
    int64_t frame() { return feed().framesStarted(); }
    // The loop has stopped (the recording ran out, the session quit, or its front end stopped
    // it): nothing more runs in this world.
    bool ended() const { return ended_; }

    // Runs unseen (no picture, no sound) towards frame, at most most frames this call; true once
    // it is there or the loop has ended.
    bool RunUnseen(int64_t frame, int64_t most);
    // From now on the loop runs on frontEnd, chores at the start of each frame.
    void ShowOn(FrontEnd& frontEnd, std::function<void()> chores);
    // One frame of the loop on the front end it is shown on; false once the loop has ended.
    bool StepShown();
    // The loop's frames run so far, unseen and shown.
    long long frames() const;
    // Runs the loop on frontEnd until it stops, chores at the start of each frame; the frames run.
    long long Show(FrontEnd& frontEnd, std::function<void()> chores);

private:
    class Relay;
    ReplayWorld() = default;

    std::unique_ptr<Relay> relay_;      // before the session: the session's loop holds it
    std::unique_ptr<Session> session_;
    GameLoop* loop_ = nullptr;          // the session's
    bool ended_ = false;
};

}  // namespace qv
