// A headless run of S seconds at F frames a second is S x F frames, however long it runs: game
// time is a sum of frame times, and its rounding must not add a frame at the end.

#include <gtest/gtest.h>

#include "platform/time.h"

namespace qv {
namespace {

long long FramesOfRun(double seconds, double fps) {
    Time time;
    long long frames = 0;
    while (!GameTimeReached(time.time(), seconds, 1.0 / fps)) {
        time.BeginFrame(1.0 / fps);
        ++frames;
    }
    return frames;
}

TEST(RunLength, FrameCountIsSecondsTimesFrameRateExactly) {
    struct Case {
        double seconds, fps;
        long long frames;
    };
    const Case cases[] = {{7200, 60, 432000}, {600, 60, 36000}, {60, 144, 8640},
                          {120, 30, 3600},    {1, 50, 50},      {0, 60, 0}, {2.5, 60, 150}};
    for (const Case& c : cases) EXPECT_EQ(FramesOfRun(c.seconds, c.fps), c.frames) << c.seconds << " s at " << c.fps;
}

}  // namespace
}  // namespace qv
