#pragma once
// Game time: frame time scaled by the time scale and capped after a stall;
// fixed steps from an accumulator.

namespace qv {

// How many fixed steps to run for one frame. A pure function of the frame's
// scaled time and the carried accumulator (which it updates). At most
// maxSteps run in one frame; the rest is carried, but never more than
// carryCap seconds, so the game is back to real time soon after a stall.
int FixedStepsForFrame(double& accumulator, double scaledFrameSeconds, double step, int maxSteps,
                       double carryCap);

// Whether a run that should last targetSeconds of game time is over, at frames of frameSeconds.
// Game time is a sum of frame times and drifts by rounding (1/60 s added 432,000 times is not
// 7200 exactly), so the end is judged to half a frame: a 7200 s run at 60 fps is 432,000 frames.
inline bool GameTimeReached(double gameSeconds, double targetSeconds, double frameSeconds) {
    return gameSeconds + 0.5 * frameSeconds >= targetSeconds;
}

struct TimeSettings {
    double fixedStep = 0.02;         // seconds of game time per fixed step
    int maxFixedStepsPerFrame = 8;
    double maxFrameSeconds = 0.25;   // frame time cap after a stall (unscaled)
};

class Time {
public:
    // Seconds of game time since the previous frame (the fixed step inside fixed-step handlers).
    float deltaTime() const { return inFixedStep_ ? static_cast<float>(settings_.fixedStep) : deltaTime_; }
    // Real seconds since the previous frame, capped, not scaled.
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return static_cast<float>(settings_.fixedStep); }
    // Game seconds since the world began.
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    // 0 stops game time, fixed steps, timed calls and waits.
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // Something that owns the screen (an advertisement, the count back into a resumed run) holds
    // game time as a time scale of 0 does, whatever the scale says: a scene's start-up that sets
    // the scale back to 1 does not end it. Holds nest; each Hold is ended by one Release.
    void Hold() { ++holds_; }
    void Release() {
        if (holds_ > 0) --holds_;
    }
    bool held() const { return holds_ > 0; }
    long long frameCount() const { return frameCount_; }
    const TimeSettings& settings() const { return settings_; }

    // Frame loop side: begins a frame of the given real length; returns the fixed steps to run.
    int BeginFrame(double realSeconds);
    void SetInFixedStep(bool inFixed) { inFixedStep_ = inFixed; }

private:
    TimeSettings settings_;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    float timeScale_ = 1;
    double accumulator_ = 0;
    long long frameCount_ = 0;
    bool inFixedStep_ = false;
    int holds_ = 0;
};

}  // namespace qv
