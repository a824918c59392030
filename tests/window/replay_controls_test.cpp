// The replay viewer's parts that need no display: the pace of recorded frames per shown frame at
// each speed, and the control strip's buttons, seek bar and keys.

#include <gtest/gtest.h>

#include <cmath>

#include "frontend/playback_pace.h"
#include "frontend/replay_controls.h"

namespace qv {
namespace {

// Recorded frames run in each of n shown frames at 60 Hz, of recorded frames of frameSeconds.
std::vector<int> FramesPerShown(double speed, double frameSeconds, int n, double shownSeconds = 1.0 / 60) {
    PlaybackPace pace;
    pace.Restart(0);
    std::vector<int> counts;
    for (int i = 1; i <= n; ++i) {
        pace.Tick(i * shownSeconds, speed);
        int taken = 0;
        while (pace.Take(frameSeconds)) ++taken;
        counts.push_back(taken);
    }
    return counts;
}

TEST(PlaybackPace, OneFourAndAQuarterRecordedFramesPerShownFrame) {
    const double frame = 1.0 / 60;
    EXPECT_EQ(FramesPerShown(1, frame, 6), (std::vector<int>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(FramesPerShown(4, frame, 4), (std::vector<int>{4, 4, 4, 4}));
    EXPECT_EQ(FramesPerShown(0.25, frame, 8), (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(FramesPerShown(0, frame, 3), (std::vector<int>{0, 0, 0}));
    // 1x keeps real time when the display is slower than the recording: 30 Hz shows two each.
    EXPECT_EQ(FramesPerShown(1, frame, 3, 1.0 / 30), (std::vector<int>{2, 2, 2}));
}

TEST(PlaybackPace, ASlowDisplayOrAStallSlowsTheReplayInsteadOfRunningAway) {
    // 4x on a display of 5 frames a second would owe 48 frames a shown frame: the cap holds.
    for (int taken : FramesPerShown(4, 1.0 / 60, 3, 0.2)) EXPECT_EQ(taken, PlaybackPace::kMostFramesPerShown);
    // A stall of ten seconds owes a quarter of a second, not ten.
    PlaybackPace pace;
    pace.Restart(0);
    pace.Tick(10, 1);
    int taken = 0;
    while (pace.Take(0.05)) ++taken;
    EXPECT_EQ(taken, 5);
    // After a restart (a pause, a seek) nothing is owed for the time before it.
    pace.Restart(20);
    pace.Tick(20 + 1.0 / 60, 1);
    EXPECT_TRUE(pace.Take(1.0 / 60));
    EXPECT_FALSE(pace.Take(1.0 / 60));
}

TEST(ReplayControls, ButtonsSpeedsAndADragOnTheSeekBarMakeTheirCommands) {
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{640, 360}, std::pair{720, 1280}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const ControlsLayout layout = LayOutControls(width, height);
        // The strip sits under the picture, and nothing of it leaves the window or overlaps.
        EXPECT_EQ(layout.strip.height, layout.picture.y);
        EXPECT_FLOAT_EQ(layout.picture.y + layout.picture.height, static_cast<float>(height));
        const Rect* parts[] = {&layout.playButton, &layout.speedButtons[0], &layout.speedButtons[1],
                               &layout.speedButtons[2], &layout.seekBand};
        for (const Rect* part : parts) {
            EXPECT_GE(part->x, 0);
            EXPECT_LE(part->x + part->width, static_cast<float>(width));
            EXPECT_GE(part->y, 0);
            EXPECT_LE(part->y + part->height, layout.strip.height);
        }
        for (size_t i = 0; i < std::size(parts); ++i)
            for (size_t j = i + 1; j < std::size(parts); ++j)
                EXPECT_FALSE(parts[i]->x < parts[j]->x + parts[j]->width && parts[j]->x < parts[i]->x + parts[i]->width &&
                             parts[i]->y < parts[j]->y + parts[j]->height && parts[j]->y < parts[i]->y + parts[i]->height)
                    << i << " overlaps " << j;

        auto centre = [](const Rect& r) { return Vec2{r.x + r.width / 2, r.y + r.height / 2}; };
        PlaybackView view;
        view.total = 100;
        ReplayControls controls;
        EXPECT_EQ(controls.Press(centre(layout.playButton), layout, view).action, PlaybackAction::TogglePause);
        for (int i = 0; i < kPlaybackSpeedCount; ++i) {
            const PlaybackCommand speed = controls.Press(centre(layout.speedButtons[i]), layout, view);
            EXPECT_EQ(speed.action, PlaybackAction::SetSpeed);
            EXPECT_EQ(speed.value, kPlaybackSpeeds[i]);
        }
        // A press on the bar drags the knob; the seek comes with the release, where it ends.
        const Rect& track = layout.seekTrack;
        const float y = track.y + track.height / 2;
        EXPECT_EQ(controls.Press({track.x + track.width * 0.5f, y}, layout, view).action, PlaybackAction::None);
        EXPECT_NEAR(controls.draggedSeconds(), 50, 0.01);
        controls.Move({track.x + track.width * 0.25f, y + 200}, layout, view);  // off the bar: still dragging
        EXPECT_NEAR(controls.draggedSeconds(), 25, 0.01);
        const PlaybackCommand seek = controls.Release({track.x - 50, y}, layout, view);  // past its start
        EXPECT_EQ(seek.action, PlaybackAction::SeekTo);
        EXPECT_EQ(seek.value, 0);
        EXPECT_LT(controls.draggedSeconds(), 0);
        // Above the strip, the game's picture: no command, no drag.
        EXPECT_EQ(controls.Press(centre(layout.picture), layout, view).action, PlaybackAction::None);
        EXPECT_EQ(controls.Release(centre(layout.picture), layout, view).action, PlaybackAction::None);
    }
}

TEST(ReplayControls, KeysAndTimes) {
    const struct {
        const char* key;
        PlaybackAction action;
        double value;
    } keys[] = {
        {"space", PlaybackAction::TogglePause, 0}, {"1", PlaybackAction::SetSpeed, 0.25},
        {"2", PlaybackAction::SetSpeed, 1},        {"3", PlaybackAction::SetSpeed, 4},
        {"left", PlaybackAction::SeekBy, -5},      {"right", PlaybackAction::SeekBy, 5},
        {"home", PlaybackAction::SeekTo, 0},       {"end", PlaybackAction::SeekTo, INFINITY},
        {"escape", PlaybackAction::Quit, 0},       {"up", PlaybackAction::None, 0},
    };
    for (const auto& k : keys) {
        const PlaybackCommand command = CommandForKey(k.key);
        EXPECT_EQ(command.action, k.action) << k.key;
        EXPECT_EQ(command.value, k.value) << k.key;
    }
    EXPECT_EQ(PlaybackTimeText(0), "0:00.0");
    EXPECT_EQ(PlaybackTimeText(65.47), "1:05.4");
    EXPECT_EQ(PlaybackTimeText(3725), "1:02:05");
    EXPECT_EQ(PlaybackTimeText(-3), "0:00.0");
}

}  // namespace
}  // namespace qv
