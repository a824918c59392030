#pragma once
// Plays a recorded session's frames back in order: each frame's length as it ran and the input
// fed at its input step, given again the way its source gave it (ApplyRecordedInput). Headless
// re-simulation and the replay viewer both read a recording through this one cursor.

#include <cstdint>

#include "platform/input.h"
#include "platform/pointer_router.h"
#include "platform/replay_file.h"
#include "platform/world.h"

namespace qv {

class ReplayFeed {
public:
    // Reads from replay, which must outlive the feed.
    explicit ReplayFeed(const ReplayData& replay);

    // Starts the next recorded frame: sets its length in seconds. False once every frame has run.
    bool NextFrame(double& realSeconds);
    // Feeds the input recorded for the frame NextFrame started.
    void FeedInput(World& world, PointerRouter& pointers);

    // Frames started so far; the next one to start has this index.
    int64_t framesStarted() const { return started_; }
    int64_t frameCount() const { return replay_.frames; }
    bool finished() const { return started_ >= replay_.frames; }
    // Length in seconds of the frame NextFrame would start (0 once finished).
    double nextFrameSeconds() const;
    // Recorded seconds of the frames started so far, and of the whole recording.
    double secondsStarted() const;
    double totalSeconds() const { return totalSeconds_; }
    // The first frame at or after this many recorded seconds (frameCount() past the end).
    int64_t FrameAt(double seconds) const;
    // Microseconds of the stored frame times started so far: the clock of a window session.
    const uint64_t* elapsedMicros() const { return &elapsedMicros_; }

private:
    const ReplayData& replay_;
    int64_t started_ = 0;
    size_t nextEvent_ = 0;
    uint64_t elapsedMicros_ = 0;
    double totalSeconds_ = 0;
};

}  // namespace qv
