/*
 * Turns each frame's real length into capped, scaled game time, and that into a bounded number of
 * fixed steps, with the unused remainder carried in an accumulator.
 */
#include "platform/time.h"

#include <algorithm>

namespace qv {

int FixedStepsForFrame(double& accumulator, double scaledFrameSeconds, double step, int maxSteps,
                       double carryCap) {
    accumulator += scaledFrameSeconds;
    // A tiny epsilon keeps 1/50 s frames from losing a step to rounding.
    int steps = static_cast<int>((accumulator + 1e-9) / step);
    // With a 0.02 s step, at most 8 steps and an empty accumulator, a 0.25 s frame holds 12 steps,
    // runs 8 and carries 0.09 s.
    steps = std::min(steps, maxSteps);
    accumulator = std::max(0.0, accumulator - steps * step);
    accumulator = std::min(accumulator, carryCap);
    return steps;
}

int Time::BeginFrame(double realSeconds) {
    double capped = std::clamp(realSeconds, 0.0, settings_.maxFrameSeconds);
    const double scale = held() ? 0.0 : timeScale_;
    unscaledDeltaTime_ = static_cast<float>(capped);
    deltaTime_ = static_cast<float>(capped * scale);
    unscaledTime_ += capped;
    time_ += capped * scale;
    ++frameCount_;
    return FixedStepsForFrame(accumulator_, capped * scale, settings_.fixedStep,
                              settings_.maxFixedStepsPerFrame, settings_.maxFrameSeconds);
}

}  // namespace qv
