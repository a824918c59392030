#pragma once
// How many recorded frames a replay's shown frame runs: the real seconds since the last shown
// frame times the speed are owed, and recorded frames are taken while they fit in what is owed.
// At 1x that keeps real time; at 4x a 60 Hz display runs four 60 Hz frames per shown frame; at
// 0.25x each recorded frame stays on screen for about four shown frames.

namespace qv {

class PlaybackPace {
public:
    // More than this many recorded frames in one shown frame: the machine cannot keep up, and
    // the replay slows down rather than falling ever further behind.
    static constexpr int kMostFramesPerShown = 16;
    // A longer gap between shown frames (a stall, a dragged window) counts as this long.
    static constexpr double kLongestGap = 0.25;

    // A shown frame starts at nowSeconds on a steady clock; what it owes grows by speed x the gap.
    void Tick(double nowSeconds, double speed);
    // Takes one recorded frame of this length when it is owed; false when the shown frame is full.
    bool Take(double frameSeconds);
    // Owes nothing from nowSeconds on (after a pause or a seek: the time spent there is not owed).
    void Restart(double nowSeconds);

private:
    double last_ = -1;
    double owed_ = 0;
    int taken_ = 0;
};

}  // namespace qv
