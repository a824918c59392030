#pragma once
// ./play --replay FILE: a recorded session watched in the window, with pause, three speeds and a
// seek bar. Its session is the one headless re-simulation builds (ReplaySessionSetup,
// replays/replay_playback.h); worlds of it kept at checkpoints (replays/replay_checkpoints.h)
// let a seek run unseen only from the nearest one at or before the frame sought. Each time the replay ends, one line of
// JSON on stdout says what it came to beside what was recorded.

namespace qv {

struct Options;

// Exit code: 0, 1 when the window or a screenshot failed, 2 with one line for a bad file.
int WatchReplayCommand(const Options& options);

}  // namespace qv
