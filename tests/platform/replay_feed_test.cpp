// The replay feed: recorded frames come back with their lengths and their input at the frame it
// was fed in, and a time on the seek bar finds the frame that starts there.

#include <gtest/gtest.h>

#include "platform/replay_feed.h"
#include "platform/world.h"

namespace qv {
namespace {

// Three frames of 10, 20 and 30 ms; a button pressed in the second, released in the third.
ReplayData ThreeFrames() {
    ReplayData replay;
    replay.frames = 3;
    replay.frameMicros = {10000, 20000, 30000};
    RecordedInput down;
    down.kind = RecordedInput::Kind::ButtonDown;
    down.frame = 1;
    down.name = "Left";
    RecordedInput up = down;
    up.kind = RecordedInput::Kind::ButtonUp;
    up.frame = 2;
    replay.events = {down, up};
    return replay;
}

TEST(ReplayFeed, FramesComeWithTheirLengthsClockAndInput) {
    const ReplayData replay = ThreeFrames();
    ReplayFeed feed(replay);
    World world(1);
    PointerRouter pointers(world);
    Input& input = world.input();
    EXPECT_DOUBLE_EQ(feed.totalSeconds(), 0.06);
    const double lengths[] = {0.01, 0.02, 0.03};
    const bool held[] = {false, true, false};
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_DOUBLE_EQ(feed.nextFrameSeconds(), lengths[frame]);
        double seconds = 0;
        ASSERT_TRUE(feed.NextFrame(seconds));
        EXPECT_DOUBLE_EQ(seconds, lengths[frame]);
        feed.FeedInput(world, pointers);
        input.BeginFrame();
        EXPECT_EQ(input.GetButton("Left"), held[frame]) << frame;
    }
    EXPECT_EQ(*feed.elapsedMicros(), 60000u);
    EXPECT_DOUBLE_EQ(feed.secondsStarted(), 0.06);
    EXPECT_TRUE(feed.finished());
    double seconds = 0;
    EXPECT_FALSE(feed.NextFrame(seconds));
}

TEST(ReplayFeed, ATimeFindsTheFirstFrameStartingAtOrAfterIt) {
    const ReplayData uneven = ThreeFrames();
    ReplayData fixed;
    fixed.frames = 600;
    fixed.fixedFrameSeconds = 1.0 / 60;
    const ReplayFeed unevenFeed(uneven), fixedFeed(fixed);
    const struct {
        const ReplayFeed& feed;
        double seconds;
        int64_t frame;
    } cases[] = {
        {unevenFeed, -1, 0},   {unevenFeed, 0, 0},     {unevenFeed, 0.005, 1}, {unevenFeed, 0.01, 1},
        {unevenFeed, 0.03, 2}, {unevenFeed, 0.031, 3}, {unevenFeed, 99, 3},    {fixedFeed, 0, 0},
        {fixedFeed, 5, 300},   {fixedFeed, 5.001, 301}, {fixedFeed, 10, 600},  {fixedFeed, INFINITY, 600},
    };
    for (const auto& c : cases) EXPECT_EQ(c.feed.FrameAt(c.seconds), c.frame) << c.seconds;
}

}  // namespace
}  // namespace qv
