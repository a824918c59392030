#pragma once
// SIGTERM and SIGINT end the game the way a quit does. The handler only notes the signal (all
// a handler may safely do); the loop sees the note after its frame and the game ends as usual,
// saving what it holds. A process that holds nothing (a game refused its save folder, showing
// why) lets the signals end it at once instead.
//
// The note is process-wide because a signal is: it is the one piece of global state here.

namespace qv {

// From now on SIGTERM and SIGINT are noted, not fatal.
void CatchStopSignals();
// From now on SIGTERM and SIGINT end the process at once, as by default.
void LetStopSignalsEnd();
// The stop signal noted since CatchStopSignals, or 0.
int StopSignalCaught();

}  // namespace qv
