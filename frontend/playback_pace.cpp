#include "frontend/playback_pace.h"

#include <algorithm>

namespace qv {

namespace {

// Frame lengths wobble by a fraction of a millisecond; without slack, 1x would alternate
// between zero and two frames per shown frame.
constexpr double kSlackSeconds = 0.001;

}  // namespace

void PlaybackPace::Tick(double nowSeconds, double speed) {
    if (last_ >= 0) owed_ += std::clamp(nowSeconds - last_, 0.0, kLongestGap) * std::max(speed, 0.0);
    last_ = nowSeconds;
    taken_ = 0;
}

bool PlaybackPace::Take(double frameSeconds) {
    if (taken_ >= kMostFramesPerShown) {
        owed_ = 0;
        return false;
    }
    if (owed_ + kSlackSeconds < frameSeconds) return false;
    owed_ -= frameSeconds;
    ++taken_;
    return true;
}

void PlaybackPace::Restart(double nowSeconds) {
    last_ = nowSeconds;
    owed_ = 0;
    taken_ = 0;
}

}  // namespace qv
