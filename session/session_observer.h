#pragma once
// A feature that follows a session frame by frame (writing each run's replay, checking the top
// scores, keeping the day's best, racing its ghost) without the loop knowing about it.

namespace qv {

class Session;

class SessionObserver {
public:
    virtual ~SessionObserver() = default;
    // After each frame, once the session's figures have taken the frame's part.
    virtual void AfterFrame(Session& session) = 0;
    // At the session's end, after the front end has finished: the observer added last goes first.
    virtual void Finish(Session&) {}
};

}  // namespace qv
