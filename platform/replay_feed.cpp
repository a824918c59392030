/*
 * Keeps one forward cursor over a recording. NextFrame advances started_ and FeedInput then hands
 * out the events due for the frame just started, so each frame needs the calls in that order. Time
 * comes from the fixed frame length when the recording has one, and otherwise from the stored
 * microseconds, summed as integers so that no rounding error builds up.
 */
#include "platform/replay_feed.h"

#include <cmath>

namespace qv {

ReplayFeed::ReplayFeed(const ReplayData& replay) : replay_(replay) {
    if (replay_.fixedFrameSeconds > 0) {
        totalSeconds_ = static_cast<double>(replay_.frames) * replay_.fixedFrameSeconds;
        return;
    }
    uint64_t micros = 0;
    for (uint32_t frame : replay_.frameMicros) micros += frame;
    totalSeconds_ = static_cast<double>(micros) / 1e6;
}

bool ReplayFeed::NextFrame(double& realSeconds) {
    if (finished()) return false;
    realSeconds = replay_.FrameSeconds(started_);
    if (replay_.fixedFrameSeconds <= 0) elapsedMicros_ += replay_.frameMicros[static_cast<size_t>(started_)];
    ++started_;
    return true;
}

void ReplayFeed::FeedInput(World& world, PointerRouter& pointers) {
    const int64_t frame = started_ - 1;
    // Events of frames started without a FeedInput call are still delivered here, late but in
    // order.
    while (nextEvent_ < replay_.events.size() && replay_.events[nextEvent_].frame <= frame)
        ApplyRecordedInput(replay_.events[nextEvent_++], world, pointers);
}

double ReplayFeed::nextFrameSeconds() const { return finished() ? 0 : replay_.FrameSeconds(started_); }

double ReplayFeed::secondsStarted() const {
    if (replay_.fixedFrameSeconds > 0) return static_cast<double>(started_) * replay_.fixedFrameSeconds;
    return static_cast<double>(elapsedMicros_) / 1e6;
}

int64_t ReplayFeed::FrameAt(double seconds) const {
    if (seconds <= 0) return 0;
    if (replay_.fixedFrameSeconds > 0) {
        // The slack absorbs rounding just above a whole number. With frames of 0.5 s, 1.0 s gives
        // frame 2 and 1.1 s gives ceil(2.2) = 3.
        const double frame = std::ceil(seconds / replay_.fixedFrameSeconds - 1e-9);
        return frame >= static_cast<double>(replay_.frames) ? replay_.frames : static_cast<int64_t>(frame);
    }
    uint64_t micros = 0;
    const double target = seconds * 1e6;
    for (int64_t frame = 0; frame < replay_.frames; ++frame) {
        if (static_cast<double>(micros) >= target) return frame;
        micros += replay_.frameMicros[static_cast<size_t>(frame)];
    }
    return replay_.frames;
}

}  // namespace qv
